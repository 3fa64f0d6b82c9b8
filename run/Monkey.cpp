/*
 * Plays the game with random input and watches the screen for states that must not occur. Each
 * BeforeFrame takes a snapshot with Look, has Check compare it with the previous one, then either
 * starts a gesture in Give or carries on the one under way in Follow. Hops arrive in between
 * through the event bus and are counted for the next check. Once a fault is recorded, BeforeFrame
 * returns false and gives no more input. The choices come from a seeded stream kept apart from the
 * game's own.
 */
#include "run/Monkey.h"

#include <array>
#include <cstdio>

#include "core/EventManager.h"
#include "host/anim/Animator.h"
#include "host/anim/Appearance.h"
#include "host/uikit/Button.h"
#include "host/uikit/RectTransform.h"
#include "host/uikit/UiInput.h"
#include "progress/EnchantedAnimal.h"
#include "run/GameFlowManager.h"
#include "run/LevelManager.h"
#include "services/HouseAdScreen.h"
#include "ui/DialogManager.h"
#include "ui/PopupStack.h"
#include "ui/WidgetManager.h"

namespace run {
namespace {

using Panel = ui::WidgetManager::Panel;

// Reads the panel's own switch, not its parents'; an unset handle counts as off.
bool On(const Panel& panel) {
    const engine::SceneObject* o = panel.Get();
    return o != nullptr && o->activeSelf();
}

// Up and not on its way out (a panel with an animation fades out after "appear" goes false).
bool Shown(const Panel& panel) {
    if (!On(panel)) return false;
    const auto* animator = panel->GetComponent<anim::Animator>();
    // A panel without an animator cannot fade, so being switched on is enough.
    return animator == nullptr || animator->GetBool("appear");
}

// Depth first, the object itself before its children, so the first button in child order wins.
// Null when the subtree has none.
uikit::Button* FindButton(engine::SceneObject& o) {
    if (auto* b = o.GetComponent<uikit::Button>()) return b;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (uikit::Button* b = FindButton(o.child(i))) return b;
    return nullptr;
}

// A lesson's overlay over the character (the tutorial's panel stays up between them).
bool LessonShown(const Panel& tutorial) {
    const engine::SceneObject* panel = tutorial.Get();
    const engine::SceneObject* highlight = panel ? panel->FindChild("Highlight") : nullptr;
    // The tutorial panel being up proves nothing: the highlight must be active through all its
    // parents and have at least one child switched on.
    if (highlight == nullptr || !highlight->activeInHierarchy()) return false;
    for (size_t i = 0; i < highlight->childCount(); ++i)
        if (highlight->child(i).activeSelf()) return true;
    return false;
}

// Builds the path from the root down: Play under Menu under Canvas gives "Canvas/Menu/Play".
std::string PathOf(const engine::SceneObject& o) {
    return o.parent() ? PathOf(*o.parent()) + "/" + o.name : o.name;
}

// An object lies within itself. Null lies within nothing, so a hit test that found no object fails
// the checks built on this.
bool Within(const engine::SceneObject* o, const engine::SceneObject& ancestor) {
    for (; o != nullptr; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

// The hops first. No F-keys and no T: those are the developer's (a screenshot would write outside
// the scratch folder, F5 reads the panel files again).
constexpr std::array kKeys = {engine::Key::W,     engine::Key::A,     engine::Key::S,
                              engine::Key::D,     engine::Key::Space, engine::Key::Enter,
                              engine::Key::Escape};
// The D-pad last: the face buttons and Start are the first three.
constexpr std::array kPads = {engine::PadButton::A,     engine::PadButton::B,
                              engine::PadButton::Start, engine::PadButton::Up,
                              engine::PadButton::Down,  engine::PadButton::Left,
                              engine::PadButton::Right};

}  // namespace

Monkey::Monkey(engine::Engine& engine, Settings settings)
    : engine_(engine), settings_(settings), rng_(settings.seed * 0x9E3779B97F4A7C15ull + 1) {}

Monkey::~Monkey() {
    // The bus would otherwise go on calling a destroyed object.
    if (listening_) core::EventManager::RemoveListener(this, &Monkey::OnPlayerMoveEvent);
}

uint32_t Monkey::Next() {
    // splitmix64: the monkey's own stream, so the game's draws stay the game's.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // Keeps bits 16 to 47 of the mixed value; the state itself moves on only by the fixed step
    // above.
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}

// Only counts; Check judges the hops at the next BeforeFrame, against the screen they were made
// under.
void Monkey::OnPlayerMoveEvent(core::PlayerMoveEvent&) {
    ++movesThisFrame_;
}

// Reads the whole screen into one snapshot: flags for the checks, and names for the fault
// messages. It changes nothing in the game, and a manager that is absent leaves its flags false.
Monkey::Screen Monkey::Look() const {
    Screen s;
    // Hands back its first argument, so one expression both sets a flag and adds the name to the
    // list.
    auto note = [&s](bool on, const char* name) {
        if (!on) return false;
        if (!s.names.empty()) s.names += ", ";
        s.names += name;
        return true;
    };
    const auto* ads = engine_.Find<services::HouseAdScreen>();
    s.adCard = note(ads != nullptr && ads->isShowing(), "ad card");
    const ui::WidgetManager* w = engine_.Find<ui::WidgetManager>();
    const auto* dialogs = engine_.Find<ui::DialogManager>();
    const bool dialog = note(dialogs != nullptr && dialogs->showing(), "dialog");
    bool rewards = false, countdown = false, lesson = false, menuPopup = false;
    if (w != nullptr) {
        s.pauseMenu = note(On(w->PauseMenu), "pause menu");
        s.endGame = note(On(w->EndGame), "end-of-run screen");
        s.resurrection = note(On(w->RessurectPlayer), "resurrection card");
        countdown = note(On(w->Countdown), "countdown");
        lesson = note(LessonShown(w->Tutorial), "lesson");
        // Fading out they still hold the run: the popups' sequence waits in real time.
        rewards = note(On(w->CollectedItem), "reward popup") | note(On(w->NewGoal), "next goal");
        // Joined with | and not ||: a short circuit would stop at the first panel that is up and
        // leave the others out of the names. Those asked through Shown stop counting as soon as
        // they begin to fade out.
        menuPopup = note(Shown(w->PopupWrapper), "popup") | note(On(w->SkinsShop), "skin shop") |
                    note(On(w->Intro), "story") | note(Shown(w->BuyEnergy), "energy shop") |
                    note(On(w->LostInternet), "no internet") |
                    note(On(w->DailyCompleted), "daily completed") |
                    note(On(w->DailyFailed), "daily failed");
    }
    // The leaves over the screen: a scene change, or the menu's way into the skin shop.
    const engine::SceneObject* canvas = engine_.FindObject("LeavesCanvas");
    const engine::SceneObject* leaves = canvas ? canvas->FindChild("Leaves") : nullptr;
    const auto* cover = leaves ? leaves->GetComponent<anim::Animator>() : nullptr;
    // Every state but "uncovered" counts as covered, so leaves still on their way in or out do
    // too.
    s.covered = note(cover != nullptr && !cover->IsInState("uncovered"), "leaves");
    engine_.FindAll(animals_);
    for (const progress::EnchantedAnimal* a : animals_) s.animalsFreed += a->isResqued ? 1 : 0;
    // The panels that explain held time. The end screen, the resurrection card and the menu popups
    // are left out, so time held under one of those alone counts towards a fault in Check.
    s.holdsTime = s.adCard || dialog || s.pauseMenu || countdown || lesson || rewards;
    s.popup = s.holdsTime || s.endGame || s.resurrection || menuPopup;
    // Takes the wide value, not the local menuPopup: a dialog or an ad card must also restart the
    // menu's quiet count.
    s.menuPopup = s.popup;
    return s;
}

// The caller picks the snapshot to report: the previous one when the fault is about what was up as
// the input landed. Frame, scene and holds are read at the time of the call.
void Monkey::Fault(const std::string& what, const Screen& now) {
    char where[96];
    // Cut to 95 characters, so a long scene name shortens the message and cannot overrun the
    // buffer.
    std::snprintf(where, sizeof where, "frame %llu, scene %s: ",
                  static_cast<unsigned long long>(engine_.time().frameCount()),
                  engine_.scenes().activeName().c_str());
    std::string line = where + what + " (on screen: " + (now.names.empty() ? "nothing" : now.names);
    if (engine_.time().held()) {
        line += "; time held by";
        for (const std::string& h : engine_.time().holds()) line += " \"" + h + "\"";
    }
    faults_.push_back(line + ")");
}

void Monkey::Check(const Screen& now) {
    // The ad card may lie over another panel, so with it up the count is fixed at 1. Without it, a
    // pause menu and an end screen together make 2, a fault.
    const int taking = now.adCard ? 1 : int(now.pauseMenu) + now.endGame + now.resurrection;
    if (taking > 1) Fault("two panels take input at once", now);
    // A pause menu that was already open before the ad card came, or came with it, is no fault;
    // only one that opens beneath it is.
    if (before_.adCard && !before_.pauseMenu && now.pauseMenu)
        Fault("the pause menu opened under the ad card", now);
    // The hops counted here happened after the previous snapshot, so that one decides. A popup
    // opened by the hop itself appears only in the current snapshot and is not held against it.
    if (movesThisFrame_ > 0 && before_.popup)
        Fault("a hop reached the run under " + before_.names, before_);
    // Only a rise matters; the count may fall when a new scene replaces the animals.
    if (now.animalsFreed > before_.animalsFreed && before_.popup)
        Fault("a tap freed an animal under " + before_.names, before_);

    CheckPopupStack(now);

    const engine::Scenes& scenes = engine_.scenes();
    const auto* loader = engine_.Find<LevelManager>();
    // The loader is busy from the request on, while the leaves close, and the scenes report
    // loading only afterwards. Both are needed to cover the whole change.
    const bool loading = scenes.loading() || (loader != nullptr && loader->isLoading());
    const bool inMenu = scenes.activeName() == "MainMenu" && !loading;
    menuFrames_ = inMenu ? menuFrames_ + 1 : 0;
    // Counts the unbroken run of menu frames with neither popup nor leaves; a single frame with
    // either starts it again from zero.
    menuQuietFrames_ = inMenu && !now.menuPopup && !now.covered ? menuQuietFrames_ + 1 : 0;
    // Both counts must pass their grace, because the menu brings in its play button with a delay
    // and popups need time to come and go.
    if (menuFrames_ > settings_.menuGraceFrames && menuQuietFrames_ > settings_.popupGraceFrames) {
        ++menuChecks_;
        if (engine_.time().scale() != 1.f) Fault("the menu stands still", now);
        const ui::WidgetManager* w = engine_.Find<ui::WidgetManager>();
        engine::SceneObject* play = w ? w->PlayButton.Get() : nullptr;
        uikit::Button* button = play && play->activeInHierarchy() ? FindButton(*play) : nullptr;
        if (button == nullptr || !button->interactable) {
            Fault("the menu shows no Play button", now);
        } else if (const auto* rect = button->object().GetComponent<uikit::RectTransform>()) {
            const engine::Vec2 centre = rect->screenRect().centre();
            // Asks what a tap on the middle of the button would really reach, since something
            // lying over it would take the tap.
            const engine::SceneObject* hit = uikit::UiInput::HitTest(engine_, centre);
            const uikit::Button* pressed = nullptr;
            // The hit may be a label or picture inside a button, so the nearest button upwards is
            // the one pressed.
            for (const engine::SceneObject* o = hit; o != nullptr && pressed == nullptr;
                 o = o->parent())
                pressed = o->GetComponent<uikit::Button>();
            // The panel's own button, or the one it shows instead (a map to buy first).
            if (pressed == nullptr || !pressed->interactable || !Within(hit, *play))
                Fault("\"" + (hit ? PathOf(*hit) : std::string("nothing")) +
                          "\" takes the taps meant for Play (" + PathOf(button->object()) + ")",
                      now);
        }
    }

    // Counts consecutive frames only. Loading is excused because LevelManager::LeaveFor holds time
    // on purpose while the leaves close.
    if (engine_.time().held() && !now.holdsTime && !loading)
        ++heldFrames_;
    else
        heldFrames_ = 0;
    // With a grace of 30 frames, the 31st in a row is the first fault.
    if (heldFrames_ > settings_.holdGraceFrames)
        Fault("time is held with nothing on screen that holds it", now);
    // LoadLevelByName closes the input for the length of a scene change, so loading is excused
    // here as well.
    if (engine_.input().closed() && !loading)
        ++closedFrames_;
    else
        closedFrames_ = 0;
    if (closedFrames_ > settings_.holdGraceFrames) Fault("input is closed for good", now);

    // The totals count beginnings: a load that lasts 40 frames adds one, because the seen flag
    // stays set until it is over.
    if (scenes.loading() && !loadingSeen_) ++sceneLoads_;
    loadingSeen_ = scenes.loading();
    if (now.endGame && !endGameSeen_) ++runsEnded_;
    endGameSeen_ = now.endGame;
    if (now.pauseMenu && !pauseSeen_) ++pauses_;
    pauseSeen_ = now.pauseMenu;
    if (now.adCard && !adSeen_) ++adCards_;
    adSeen_ = now.adCard;
}

// Popups opened from popups: one card shows at a time, and the one on top takes the taps.
void Monkey::CheckPopupStack(const Screen& now) {
    const auto* stack = engine_.Find<ui::PopupStack>();
    if (stack == nullptr) return;
    int seen = 0;
    // A card that is active but faded out to almost nothing does not count as showing.
    for (const engine::SceneObject* card : stack->Cards())
        seen += card->activeInHierarchy() && anim::InheritedAlpha(*card) > 0.01f ? 1 : 0;
    if (seen > 1) Fault("two popup cards show at once", now);
    const engine::SceneObject* top = stack->Top();
    const auto* dialogs = engine_.Find<ui::DialogManager>();
    // Over the top card only the ad card, a dialog and the leaves of a scene change may come;
    // while it fades in it is not yet there to take anything.
    if (top == nullptr || now.adCard || now.covered || (dialogs != nullptr && dialogs->showing()) ||
        anim::InheritedAlpha(*top) < 0.5f)
        return;
    const auto* rect = top->GetComponent<uikit::RectTransform>();
    if (rect == nullptr) return;
    const engine::SceneObject* owner = top->parent();
    const engine::SceneObject* hit = uikit::UiInput::HitTest(engine_, rect->screenRect().centre());
    // The shared frame's veil lies under the popups inside it.
    const bool frameVeil = hit != nullptr && hit->name == "Veil" && owner != nullptr &&
                           hit->parent() == owner->parent();
    // The hit is measured against the card's parent, not the card, so anything else in the same
    // popup may take the tap. A top card without a parent is not judged.
    if (owner != nullptr && !Within(hit, *owner) && !frameVeil)
        Fault("\"" + (hit ? PathOf(*hit) : std::string("nothing")) +
                  "\" takes the taps meant for the popup on top (" + PathOf(*top) + ")",
              now);
}

// Call once before each frame and stop when it returns false. The order matters: the check needs
// the old snapshot and the hop count, so both are replaced only after it, and input goes out last
// to be judged next time.
bool Monkey::BeforeFrame() {
    if (!faults_.empty()) return false;
    // A restart clears the bus: listen again to each new run.
    auto* flow = engine_.Find<GameFlowManager>();
    if (flow != nullptr && flow_ != flow) {
        flow_ = flow;
        // Taken off before it is added, so the listener is not registered on top of an earlier
        // registration.
        if (listening_) core::EventManager::RemoveListener(this, &Monkey::OnPlayerMoveEvent);
        core::EventManager::AddListener(this, &Monkey::OnPlayerMoveEvent);
        listening_ = true;
    }
    const Screen now = Look();
    // The first call has nothing to compare with and only stores its snapshot.
    if (havePrevious_) Check(now);
    havePrevious_ = true;
    before_ = now;
    movesThisFrame_ = 0;
    ++frames_;
    // A new gesture waits until the last one is finished, so each press gets its release before
    // another begins.
    if (gesture_ == Gesture::None)
        Give();
    else
        Follow();
    return faults_.empty();
}

void Monkey::Give() {
    // Moods of a couple of seconds each: hopping about, poking at the buttons, or anything.
    if (moodFrames_-- <= 0) {
        // 60 to 179, counted in calls of this method: frames that Follow spends on finishing a
        // gesture do not use up the mood.
        moodFrames_ = 60 + static_cast<int>(Next() % 120u);
        const int m = Percent();
        // A draw of 30 gives Hop, 65 gives Buttons and 90 gives Anything.
        mood_ = m < 50 ? Mood::Hop : m < 70 ? Mood::Buttons : Mood::Anything;
    }
    engine::Input& in = engine_.input();
    const auto width = static_cast<float>(engine_.screenWidth());
    const auto height = static_cast<float>(engine_.screenHeight());
    auto anywhere = [&] {
        // Steps of a thousandth of the screen: a draw of 500 on a width of 1280 gives 640. The
        // largest, 999, stays short of the far edge. Braces fix the order of the draws, x before
        // y, so a seed repeats the same points.
        return engine::Vec2{width * static_cast<float>(Next() % 1000u) / 1000.f,
                            height * static_cast<float>(Next() % 1000u) / 1000.f};
    };
    enum Act { Button, Spot, Key, Swipe, Pad } act;
    if (mood_ == Mood::Hop) {
        // In each mood some calls do nothing, which leaves the game frames without input; these
        // are not counted as inputs.
        if (Percent() >= 45) return;
        const int r = Percent();
        act = r < 55 ? Key : r < 80 ? Swipe : Pad;
    } else if (mood_ == Mood::Buttons) {
        if (Percent() >= 20) return;
        act = Percent() < 80 ? Button : Spot;
    } else {
        if (Percent() >= 40) return;
        const int r = Percent();
        // The bounds add up: 35 falls between 30 and 40 and gives Spot, 75 gives Swipe, and 85 or
        // more gives Pad.
        act = r < 30 ? Button : r < 40 ? Spot : r < 70 ? Key : r < 85 ? Swipe : Pad;
    }
    ++inputs_;
    switch (act) {
        case Button: {
            std::vector<uikit::Button*> buttons;
            engine_.FindAll(buttons);
            // Buttons that cannot be pressed are dropped first, so the draw below picks among
            // usable ones.
            std::erase_if(buttons, [](const uikit::Button* b) { return !b->interactable; });
            const uikit::RectTransform* rect = buttons.empty()
                                                   ? nullptr
                                                   : buttons[Next() % buttons.size()]
                                                         ->object()
                                                         .GetComponent<uikit::RectTransform>();
            // The tap goes through the pointer at the button's centre, not to the button directly,
            // so whatever lies on top receives it. With no button or no rectangle to aim at, it
            // lands anywhere.
            at_ = rect ? rect->screenRect().centre() : anywhere();
            in.PointerDown(at_);
            gesture_ = Gesture::TapUp;
            break;
        }
        case Spot:
            at_ = anywhere();
            in.PointerDown(at_);
            gesture_ = Gesture::TapUp;
            break;
        // Depends on the order of kKeys: entries 0 to 3 are the hops, and 4 + Next() % 3 reaches
        // Space, Enter and Escape. A hop key added to the array must go in front and change the 4s
        // here.
        case Key:
            // Mostly the hops; now and then a tap key or Escape.
            key_ = Percent() < 80 ? kKeys[Next() % 4u] : kKeys[4 + Next() % (kKeys.size() - 4)];
            in.KeyPressed(key_);
            gesture_ = Gesture::Key;
            break;
        case Swipe: {
            // Starts in the middle part of the screen, from 0.2 to just under 0.8 of each side,
            // which leaves room to move.
            at_ = {width * (0.2f + 0.6f * static_cast<float>(Next() % 1000u) / 1000.f),
                   height * (0.2f + 0.6f * static_cast<float>(Next() % 1000u) / 1000.f)};
            static constexpr std::array<engine::Vec2, 4> kWays = {
                engine::Vec2{0.f, 1.f}, engine::Vec2{0.f, -1.f}, engine::Vec2{1.f, 0.f},
                engine::Vec2{-1.f, 0.f}};
            // One of four straight directions, 60 to 199 long: a draw of 40 makes the swipe 100.
            way_ = kWays[Next() % kWays.size()] * (60.f + static_cast<float>(Next() % 140u));
            in.PointerDown(at_);
            gesture_ = Gesture::SwipeMove;
            break;
        }
        // Depends on the order of kPads: entries 0 to 2 are A, B and Start, and 3 to 6 are the
        // D-pad.
        case Pad:
            // Mostly the D-pad; the face buttons and Start less often.
            pad_ = Percent() < 70 ? kPads[3 + Next() % 4u] : kPads[Next() % 3u];
            in.PadButtonPressed(0, pad_);
            gesture_ = Gesture::Pad;
            break;
    }
}

// Takes the open gesture one step further per frame, using the key, button or point stored by Give
// so that the release matches its press. Keys, pad buttons and taps end on the frame after the
// press.
void Monkey::Follow() {
    engine::Input& in = engine_.input();
    switch (gesture_) {
        case Gesture::Key:
            in.KeyReleased(key_);
            gesture_ = Gesture::None;
            break;
        case Gesture::Pad:
            in.PadButtonReleased(0, pad_);
            gesture_ = Gesture::None;
            break;
        case Gesture::TapUp:
            in.PointerUp(at_);
            gesture_ = Gesture::None;
            break;
        // A swipe takes three frames: down, move, up. The move goes out while the pointer is still
        // down, and the release follows at the same end point.
        case Gesture::SwipeMove:
            in.PointerMove(at_ + way_);
            gesture_ = Gesture::SwipeUp;
            break;
        case Gesture::SwipeUp:
            in.PointerUp(at_ + way_);
            gesture_ = Gesture::None;
            break;
        case Gesture::None:
            break;
    }
}

// Sums up the session in one line, cut to fit the buffer. The menu figure covers only frames past
// both graces, and the faults may number more than one because a single check can record several.
std::string Monkey::Totals() const {
    char line[256];
    std::snprintf(
        line, sizeof line,
        "%llu frames, %llu inputs, %llu scene loads, %llu runs ended, %llu pauses, "
        "%llu ad cards, %llu menu frames checked, %zu faults",
        static_cast<unsigned long long>(frames_), static_cast<unsigned long long>(inputs_),
        static_cast<unsigned long long>(sceneLoads_), static_cast<unsigned long long>(runsEnded_),
        static_cast<unsigned long long>(pauses_), static_cast<unsigned long long>(adCards_),
        static_cast<unsigned long long>(menuChecks_), faults_.size());
    return line;
}

}  // namespace run
