/*
 * Builds the animals as jointed figures, either from world sprites or from interface images, with
 * their idle, run and joy motions. Two tables drive it: one row per animal for its look and gait,
 * and one row per body part for the rig they share. A builder first settles the skin name, creates
 * an object for each part, then adds a skeleton whose data comes from AnimalFigure. That data
 * holds every look as a skin and is cached by gait and height, so figures alike in both share it.
 * Part names tie it together: objects, skin attachments and animation tracks use the same ones.
 */
#include "content/Animals.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "content/Art.h"
#include "host/anim/AnimationClip.h"
#include "host/engine/Log.h"
#include "host/uikit/Image.h"
#include "host/uikit/RectTransform.h"

namespace content {

namespace {

namespace parts = anim::parts;
using anim::Ease;
using anim::Key;
using anim::Property;

// Chooses the numbers in AnimalRun and is half of the key under which AnimalFigure keeps its data.
enum class Gait { Run, Hop };

// `skin` is both the name a goal asks for and the middle of the drawing names, as in
// animal_fox_head. A row that stops after the colours is a running animal with ears and a tail.
struct AnimalLook {
    const char* skin;
    engine::Color paws;
    engine::Color arms;
    Gait gait = Gait::Run;
    bool earless = false;
    bool tailless = false;
};

// Takes 0xRRGGBB and gives an opaque colour: in 0x6b4030 red is 0x6b = 107, and 107 / 255 is about
// 0.42.
engine::Color AnimalHex(unsigned rgb) {
    return engine::Color{static_cast<float>((rgb >> 16) & 0xff) / 255.f,
                         static_cast<float>((rgb >> 8) & 0xff) / 255.f,
                         static_cast<float>(rgb & 0xff) / 255.f, 1.f};
}

// In the chain's order. Paws and arms are one light drawing each, tinted to the fur.
const std::vector<AnimalLook>& AnimalLooks() {
    // The first row has two more duties: it stands in for unknown skins, and its drawings are the
    // ones the parts are created with. It must therefore have a drawing for every part, ears and
    // tail included.
    static const std::vector<AnimalLook> looks = {
        {"fox", AnimalHex(0x6b4030), AnimalHex(0xf09a58)},
        {"hedgehog", AnimalHex(0xe8c9a0), AnimalHex(0xf2d7b0), Gait::Run, false, true},
        {"owl", AnimalHex(0xf0b040), AnimalHex(0xa98060)},
        {"rabbit", AnimalHex(0xffffff), AnimalHex(0xf6efe8), Gait::Hop},
        {"squirrel", AnimalHex(0xd6784a), AnimalHex(0xd8784a)},
        {"deer", AnimalHex(0x7a5236), AnimalHex(0xd49a66)},
        {"badger", AnimalHex(0x55555c), AnimalHex(0x9a9ca3)},
        {"frog", AnimalHex(0x8fd068), AnimalHex(0x8fd068), Gait::Hop, true, true},
        {"beaver", AnimalHex(0x6e4a34), AnimalHex(0x9e6a48)},
        {"bear", AnimalHex(0x8a5c3a), AnimalHex(0xab7a52)},
    };
    return looks;
}

// Matches the name exactly, capitals included, and gives null when there is none. The pointer
// stays good because the table is never changed or freed while the program runs.
const AnimalLook* FindAnimalLook(std::string_view skin) {
    for (const AnimalLook& look : AnimalLooks())
        if (skin == look.skin) return &look;
    return nullptr;
}

// One part of the rig every animal shares: the looks swap the drawings, drawn on canvases of
// the same size, so the pivots hold for every animal. Figure units, origin at the feet.
struct AnimalPart {
    const char* name;
    const char* drawing;  // "head": animal_<skin>_head; the paws and arms are shared
    bool shared;
    // Where the pivot sits on the figure; the drawing is placed and turned about that point.
    engine::Vec2 at;
    // The point of the drawing that lies on `at`, as a fraction of its size. The head is 1.25 tall
    // with its pivot at 0.08, so from 0.78 it reaches down 0.1 to 0.68 and up to 1.93.
    engine::Vec2 pivot;
    // Only the interface figure reads this, to size its images.
    engine::Vec2 size;  // the drawing's own size in figure units
    // Added to the caller's order for world sprites. The interface figure doesn't read it and has
    // only the order of the rows, so keep them sorted back to front.
    int order;
};

constexpr AnimalPart kAnimalParts[] = {
    {parts::kTail, "tail", false, {0.3f, 0.34f}, {0.08f, 0.12f}, {1.1f, 1.1f}, 0},
    {parts::kEarLeft, "ear_left", false, {-0.42f, 1.58f}, {0.5f, 0.06f}, {0.6f, 0.8f}, 1},
    {parts::kEarRight, "ear_right", false, {0.42f, 1.58f}, {0.5f, 0.06f}, {0.6f, 0.8f}, 1},
    {parts::kLegLeft, "paw", true, {-0.26f, 0.16f}, {0.5f, 0.8f}, {0.48f, 0.32f}, 2},
    {parts::kLegRight, "paw", true, {0.26f, 0.16f}, {0.5f, 0.8f}, {0.48f, 0.32f}, 2},
    {parts::kBody, "body", false, {0.f, 0.06f}, {0.5f, 0.f}, {1.1f, 0.95f}, 3},
    {parts::kArmLeft, "arm", true, {-0.36f, 0.82f}, {0.5f, 0.9f}, {0.32f, 0.52f}, 4},
    {parts::kArmRight, "arm", true, {0.36f, 0.82f}, {0.5f, 0.9f}, {0.32f, 0.52f}, 4},
    {parts::kHead, "head", false, {0.f, 0.78f}, {0.5f, 0.08f}, {1.5f, 1.25f}, 5},
};

// For the owl the head gives "animal_owl_head", while a shared part gives "animal_paw" whatever
// the skin.
std::string AnimalDrawing(const AnimalPart& part, std::string_view skin) {
    if (part.shared) return std::string("animal_") + part.drawing;
    return "animal_" + std::string(skin) + "_" + part.drawing;
}

// The drawing a part carries under the skins: the first animal's, which every animal has.
std::string BaseDrawing(const AnimalPart& part) {
    return AnimalDrawing(part, AnimalLooks().front().skin);
}

// The hedgehog lacks only the tail; the frog lacks the tail and both ears.
bool AnimalLacks(const AnimalLook& look, const AnimalPart& part) {
    const std::string_view name = part.name;
    if (name == parts::kTail) return look.tailless;
    return look.earless && (name == parts::kEarLeft || name == parts::kEarRight);
}

std::vector<anim::SkeletonData::Attachment> AnimalAttachments(const AnimalLook& look) {
    std::vector<anim::SkeletonData::Attachment> list;
    for (const AnimalPart& p : kAnimalParts) {
        if (AnimalLacks(look, p)) {
            // Kept, unseen, so that every look moves the same parts.
            list.push_back({p.name, BaseDrawing(p), engine::Color{1.f, 1.f, 1.f, 0.f}});
            continue;
        }
        engine::Color tint;
        if (p.shared)
            tint =
                (p.name == parts::kLegLeft || p.name == parts::kLegRight) ? look.paws : look.arms;
        list.push_back({p.name, AnimalDrawing(p, look.skin), tint});
    }
    return list;
}

void AnimalKeys(anim::Clip& clip, const char* part, Property property, std::vector<Key> keys) {
    clip.tracks.push_back({part, property, std::move(keys), false});
}

// Strides that alternate the legs and swing the arms against them, the body bobbing on each
// step, the figure leaning into the way it runs and the head turned that way. The cycle loops
// seamlessly; played once it lasts the whole run off.
void AnimalRun(anim::Clip& c, float h, anim::motion::Direction d, Gait gait) {
    using anim::motion::Direction;
    const bool hop = gait == Gait::Hop;
    // A hop cycle lasts 5 * 0.34 = 1.7 seconds and a run 8 * 0.2 = 1.6.
    const int strides = hop ? 5 : 8;
    const float stride = hop ? 0.34f : 0.2f;
    const float total = stride * static_cast<float>(strides);
    // Offsets are multiplied by `h` to suit the figure's space, while angles and scales are not:
    // at 100 pixels per unit a hop rises 32, at 1 it rises 0.32.
    const float lift = (hop ? 0.32f : 0.1f) * h;
    // Zero for up and down, which takes the lean and the sideways turn of the head out of those
    // runs.
    const float side = d == Direction::Left ? -1.f : d == Direction::Right ? 1.f : 0.f;
    std::vector<Key> bob, legL, legR, armL, armR, squash, tail;
    // One pass more than there are strides, so that the last key falls exactly at `total`.
    for (int i = 0; i <= strides; ++i) {
        const float t = stride * static_cast<float>(i);
        const float sign = (i % 2 == 0) ? 1.f : -1.f;
        bob.push_back({t, 0.f, Ease::InQuad});
        squash.push_back({t, hop ? 0.88f : 0.95f, Ease::InQuad});
        // At even steps a run has its legs at 35 and -35 and both arms at -30; a hop has both legs
        // at 20 and its arms at -30 and 30. Odd steps turn every sign round.
        legL.push_back({t, (hop ? 20.f : 35.f) * sign, Ease::InOutSine});
        legR.push_back({t, (hop ? 20.f : -35.f) * sign, Ease::InOutSine});
        armL.push_back({t, -30.f * sign, Ease::InOutSine});
        armR.push_back({t, (hop ? 30.f : -30.f) * sign, Ease::InOutSine});
        tail.push_back({t, 12.f * sign, Ease::InOutSine});
        // The highest point lies halfway between two steps. The last step has none after it; a key
        // there would lie beyond the clip's length.
        if (i < strides) {
            bob.push_back({t + stride * 0.5f, lift, Ease::OutQuad});
            squash.push_back({t + stride * 0.5f, hop ? 1.1f : 1.03f, Ease::OutQuad});
        }
    }
    AnimalKeys(c, parts::kFigure, Property::OffsetY, std::move(bob));
    AnimalKeys(c, parts::kFigure, Property::ScaleY, std::move(squash));
    AnimalKeys(c, parts::kLegLeft, Property::Rotation, std::move(legL));
    AnimalKeys(c, parts::kLegRight, Property::Rotation, std::move(legR));
    AnimalKeys(c, parts::kArmLeft, Property::Rotation, std::move(armL));
    AnimalKeys(c, parts::kArmRight, Property::Rotation, std::move(armR));
    AnimalKeys(c, parts::kTail, Property::Rotation, std::move(tail));
    // Leaning and looking the way it goes; running up it shows a little less of its face.
    const float lean = -12.f * side;
    AnimalKeys(c, parts::kFigure, Property::Rotation, {{0, lean}, {total, lean}});
    AnimalKeys(c, parts::kHead, Property::OffsetX,
               {{0, 0.1f * h * side}, {total, 0.1f * h * side}});
    AnimalKeys(c, parts::kHead, Property::Rotation, {{0, -6.f * side}, {total, -6.f * side}});
    // The right ear gets the opposite angle so the pair stays mirrored. Animals without ears get
    // these tracks too, on parts that are unseen.
    const float earsBack = d == Direction::Up ? 0.f : 14.f;
    AnimalKeys(c, parts::kEarLeft, Property::Rotation, {{0, earsBack}, {total, earsBack}});
    AnimalKeys(c, parts::kEarRight, Property::Rotation, {{0, -earsBack}, {total, -earsBack}});
    // At most one of these two conditions holds, so the head never gets two OffsetY tracks;
    // sideways runs have none.
    if (d == Direction::Up)
        AnimalKeys(c, parts::kHead, Property::OffsetY, {{0, 0.06f * h}, {total, 0.06f * h}});
    if (d == Direction::Down)
        AnimalKeys(c, parts::kHead, Property::OffsetY, {{0, -0.04f * h}, {total, -0.04f * h}});
    c.length = total;
}

// Free at last: it shakes the brambles off, jumps for joy with its arms up and lands squashed.
void AnimalJoy(anim::Clip& c, float h) {
    // The shake is over at 0.48, just before the jump leaves the ground at 0.5.
    AnimalKeys(c, parts::kFigure, Property::Rotation,
               {{0, 0},
                {0.08f, -10, Ease::OutQuad},
                {0.18f, 10, Ease::InOutSine},
                {0.28f, -8, Ease::InOutSine},
                {0.38f, 6, Ease::InOutSine},
                {0.48f, 0, Ease::InOutSine}});
    // Take-off at 0.5, top at 0.78, landing at 1.05. The scale keys below use the same moments, so
    // moving one of these times means moving theirs as well.
    AnimalKeys(c, parts::kFigure, Property::OffsetY,
               {{0, 0}, {0.5f, 0}, {0.78f, 0.55f * h, Ease::OutQuad}, {1.05f, 0, Ease::InQuad}});
    // Crouched to 0.84 at take-off, stretched to 1.12 on the way up, squashed to 0.86 on landing.
    AnimalKeys(c, parts::kFigure, Property::ScaleY,
               {{0, 1},
                {0.42f, 1},
                {0.5f, 0.84f, Ease::OutQuad},
                {0.62f, 1.12f, Ease::OutQuad},
                {0.9f, 1, Ease::InOutQuad},
                {1.05f, 0.86f, Ease::InQuad},
                {1.25f, 1, Ease::OutBack}});
    // Goes against the height, wide when low and narrow when tall, so the body seems to keep its
    // bulk.
    AnimalKeys(c, parts::kFigure, Property::ScaleX,
               {{0, 1}, {0.5f, 1.1f, Ease::OutQuad}, {0.62f, 0.94f}, {1.05f, 1.1f}, {1.25f, 1}});
    // The arms go up just after take-off and stay up until 1.1, a little past the landing, then
    // come down by 1.3. The right arm mirrors the left.
    AnimalKeys(c, parts::kArmLeft, Property::Rotation,
               {{0, 0}, {0.55f, 0}, {0.7f, -150, Ease::OutBack}, {1.1f, -150}, {1.3f, 0}});
    AnimalKeys(c, parts::kArmRight, Property::Rotation,
               {{0, 0}, {0.55f, 0}, {0.7f, 150, Ease::OutBack}, {1.1f, 150}, {1.3f, 0}});
    AnimalKeys(c, parts::kEarLeft, Property::Rotation,
               {{0, 0}, {0.1f, 18}, {0.2f, -12}, {0.3f, 14}, {0.4f, 0}, {0.78f, -20}, {1.1f, 0}});
    AnimalKeys(c, parts::kEarRight, Property::Rotation,
               {{0, 0}, {0.1f, -18}, {0.2f, 12}, {0.3f, -14}, {0.4f, 0}, {0.78f, 20}, {1.1f, 0}});
    AnimalKeys(c, parts::kTail, Property::Rotation,
               {{0, 0}, {0.15f, 25}, {0.3f, -20}, {0.45f, 20}, {0.6f, 0}, {0.8f, 30}, {1.3f, 0}});
    // The time of the last arm and tail keys; a key added after it needs a greater length.
    c.length = 1.3f;
}

// Every look goes in whatever the gait, which changes only the four runs; idle and joy are the
// same for all.
std::shared_ptr<anim::SkeletonData> MakeAnimalFigure(Gait gait, float h) {
    using anim::motion::Direction;
    auto data = std::make_shared<anim::SkeletonData>();
    for (const AnimalLook& look : AnimalLooks()) data->AddSkin(look.skin, AnimalAttachments(look));
    // Must follow the loop above, as it walks the skins already added.
    ReadSkinDrawings(*data);

    anim::Clip idle;
    anim::motion::Breathe(idle, h, 1.8f);
    data->AddAnimation("idle", std::move(idle));

    anim::Clip joy;
    AnimalJoy(joy, h);
    // Motions are looked up by name, so this spelling is part of the interface and must stay as it
    // is.
    data->AddAnimation("ressurection", std::move(joy));

    const std::pair<const char*, Direction> moves[] = {{"moveLeft", Direction::Left},
                                                       {"moveRight", Direction::Right},
                                                       {"moveUp", Direction::Up},
                                                       {"moveDown", Direction::Down}};
    for (const auto& [name, d] : moves) {
        anim::Clip run;
        AnimalRun(run, h, d, gait);
        data->AddAnimation(name, std::move(run));
    }
    return data;
}

// Both builders call this last, when the parts exist. `height` must be the scale the parts were
// laid out in, or the motions will be too small or too large for them.
anim::Skeleton& DressAnimal(engine::SceneObject& figure, const std::string& skin, float height) {
    const std::string known = KnownAnimal(skin);
    auto& skeleton = figure.AddComponent<anim::Skeleton>(AnimalFigure(known, height));
    // The initial fields and the two calls below must name the same skin and motion.
    skeleton.initialSkin = known;
    skeleton.initialAnimation = "idle";
    skeleton.initialLoop = true;
    skeleton.SetSkin(known);
    skeleton.SetAnimation(0, "idle", true);
    return skeleton;
}

}  // namespace

const std::vector<std::string>& AnimalSkins() {
    static const std::vector<std::string> skins = [] {
        std::vector<std::string> list;
        for (const AnimalLook& look : AnimalLooks()) list.emplace_back(look.skin);
        return list;
    }();
    return skins;
}

// Asks without logging, unlike KnownAnimal.
bool IsAnimalSkin(std::string_view skin) {
    return FindAnimalLook(skin) != nullptr;
}

// The answer is always a name in the table, so passing it through here again changes nothing and
// logs nothing.
std::string KnownAnimal(std::string_view skin) {
    if (IsAnimalSkin(skin)) return std::string(skin);
    engine::LogError("no animal figure \"" + std::string(skin) + "\"; showing the fox instead");
    return AnimalLooks().front().skin;
}

std::shared_ptr<const anim::SkeletonData> AnimalFigure(const std::string& skin, float height) {
    const AnimalLook* look = FindAnimalLook(skin);
    // The second search can't fail, because KnownAnimal answers only with names from the table.
    if (look == nullptr) look = FindAnimalLook(KnownAnimal(skin));
    // At height 1 the fox and the owl share one entry and the rabbit has another; the fox at
    // height 100 makes a third. Entries are never removed, so each new height adds data that stays
    // until the program ends.
    static std::map<std::pair<Gait, float>, std::shared_ptr<const anim::SkeletonData>> figures;
    // A new key puts in an empty pointer, which the next line fills through the reference.
    auto& figure = figures[{look->gait, height}];
    if (!figure) figure = MakeAnimalFigure(look->gait, height);
    return figure;
}

anim::Skeleton& BuildAnimalFigure(engine::Engine& e, engine::SceneObject& figure,
                                  const std::string& skin, int order, int layer) {
    // Settled once here, so a mistyped skin logs a single line: the later calls get "fox" and stay
    // silent.
    const std::string known = KnownAnimal(skin);
    for (const AnimalPart& p : kAnimalParts) {
        engine::SceneObject& part = e.CreateObject(p.name, &figure);
        part.localPosition = {p.at.x, p.at.y, 0.f};
        // The figure takes six orders: from 10 the tail is drawn at 10 and the head at 15.
        auto& art = part.AddComponent<Art>(BaseDrawing(p), order + p.order, layer);
        art.pivot = p.pivot;
    }
    return DressAnimal(figure, known, 1.f);
}

anim::Skeleton& BuildAnimalFigureUi(engine::Engine& e, engine::SceneObject& figure,
                                    const std::string& skin, float pixelsPerUnit) {
    const std::string known = KnownAnimal(skin);
    for (const AnimalPart& p : kAnimalParts) {
        engine::SceneObject& part = e.CreateObject(p.name, &figure);
        auto& rect = part.AddComponent<uikit::RectTransform>();
        // Anchored at the bottom middle of `figure`, so the positions in the table count from the
        // feet here too.
        rect.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
        rect.pivot = p.pivot;
        // At 100 pixels per unit the head's pivot sits 78 above the ground and its image is 150 by
        // 125.
        rect.anchoredPosition = {p.at.x * pixelsPerUnit, p.at.y * pixelsPerUnit};
        rect.sizeDelta = {p.size.x * pixelsPerUnit, p.size.y * pixelsPerUnit};
        auto& image = part.AddComponent<uikit::Image>(BaseDrawing(p));
        // The figure is only for show and must not take touches meant for what lies beneath it.
        image.blocksTouches = false;
    }
    // The same scale goes to the motions, so that jumps and bobs grow with the parts.
    return DressAnimal(figure, known, pixelsPerUnit);
}

}  // namespace content
