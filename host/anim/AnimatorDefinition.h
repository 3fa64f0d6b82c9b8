#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "host/anim/AnimationClip.h"

namespace anim {

// The shared, read-only description an Animator plays: named boolean parameters, states with
// clips, and transitions between them. Built in code by the content (or read from JSON) and
// shared by every copy of an object.
class AnimatorDefinition {
  public:
    struct Parameter {
        std::string name;
        bool initial = false;
    };
    struct State {
        std::string name;
        Clip clip;
        float speed = 1.f;
    };
    struct Condition {
        int parameter = -1;
        bool value = true;
    };
    struct Transition {
        int from = -1;  // kAnyState: from every state but the target
        int to = -1;
        std::vector<Condition> conditions;  // all must hold
        bool afterClip = false;             // and the source clip has played to its end once

        // Builders; they take the definition the transition belongs to, for names.
        Transition& When(std::string_view parameter, bool value = true);
        Transition& AfterClip() {
            afterClip = true;
            return *this;
        }

      private:
        friend class AnimatorDefinition;
        AnimatorDefinition* owner = nullptr;
    };
    static constexpr int kAnyState = -1;

    std::vector<Parameter> parameters;
    std::vector<State> states;  // the first is the initial state
    std::vector<Transition> transitions;

    AnimatorDefinition& Bool(std::string name, bool initial = false);
    // Names must be unique; a repeated one is logged and the first kept.
    State& AddState(std::string name, Clip clip = {});
    // "*" as `from` means any state. Unknown names are logged; the transition never fires.
    Transition& AddTransition(std::string_view from, std::string_view to);

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    // Reads a description:
    //   {"parameters": {"appear": false},
    //    "states": [{"name": "hidden", "clip": {"wrap": "once", "tracks": [
    //        {"property": "alpha", "target": "", "fromCurrent": false,
    //         "keys": [[0, 0], [0.25, 1, "outQuad"]]}]}}],
    //    "transitions": [{"from": "hidden", "to": "appear", "when": {"appear": true},
    //                     "afterClip": false}]}
    // Logs one line naming `source` and returns null when it is malformed.
    static std::shared_ptr<AnimatorDefinition> FromJson(const nlohmann::json& description,
                                                        std::string_view source);
    static std::shared_ptr<AnimatorDefinition> LoadFile(const std::string& path);

  private:
    Transition broken_;  // handed out for a transition with unknown states
};

// The stock panel animation, one boolean in, states "hidden" (initial), "appear",
// "disappear" and "fadeout": with the parameter true the panel comes in; with it false it goes
// out and then enters "fadeout", which is where a panel is switched off.
struct PanelStyle {
    enum class Motion { Fade, Pop, SlideUp, SlideDown, SlideLeft, SlideRight };
    Motion motion = Motion::Pop;
    std::string parameter = "appear";
    float inSeconds = 0.28f;
    float outSeconds = 0.2f;
    float distance = 240.f;  // slide length, in the object's units
};
std::shared_ptr<const AnimatorDefinition> PanelAnimation(const PanelStyle& style = {});

}  // namespace anim
