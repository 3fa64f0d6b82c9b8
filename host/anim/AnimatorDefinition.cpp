/*
 * Builds the state machine an Animator plays, either in code through Bool, AddState and
 * AddTransition, or from JSON through LoadFile and FromJson; PanelAnimation makes a ready one for
 * showing and hiding a panel. Names are resolved to list indices as transitions are made, so
 * parameters and states have to be added before the transitions that use them. The builders log a
 * mistake and carry on, whereas the JSON route logs it and returns null for the whole description.
 * The first state added is where an Animator starts.
 */
#include "host/anim/AnimatorDefinition.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "host/engine/Log.h"
#include "host/storage/ContentFile.h"

namespace anim {

// Adds one condition; chained calls add more, and Animator::Holds needs them all to match. The
// parameter is kept as its index, which is also its slot in the Animator's values.
AnimatorDefinition::Transition& AnimatorDefinition::Transition::When(std::string_view parameter,
                                                                     bool value) {
    if (!owner) return *this;
    int p = owner->FindParameter(parameter);
    if (p < 0) {
        engine::LogError("animator transition names the unknown parameter \"" +
                         std::string(parameter) + "\"; it will never fire");
        // A negative target makes Animator::Holds refuse the transition; dropping just the
        // condition would let it fire without the check.
        from = to = -2;
        return *this;
    }
    conditions.push_back({p, value});
    return *this;
}

AnimatorDefinition& AnimatorDefinition::Bool(std::string name, bool initial) {
    if (FindParameter(name) >= 0) {
        engine::LogError("animator parameter \"" + name + "\" is declared twice");
        return *this;
    }
    parameters.push_back({std::move(name), initial});
    return *this;
}

AnimatorDefinition::State& AnimatorDefinition::AddState(std::string name, Clip clip) {
    int existing = FindState(name);
    if (existing >= 0) {
        engine::LogError("animator state \"" + name + "\" is declared twice");
        // The existing state is returned with its old clip, and the new clip is dropped.
        return states[static_cast<size_t>(existing)];
    }
    states.push_back({std::move(name), std::move(clip), 1.f});
    return states.back();
}

AnimatorDefinition::Transition& AnimatorDefinition::AddTransition(std::string_view from,
                                                                  std::string_view to) {
    // "*" stands for every state; Animator::Holds skips such a transition while its target is
    // already current, so the target does not keep re-entering itself.
    int f = from == "*" ? kAnyState : FindState(from);
    int t = FindState(to);
    if ((f < 0 && from != "*") || t < 0) {
        engine::LogError("animator transition \"" + std::string(from) + "\" -> \"" +
                         std::string(to) + "\" names an unknown state; it will never fire");
        broken_ = {};
        // This slot is not in transitions and is reset at each failure; it gives chained calls
        // something to act on.
        broken_.from = broken_.to = -2;
        return broken_;
    }
    Transition tr;
    tr.from = f;
    tr.to = t;
    tr.owner = this;
    // Order matters: Animator::TakeTransitions takes the first transition in the list that holds.
    transitions.push_back(std::move(tr));
    return transitions.back();
}

int AnimatorDefinition::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorDefinition::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

using nlohmann::json;

// FromJson catches this, so one bad entry rejects the whole description.
[[noreturn]] void Fail(const std::string& why) {
    throw std::runtime_error(why);
}

Clip ReadClip(const json& j) {
    Clip clip;
    if (!j.is_object()) Fail("a clip is not an object");
    // contains comes first because operator[] on a const json must not be given a missing key.
    // Without these entries the clip keeps its defaults: play once, for as long as its latest key.
    if (j.contains("wrap")) {
        if (!j["wrap"].is_string() || !ParseWrap(j["wrap"].get<std::string>(), clip.wrap))
            Fail("unknown wrap mode");
    }
    if (j.contains("length")) clip.length = j["length"].get<float>();
    if (!j.contains("tracks")) return clip;
    if (!j["tracks"].is_array()) Fail("\"tracks\" is not a list");
    for (const json& jt : j["tracks"]) {
        Track t;
        if (!jt.is_object() || !jt.contains("property") || !jt["property"].is_string())
            Fail("a track has no property");
        std::string prop = jt["property"].get<std::string>();
        if (!ParseProperty(prop, t.property)) Fail("unknown property \"" + prop + "\"");
        if (jt.contains("target")) t.target = jt["target"].get<std::string>();
        if (jt.contains("fromCurrent")) t.fromCurrent = jt["fromCurrent"].get<bool>();
        if (!jt.contains("keys") || !jt["keys"].is_array() || jt["keys"].empty())
            Fail("a track has no keys");
        for (const json& jk : jt["keys"]) {
            if (!jk.is_array() || jk.size() < 2 || jk.size() > 3 || !jk[0].is_number() ||
                !jk[1].is_number())
                Fail("a key is not [time, value] or [time, value, ease]");
            // [0.5, 1] stays linear; a third entry such as "outQuad" replaces the ease.
            Key k{jk[0].get<float>(), jk[1].get<float>(), Ease::Linear};
            if (jk.size() == 3) {
                if (!jk[2].is_string() || !ParseEase(jk[2].get<std::string>(), k.ease))
                    Fail("unknown ease");
            }
            // Nothing sorts these keys later, and Track::Sample needs them in order. Equal times
            // pass and make a jump: [0, 0], [1, 0], [1, 5] holds 0 before 1 s and is 5 from then
            // on.
            if (!t.keys.empty() && k.time < t.keys.back().time) Fail("keys are not in time order");
            t.keys.push_back(k);
        }
        clip.tracks.push_back(std::move(t));
    }
    return clip;
}

}  // namespace

std::shared_ptr<AnimatorDefinition> AnimatorDefinition::FromJson(const json& j,
                                                                 std::string_view source) {
    auto def = std::make_shared<AnimatorDefinition>();
    try {
        if (!j.is_object()) Fail("not an object");
        if (j.contains("parameters")) {
            if (!j["parameters"].is_object()) Fail("\"parameters\" is not an object");
            for (const auto& [name, value] : j["parameters"].items()) {
                if (!value.is_boolean()) Fail("parameter \"" + name + "\" is not true or false");
                if (def->FindParameter(name) >= 0) Fail("parameter \"" + name + "\" repeats");
                def->parameters.push_back({name, value.get<bool>()});
            }
        }
        if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
            Fail("no states");
        for (const json& js : j["states"]) {
            if (!js.is_object() || !js.contains("name") || !js["name"].is_string())
                Fail("a state has no name");
            std::string name = js["name"].get<std::string>();
            if (def->FindState(name) >= 0) Fail("state \"" + name + "\" repeats");
            // Without a clip the duration is 0, so an afterClip transition out of this state can
            // be taken at once.
            State s{name, js.contains("clip") ? ReadClip(js["clip"]) : Clip{}, 1.f};
            if (js.contains("speed")) s.speed = js["speed"].get<float>();
            def->states.push_back(std::move(s));
        }
        if (j.contains("transitions")) {
            if (!j["transitions"].is_array()) Fail("\"transitions\" is not a list");
            for (const json& jt : j["transitions"]) {
                if (!jt.is_object() || !jt.contains("from") || !jt.contains("to"))
                    Fail("a transition lacks \"from\" or \"to\"");
                std::string from = jt["from"].get<std::string>();
                std::string to = jt["to"].get<std::string>();
                Transition tr;
                tr.from = from == "*" ? kAnyState : def->FindState(from);
                tr.to = def->FindState(to);
                if ((tr.from < 0 && from != "*") || tr.to < 0)
                    Fail("transition \"" + from + "\" -> \"" + to + "\" names an unknown state");
                if (jt.contains("when")) {
                    if (!jt["when"].is_object()) Fail("\"when\" is not an object");
                    for (const auto& [name, value] : jt["when"].items()) {
                        int p = def->FindParameter(name);
                        // Stricter than When: an unknown parameter here fails the load instead of
                        // disabling one transition.
                        if (p < 0 || !value.is_boolean())
                            Fail("condition on \"" + name + "\" is not a known true/false");
                        tr.conditions.push_back({p, value.get<bool>()});
                    }
                }
                if (jt.contains("afterClip")) tr.afterClip = jt["afterClip"].get<bool>();
                tr.owner = def.get();
                def->transitions.push_back(std::move(tr));
            }
        }
    } catch (const std::exception& e) {
        engine::LogError("animator description " + std::string(source) +
                         " is malformed: " + e.what());
        return nullptr;
    }
    return def;
}

std::shared_ptr<AnimatorDefinition> AnimatorDefinition::LoadFile(const std::string& path) {
    const storage::TextRead file = storage::ReadTextFile(path, storage::kAnimatorFileLimit);
    if (!file.ok()) {
        engine::LogError("animator description " + path + " cannot be read (" + file.why + ")");
        return nullptr;
    }
    // The last argument turns exceptions off, so bad text gives a discarded value to test; this
    // parse runs outside FromJson's try block.
    json j = json::parse(file.text, nullptr, false);
    if (j.is_discarded()) {
        engine::LogError("animator description " + path + " is malformed: not JSON");
        return nullptr;
    }
    return FromJson(j, path);
}

std::shared_ptr<const AnimatorDefinition> PanelAnimation(const PanelStyle& style) {
    auto def = std::make_shared<AnimatorDefinition>();
    def->Bool(style.parameter, false);

    // Where the panel rests while out of view, per motion.
    Property slideAxis = Property::OffsetY;
    // 0 means no slide. With a distance of 200, SlideUp rests at Y = -200 and moves to 0.
    float slideFrom = 0.f;
    float restScale = 1.f;
    switch (style.motion) {
        case PanelStyle::Motion::Fade:
            break;
        case PanelStyle::Motion::Pop:
            restScale = 0.8f;
            break;
        case PanelStyle::Motion::SlideUp:
            slideFrom = -style.distance;
            break;
        case PanelStyle::Motion::SlideDown:
            slideFrom = style.distance;
            break;
        case PanelStyle::Motion::SlideLeft:
            slideAxis = Property::OffsetX;
            slideFrom = style.distance;
            break;
        case PanelStyle::Motion::SlideRight:
            slideAxis = Property::OffsetX;
            slideFrom = -style.distance;
            break;
    }
    const bool pop = style.motion == PanelStyle::Motion::Pop;
    // A slide style with distance 0 becomes a plain fade.
    const bool slide = slideFrom != 0.f;

    Clip out;
    out.Set(Property::Alpha, 0.f);
    if (pop) out.Set(Property::Scale, restScale);
    if (slide) out.Set(slideAxis, slideFrom);

    Clip in;
    // Alpha is done at 70% of the time: with inSeconds 0.3 it is full at 0.21 s, while a scale or
    // slide goes on to 0.3 s. Starting from current values lets a panel reopened while closing
    // turn back without a jump.
    in.TweenFromCurrent(Property::Alpha, 1.f, style.inSeconds * 0.7f, Ease::OutQuad);
    // From 0.8 the scale peaks at about 1.02, as OutBack tops out near 1.1; with reduced motion it
    // settles without passing 1.
    if (pop) in.TweenFromCurrent(Property::Scale, 1.f, style.inSeconds, Ease::OutBack);
    if (slide) in.TweenFromCurrent(slideAxis, 0.f, style.inSeconds, Ease::OutCubic);

    Clip leave;
    leave.TweenFromCurrent(Property::Alpha, 0.f, style.outSeconds, Ease::InQuad);
    // Shrinks only to 0.9; the fadeout state then sets 0.8, unseen because alpha is already 0.
    if (pop) leave.TweenFromCurrent(Property::Scale, 0.9f, style.outSeconds, Ease::InQuad);
    if (slide) leave.TweenFromCurrent(slideAxis, slideFrom, style.outSeconds, Ease::InCubic);

    // Copied, as the same pose is moved into fadeout below. Being added first, this is the initial
    // state.
    def->AddState("hidden", out);
    def->AddState("appear", std::move(in));
    def->AddState("disappear", std::move(leave));
    def->AddState("fadeout", std::move(out));

    def->AddTransition("hidden", "appear").When(style.parameter, true);
    def->AddTransition("fadeout", "appear").When(style.parameter, true);
    def->AddTransition("disappear", "appear").When(style.parameter, true);
    def->AddTransition("appear", "disappear").When(style.parameter, false);
    // Both the false parameter and the finished clip are needed. Setting the parameter to true
    // before outSeconds have passed takes the transition to appear instead.
    def->AddTransition("disappear", "fadeout").When(style.parameter, false).AfterClip();
    return def;
}

}  // namespace anim
