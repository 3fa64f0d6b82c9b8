/*
 * Drives panels written as JSON from their text to what stands on the screen. Malformed and
 * well-formed texts go straight to ParsePanel. The scene tests write files into a temporary
 * folder, load a PanelLibrary from it and have a ScenePanels component build them, so the order
 * there is Write, Load, Scene, Build, and any Register comes before BindActions. The layout rules
 * run on the same folder through CheckLayout, with no ScenePanels at all, while the contrast tests
 * need neither file nor engine and measure one-row images made pixel by pixel.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "content/PanelCheck.h"
#include "content/PanelFile.h"
#include "content/ScenePanels.h"
#include "content/Ui.h"
#include "content/screens/Rewards.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/render/RasterImage.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Button.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/Layout.h"
#include "host/uikit/RectTransform.h"
#include "host/uikit/ScrollSnap.h"
#include "host/uikit/TextMeasure.h"
#include "host/uikit/Toggle.h"
#include "shop/QuestMenuItem.h"
#include "tests/storage/TempFolder.h"

namespace {

using content::panels::PanelLibrary;
using content::panels::ScenePanels;

// The parser resolves shape and colour names against this look, so the texts parsed with it depend
// on the game's own Shapes: WideButton has to keep its "sprite" and "caption" parameters, and
// "mauve" and "Blob" have to stay unknown.
const content::panels::Look& GameLook() {
    return PanelLibrary::Game().look();
}

// ---- Malformed files: the first fault, at its line --------------------------------------

struct FaultCase {
    // Becomes the last part of the test's name through the lambda at the end of the instantiation,
    // so it must be unique in the list and made of letters, digits and underscores.
    const char* name;
    const char* text;
    int line;
    // A part of the message, not all of it, so the rest of the wording may change without touching
    // the case.
    const char* what;
};
// GoogleTest finds this overload by the argument's namespace and prints the case's name in a
// failure. Without it the struct would be shown as raw bytes, which here are mostly pointers.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class MalformedPanel : public ::testing::TestWithParam<FaultCase> {};

TEST_P(MalformedPanel, NamesTheFileAndTheLine) {
    const FaultCase& c = GetParam();
    const content::panels::PanelFile file =
        content::panels::ParsePanel(c.text, "panels/Broken.json", GameLook());
    // One fault empties the whole result: the elements read before it are not handed out, as
    // UnknownElementKey shows with a valid "A" ahead of the faulty "B".
    EXPECT_TRUE(file.elements.empty());
    const std::string prefix = "panels/Broken.json:" + std::to_string(c.line) + ": ";
    // Comparing the cut-off start instead of searching pins the file and line to the very
    // beginning of the message. substr stops at the end of a shorter error, so an empty one fails
    // the comparison and does not throw.
    EXPECT_EQ(file.error.substr(0, prefix.size()), prefix) << file.error;
    EXPECT_NE(file.error.find(c.what), std::string::npos) << file.error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedPanel,
    ::testing::Values(
        FaultCase{"MissingComma", "{\n \"canvas\": \"C\"\n \"elements\": []\n}", 3, "syntax error"},
        FaultCase{"NoCanvas", "{ \"elements\": [] }", 1, "canvas"},
        FaultCase{"UnknownTopKey", "{\n \"canvas\": \"C\",\n \"colour\": 1\n}", 3, "\"colour\""},
        FaultCase{"UnknownElementKey",
                  "{ \"canvas\": \"C\", \"elements\": [\n"
                  "  { \"name\": \"A\" },\n"
                  "  { \"name\": \"B\", \"ancor\": [0, 0] }\n]}",
                  3, "\"B\" has no \"ancor\""},
        FaultCase{"UnknownColour",
                  "{ \"canvas\": \"C\", \"elements\": [\n"
                  "  // a comment is fine\n"
                  "  { \"name\": \"A\", \"image\": { \"color\": \"mauve\" } }\n]}",
                  3, "no colour \"mauve\""},
        FaultCase{"LargerWithAnUnknownPart",
                  "{ \"canvas\": \"C\", \"elements\": [\n"
                  "  { \"name\": \"A\", \"larger\": { \"width\": 2 } }\n]}",
                  2, "\"larger\" has no \"width\""},
        FaultCase{"UnknownShape",
                  "{ \"canvas\": \"C\", \"elements\": [\n"
                  "  { \"name\": \"A\", \"shape\": \"Blob\" }\n]}",
                  2, "no shape \"Blob\""},
        FaultCase{
            "UnknownShapeParameter",
            "{ \"canvas\": \"C\", \"elements\": [\n\n"
            "  { \"name\": \"A\", \"shape\": \"WideButton\", \"with\": { \"colour\": 1 } }\n]}",
            3, "no parameter \"colour\""},
        FaultCase{"SizeOutsideAShape",
                  "{ \"canvas\": \"C\", \"elements\": [\n"
                  "  { \"name\": \"A\", \"size\": [\"w - 4\", 10] }\n]}",
                  2, "only inside a shape"},
        FaultCase{"BadArithmetic",
                  "{ \"canvas\": \"C\", \"elements\": [\n"
                  "  { \"name\": \"A\", \"shape\": \"WideButton\", \"at\": [\"w *\", 0] }\n]}",
                  2, "bad number"},
        FaultCase{"SliderWithoutItsFill",
                  "{ \"canvas\": \"C\", \"elements\": [\n"
                  "  { \"name\": \"A\", \"slider\": { \"fill\": \"Bar\" } }\n]}",
                  2, "no child \"Bar\""},
        FaultCase{"UnknownMotion",
                  "{ \"canvas\": \"C\", \"elements\": [\n"
                  "  { \"name\": \"A\", \"animate\": \"spin\" }\n]}",
                  2, "no motion \"spin\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses one shape twice, once with size, parameters and a child of its own, once with nothing but a
// name, to show what is passed in and what falls back to the shape's defaults.
TEST(PanelFile, ShapesExpandWithTheirSizeAndParameters) {
    const content::panels::PanelFile file = content::panels::ParsePanel(
        R"({ "canvas": "C", "elements": [
              { "shape": "WideButton", "name": "Go", "size": [400, 100],
                "with": { "sprite": "btn_blue", "caption": "play" }, "button": "Play",
                "children": [ { "name": "Extra" } ] },
              { "shape": "WideButton", "name": "Bare" } ] })",
        "P.json", GameLook());
    // Has to be an ASSERT: a failed parse leaves the elements empty, and the indexing below would
    // read past the end.
    ASSERT_EQ(file.error, "");
    const auto& go = file.elements[0];
    EXPECT_EQ(go.image->sprite, "btn_blue");
    EXPECT_EQ(go.button, "Play");
    ASSERT_EQ(go.children.size(), 2u) << "the shape's caption, then the use's own child";
    const auto& caption = go.children[0];
    EXPECT_EQ(caption.label->key, "play");
    // The shape computes its caption from the size given by the use: a height of 100 gives a font
    // size of 33, and a width of 400 less 40 gives a caption 360 wide.
    EXPECT_FLOAT_EQ(caption.label->fontSize, 100.f * 0.33f);
    EXPECT_FLOAT_EQ(caption.size.x, 400.f - 40.f);
    EXPECT_EQ(go.children[1].name, "Extra");
    EXPECT_TRUE(file.elements[1].children.empty()) << "no caption: its part is left out";
    EXPECT_EQ(file.elements[1].image->sprite, "btn_green") << "the shape's default";
}

// The transition and the code-built screens still use the colour constants: they stay the
// palette's.
TEST(PanelFile, ThePaletteIsTheColoursTheCodeUses) {
    namespace pal = content::ui::palette;
    const auto& palette = GameLook().palette;
    const std::pair<const char*, engine::Color> colours[] = {
        {"ink", pal::kInk},    {"cream", pal::kCream},       {"forest", pal::kForest},
        {"leaf", pal::kLeaf},  {"leafDark", pal::kLeafDark}, {"gold", pal::kGold},
        {"white", pal::kWhite}};
    // The comparison goes one way, from the constants to the palette, so a further colour in the
    // palette does not fail the test, but a renamed or changed one of these seven does.
    for (const auto& [name, colour] : colours) {
        ASSERT_TRUE(palette.contains(name)) << name;
        EXPECT_EQ(palette.at(name), colour) << name;
    }
}

// ---- Panels in a scene: broken files, missing names, reloading ----------------------------

class PanelFolder : public ::testing::Test {
  protected:
    // The library reads its shapes from the same folder as the panels, and kPause uses WideButton,
    // so the game's Shapes.json is copied in first. copy_file throws when it can't copy, which
    // fails the test before its body runs.
    void SetUp() override {
        std::filesystem::copy_file(LEAFHOP_CONTENT_DIR "/panels/Shapes.json",
                                   folder / "Shapes.json");
        e.SetScreenSize(1080, 1920);
    }
    // The stream is a temporary, so the file is flushed and closed at the end of the statement and
    // can be read by the next one. Opening it truncates, so a second Write with the same stem
    // replaces the text, which is how the tests play an edit.
    void Write(const std::string& stem, const std::string& text) {
        std::ofstream(folder / (stem + ".json")) << text;
    }
    // Needs Load first, since it dereferences the library. Each call makes another "Screens"
    // object, which lets the reopening test call it from its scene builder.
    ScenePanels& Scene() {
        engine::SceneObject& o = e.CreateObject("Screens");
        ScenePanels& p = o.AddComponent<ScenePanels>();
        p.UseLibrary(*library);
        return p;
    }
    // A second call would destroy the library that earlier ScenePanels were given by reference, so
    // load once in a test and change the files afterwards with Write.
    void Load() { library = std::make_unique<PanelLibrary>(folder.path().string()); }
    // The pause panel built, its button counting in `resumed`.
    ScenePanels& PauseWired() {
        Write("Pause", kPause);
        Load();
        ScenePanels& panels = Scene();
        panels.Build("Pause");
        // Comes before BindActions, which reports a button whose operation is not registered by
        // then; it is also after Build, so there are elements to bind.
        panels.Register("Resume", [this] { ++resumed; });
        panels.BindActions();
        return panels;
    }

    static constexpr const char* kPause = R"({
  "canvas": "Canvas", "order": 0,
  "elements": [
    { "name": "Pause", "fill": true,
      "children": [
        { "shape": "WideButton", "name": "Resume", "at": [0, 60],
          "with": { "caption": "resume" }, "button": "Resume" }
      ] }
  ]
})";

    testing_support::TempFolder folder;
    engine::Engine e;
    // Declared after the engine and so destroyed before it: nothing the engine tears down may
    // still use the library.
    std::unique_ptr<PanelLibrary> library;
    int resumed = 0;
};

TEST_F(PanelFolder, ABrokenFileShowsABrokenPanelCardAndPlayGoesOn) {
    Write("Pause", "{\n \"canvas\": \"Canvas\",\n \"elements\": [ { \"name\": \"A\" } ]]\n}");
    // Starts before Load, so the message is caught whether it is written while loading or while
    // building.
    engine::LogCapture log;
    Load();
    ScenePanels& panels = Scene();
    panels.Build("Pause");
    EXPECT_TRUE(log.Contains("Pause.json:3: syntax error")) << log.text();

    // The cards hang under one "BrokenPanels" object, one child named after the file's stem, and
    // are on show at once.
    engine::SceneObject* card = e.FindObject("BrokenPanels")->FindChild("Pause");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->activeInHierarchy());
    EXPECT_NE(card->FindChild("Title")->GetComponent<text::LocalizationBinding>(), nullptr);
    // Looking up an element of a broken panel gives null, and the frame after it still has to run
    // with the panel absent.
    EXPECT_EQ(panels.Find("Pause", "Resume"), nullptr);
    e.Frame(1.0 / 60.0);
}

TEST_F(PanelFolder, AMissingElementAndAnUnregisteredActionAreALineEach) {
    Write("Pause", kPause);
    Load();
    ScenePanels& panels = Scene();
    panels.Build("Pause");
    EXPECT_EQ(panels.Find("Pause", "Quit"), nullptr);
    panels.BindActions();
    // Problems are kept in the order they arise: the failed Find first, the unbound button from
    // BindActions second. The size is asserted because the lines below index both.
    ASSERT_EQ(panels.problems().size(), 2u);
    EXPECT_NE(panels.problems()[0].find("Pause.json: the game looks for \"Quit\""),
              std::string::npos)
        << panels.problems()[0];
    EXPECT_NE(panels.problems()[1].find("Pause.json:6: \"Resume\" runs \"Resume\", which no code"),
              std::string::npos)
        << panels.problems()[1];
}

TEST_F(PanelFolder, AToggleRunsItsOperationOnEveryFlipAndAButtonWithoutOneIsReported) {
    Write("Sound", R"({ "canvas": "Canvas", "elements": [
  { "name": "Sound", "size": [200, 100], "toggle": "SwitchSound" },
  { "name": "Mute", "at": [0, 300], "size": [200, 100], "button": "" } ] })");
    Load();
    ScenePanels& panels = Scene();
    panels.Build("Sound");
    int flips = 0;
    panels.Register("SwitchSound", [&] { ++flips; });
    panels.BindActions();
    ASSERT_EQ(panels.problems().size(), 1u);
    EXPECT_NE(panels.problems()[0].find("Sound.json:3: \"Mute\" is a button that names no"),
              std::string::npos)
        << panels.problems()[0];
    auto* toggle = panels.Get<uikit::Toggle>("Sound", "Sound");
    ASSERT_NE(toggle, nullptr);
    // Two clicks give two runs and bring the switch back to where it started, so the last check
    // also shows that a toggle starts off.
    toggle->Click();
    toggle->Click();
    EXPECT_EQ(flips, 2);
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(PanelFolder, ElementsAreFoundByNameAndButtonsRunTheirNamedOperation) {
    ScenePanels& panels = PauseWired();
    EXPECT_TRUE(panels.problems().empty());
    // A path and a bare name lead to the same component, compared by pointer below.
    auto* button = panels.Get<uikit::Button>("Pause", "Pause/Resume");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(panels.Get<uikit::Button>("Pause", "Resume"), button) << "a plain name searches";
    button->Click();
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(e.FindObject("Canvas")->child(0).name, "Pause") << "on the canvas it names";
}

// The designer's loop: move a button in the file, press F5, see it moved, still working.
TEST_F(PanelFolder, F5AppliesTheEditedFileInPlace) {
    ScenePanels& panels = PauseWired();
    // The pointer is kept across the reloads and read again after them, so the new position must
    // arrive in the existing component; rebuilding the objects would leave rect and face dangling.
    auto* rect = panels.Get<uikit::RectTransform>("Pause", "Resume");
    ASSERT_NE(rect, nullptr);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 60.f);

    // What the game changed meanwhile stays: here the button's face.
    auto* face = panels.Get<uikit::Image>("Pause", "Resume");
    // The file gives no sprite, so the button has the shape's default, btn_green. A reload that
    // wrote all values again would put that back and undo this change.
    face->sprite = "btn_blue";

    std::string moved = kPause;
    moved.replace(moved.find("[0, 60]"), 7, "[0, 300]");
    Write("Pause", moved);
    // The key has to be down while the frame runs, as the frame is what sees F5 and reloads. It is
    // released afterwards so that the next frame does not count as another press.
    e.input().KeyPressed(engine::Key::F5);
    e.Frame(1.0 / 60.0);
    e.input().KeyReleased(engine::Key::F5);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 300.f);
    EXPECT_EQ(face->sprite, "btn_blue");
    panels.Get<uikit::Button>("Pause", "Resume")->Click();
    EXPECT_EQ(resumed, 1) << "bound once, not twice";

    // A slip while editing: the card says so, the panel stays as it was.
    Write("Pause", "{ \"canvas\": ");
    {
        engine::LogCapture log;
        panels.ReloadFromFiles();
        EXPECT_TRUE(log.Contains("Pause.json:1:")) << log.text();
    }
    ASSERT_NE(e.FindObject("BrokenPanels"), nullptr);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 300.f);
    Write("Pause", kPause);
    panels.ReloadFromFiles();
    e.Frame(1.0 / 60.0);
    // A readable file takes the card away again, together with its "BrokenPanels" parent, and its
    // values apply as after any other edit.
    EXPECT_EQ(e.FindObject("BrokenPanels"), nullptr);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 60.f);
}

// An added element can't be matched to an existing object, so the scene is built anew instead of
// being changed in place; the builder's counter tells the two apart.
TEST_F(PanelFolder, F5OpensTheSceneAgainWhenElementsWereAdded) {
    Write("Pause", kPause);
    Load();
    int builds = 0;
    e.scenes().Register("Menu", [&](engine::Engine&) {
        ++builds;
        Scene().Build("Pause");
    });
    ASSERT_TRUE(e.scenes().LoadNow("Menu"));
    std::string more = kPause;
    // 13 is the length of "children": [ with its quotes, so the new element goes in ahead of
    // Resume.
    more.replace(more.find("\"children\": ["), 13, "\"children\": [ { \"name\": \"Tip\" },");
    Write("Pause", more);
    e.Find<ScenePanels>()->ReloadFromFiles();
    // The scene opens again during the frames after the reload, not inside the call. Two builds
    // are expected in all: LoadNow and the reopening.
    for (int i = 0; i < 3; ++i) e.Frame(1.0 / 60.0);
    EXPECT_EQ(builds, 2);
    // Looked up again because the second build makes a new ScenePanels; one remembered from before
    // would belong to the old scene.
    EXPECT_NE(e.Find<ScenePanels>()->FindOptional("Tip"), nullptr);
}

// A list: pages that snap, each a stack of rows copied from the file's row template.
// Larger text: a box takes the room written for it at 150 % (half at 125 %) and follows the
// player's changes both ways, exactly as written at 100 %; side-by-side texts of one "even"
// group are drawn at one size, never under their normal size; "wrap": "larger" wraps only
// above 100 %.
TEST_F(PanelFolder, BoxesGrowWithTheTextAndEvenGroupsGrowAlike) {
    Write("Row", R"({ "canvas": "Canvas", "elements": [
    { "name": "Row", "at": [0, 100], "size": [600, 120],
      "larger": { "at": [0, 40], "size": [0, 60] },
      "children": [
        { "name": "Short", "anchor": [0, 0.5], "at": [150, 0], "size": [280, 100],
          "label": { "text": "Go", "fontSize": 40, "even": "pair" } },
        { "name": "Long", "anchor": [1, 0.5], "at": [-150, 0], "size": [280, 100],
          "label": { "text": "A much longer one", "fontSize": 40, "even": "pair" } },
        { "name": "Alone", "anchor": [0.5, 0], "size": [280, 60],
          "label": { "text": "A much longer one", "fontSize": 30, "wrap": "larger" } }
      ] } ] })");
    Load();
    ScenePanels& panels = Scene();
    panels.Build("Row");
    auto* row = panels.FindOptional("Row")->GetComponent<uikit::RectTransform>();
    auto* shortText = panels.FindOptional("Short")->GetComponent<uikit::Label>();
    auto* longText = panels.FindOptional("Long")->GetComponent<uikit::Label>();
    auto* alone = panels.FindOptional("Alone")->GetComponent<uikit::Label>();
    ASSERT_TRUE(row && shortText && longText && alone);
    struct Step {
        float scale;
        engine::Vec2 at, size;
        bool wraps;
    };
    // The "larger" part adds 40 to y and 60 to the height at 150 %: 100 becomes 140 and 120
    // becomes 180. At 125 % half of it applies, giving 120 and 150. Going down to 1 last shows
    // that nothing of the growth is left behind.
    for (const Step& step : {Step{1.5f, {0.f, 140.f}, {600.f, 180.f}, true},
                             Step{1.25f, {0.f, 120.f}, {600.f, 150.f}, true},
                             Step{1.f, {0.f, 100.f}, {600.f, 120.f}, false}}) {
        SCOPED_TRACE(step.scale);
        // The scale is shared by all texts and not held by this engine, hence the reset after the
        // loop; without it later tests in the same run would start with another scale.
        uikit::SetTextScale(step.scale);
        e.Frame(1.0 / 60.0);
        EXPECT_EQ(row->anchoredPosition, step.at);
        EXPECT_EQ(row->sizeDelta, step.size);
        EXPECT_EQ(alone->Wraps(), step.wraps);
        // The size this label would take by itself, before its group has a say.
        const float own = longText->OwnFittedFontSize();
        if (step.scale > 1.f) {
            // The long text gives back size; the short one, free to grow, stays beside it.
            EXPECT_LT(own, 40.f * step.scale);
            EXPECT_GT(shortText->OwnFittedFontSize(), own);
            // The group draws at the smallest own size but not under the normal 40: with an own
            // size of 45 the short text is drawn at 45, with 36 it stays at 40. The long one keeps
            // its own size in both cases, as checked after the branch.
            EXPECT_FLOAT_EQ(shortText->FittedFontSize(), std::max(own, 40.f));
        } else {
            EXPECT_FLOAT_EQ(shortText->FittedFontSize(), 40.f);
        }
        EXPECT_FLOAT_EQ(longText->FittedFontSize(), own);
    }
    uikit::SetTextScale(1.f);
}

TEST_F(PanelFolder, RowsAreCopiedFromTheTemplateAndStacked) {
    Write("Quests", R"({ "canvas": "Canvas", "elements": [
  { "name": "Pages", "size": [800, 1000], "scroll": { "spacing": 40 }, "children": [
    { "name": "Content", "fill": true, "children": [
      { "name": "Today", "size": [800, 1000], "stack": { "spacing": 20, "align": "start" },
        "children": [
          { "name": "Row", "size": [800, 150], "template": true,
            "children": [ { "name": "TMPtext", "size": [700, 100], "label": { "text": "" } } ] }
        ] } ] } ] } ] })");
    Load();
    ScenePanels& panels = Scene();
    panels.Build("Quests");
    ASSERT_NE(panels.Get<uikit::ScrollSnap>("Quests", "Pages"), nullptr);
    engine::SceneObject* row = panels.Find("Quests", "Row");
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->activeSelf()) << "the template stays hidden";
    std::vector<engine::SceneObject*> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(panels.AddRow("Quests", "Today/Row"));
    // Places the new rows at once, without a frame, so that the rectangles read below are up to
    // date.
    uikit::Layout::RunAll(e);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(rows[i], nullptr);
        EXPECT_TRUE(rows[i]->activeInHierarchy());
        EXPECT_NE(rows[i]->FindChild("TMPtext"), nullptr);
    }
    // Y grows upwards, so the first row has the larger value. The distance is 150 of row height
    // plus 20 of spacing, in screen units, which match the file's units at this screen size.
    const float y0 = rows[0]->GetComponent<uikit::RectTransform>()->screenRect().min.y;
    const float y1 = rows[1]->GetComponent<uikit::RectTransform>()->screenRect().min.y;
    EXPECT_FLOAT_EQ(y0 - y1, 170.f) << "one row and the spacing apart, top to bottom";
    EXPECT_EQ(panels.AddRow("Quests", "Pages"), nullptr) << "not a template";
    // The refused AddRow is the one problem; the look-ups and the three good rows before it must
    // not have added any.
    EXPECT_EQ(panels.problems().size(), 1u);
}

// ---- The layout check finds what it is for ------------------------------------------------

TEST_F(PanelFolder, TheLayoutCheckReportsOverhangsOverlapsAndTextsTooLong) {
    // Out and Badge have the same place and size, half their width beyond the anchor, but Badge is
    // marked "outside" and "overlap" and goes unreported. Left and Right are 80 apart and 200
    // wide, so they share a strip of 120. Shrinks may go from 40 down to 20 and fits that way,
    // whereas Long has no smaller size to fall back on.
    Write("Card", R"({ "canvas": "Canvas", "elements": [
  { "name": "Card", "size": [600, 400], "children": [
    { "name": "Out", "anchor": [1, 1], "at": [50, 0], "size": [100, 100] },
    { "name": "Badge", "anchor": [1, 1], "at": [50, 0], "size": [100, 100], "outside": true,
      "overlap": true },
    { "name": "Left", "at": [-40, -120], "size": [200, 100] },
    { "name": "Right", "at": [40, -120], "size": [200, 100] },
    { "name": "Long", "at": [0, 100], "size": [200, 60],
      "label": { "text": "a text far too long for its box" } },
    { "name": "Shrinks", "at": [0, 0], "size": [200, 60],
      "label": { "text": "just too long", "fontSize": 40, "minFontSize": 20 } }
  ] } ] })");
    Load();
    content::panels::LayoutCheck check;
    check.screen = {540.f, 960.f};
    const auto faults = content::panels::CheckLayout(*library, library->Panel("Card"), check);
    ASSERT_EQ(faults.size(), 3u) << ::testing::PrintToString(faults);
    EXPECT_NE(faults[0].find("Card.json:3: \"Out\" sticks out of its parent"), std::string::npos);
    EXPECT_NE(faults[1].find("Card.json:8: \"Long\" \"a text far too long"), std::string::npos)
        << faults[1];
    EXPECT_NE(faults[2].find("Card.json:7: \"Right\" overlaps \"Left\""), std::string::npos)
        << faults[2];
}

// One small panel a case, with a fixed-width font (every letter half its size wide, lines 1.2
// high), and the fault the check must report in it.
struct RuleCase {
    const char* name;
    // Goes between the brackets of the "elements" array as it is, so several elements need their
    // commas here.
    const char* elements;
    const char* fault;
};
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the parameter interface and not TestWithParam, because that class brings its own
// ::testing::Test base and PanelFolder already has one.
class LayoutRule : public PanelFolder, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(LayoutRule, FindsItsFault) {
    Write("Case",
          std::string(R"({ "canvas": "Canvas", "elements": [)") + GetParam().elements + "] }");
    Load();
    content::panels::LayoutCheck check;
    check.screen = {1080.f, 1920.f};
    // Replaces the real font so the expected numbers can be worked out by hand: 16 letters at size
    // 40 are 0.5 * 40 * 16 = 320 wide and 48 high.
    check.measure = [](const uikit::TextQuery& q) {
        return engine::Vec2{0.5f * q.fontSize * static_cast<float>(q.text.size()),
                            1.2f * q.fontSize};
    };
    const content::panels::LocaleTexts locales{
        {"en", {{"short", "Off"}, {"long", "Switched off for now"}}}};
    // The check is handed a pointer, so the table must live until CheckLayout has returned. Of the
    // cases, just OtherStateTooLong uses its keys.
    check.locales = &locales;
    const auto faults = content::panels::CheckLayout(*library, library->Panel("Case"), check);
    // A case must raise its own fault and no other, so its sizes have to satisfy all the remaining
    // rules.
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_NE(faults[0].find(GetParam().fault), std::string::npos) << faults[0];
}

// The numbers behind the cases: the nine letters of "a caption" are 180 wide around x = 50, so
// they begin at -40, off the screen. Row leaves 35 on each side at 530, just past the rim of 32,
// and 10 at 580, which is over it. The 27 letters take 540 of 600. Icon spans 250 to 310 and
// covers the last 50 of A, which ends at 300. The 20 letters of the long entry need 400 where 300
// are given.
INSTANTIATE_TEST_SUITE_P(
    Panels, LayoutRule,
    ::testing::Values(
        // 16 letters at 40 need 320: shrunk to 200 it would be 25, under three quarters of 40.
        RuleCase{"ShrinksPastReadable",
                 R"({ "name": "L", "size": [200, 60],
                      "label": { "text": "sixteen letters.", "fontSize": 40, "minFontSize": 10 } })",
                 "\"L\" \"sixteen letters.\" shrinks to 25 of its 40"},
        // Centred on a button at the screen's left edge, a caption marked to stick out of it.
        RuleCase{"CutByTheScreen",
                 R"({ "name": "B", "anchor": [0, 0.5], "pivot": [0, 0.5], "size": [100, 100],
                      "children": [ { "name": "C", "anchor": [0.5, 0], "at": [0, -40],
                        "size": [300, 50], "outside": true,
                        "label": { "text": "a caption", "fontSize": 40 } } ] })",
                 "\"C\" \"a caption\" is cut by the screen's edge"},
        // A row reaching the rim of its card (16 units of 300: 32 of a 600-unit card).
        RuleCase{"RowOnTheRim",
                 R"({ "name": "Card", "size": [600, 800], "image": "panel_tall",
                      "children": [ { "name": "Row", "size": [530, 100] } ] })",
                 "\"Row\" keeps no margin inside its card"},
        RuleCase{"RowOverTheRim",
                 R"({ "name": "Card", "size": [600, 800], "image": "panel_tall",
                      "children": [ { "name": "Row", "size": [580, 100] } ] })",
                 "\"Row\" hangs over the rim of its card"},
        // A text's box may be wide; its letters must stay the margin inside the card's face.
        RuleCase{"TextOnTheRim",
                 R"({ "name": "Card", "size": [600, 800], "image": "panel_tall",
                      "children": [ { "name": "T", "size": [600, 60],
                        "label": { "text": "twenty-seven letters long..", "fontSize": 40 } } ] })",
                 "\"T\" \"twenty-seven letters long..\" keeps no margin inside \"Card\""},
        // A strip's icon sticks out of its end, over the next strip.
        RuleCase{"IconOverTheNextStrip",
                 R"({ "name": "Bar", "size": [1000, 100], "children": [
                      { "name": "A", "anchor": [0, 0.5], "pivot": [0, 0.5], "size": [300, 100] },
                      { "name": "B", "anchor": [0, 0.5], "pivot": [0, 0.5], "at": [310, 0],
                        "size": [300, 100], "children": [
                          { "name": "Icon", "anchor": [0, 0.5], "at": [-30, 0], "size": [60, 60],
                            "outside": true, "overlap": true } ] } ] })",
                 "\"Icon\" of \"B\" overlaps \"A\""},
        // The file shows "Off"; the code switches the label to the long entry.
        RuleCase{"OtherStateTooLong",
                 R"({ "name": "S", "size": [300, 60],
                      "label": { "key": "short", "fontSize": 40, "alsoShows": ["long"] } })",
                 "\"S\" \"Switched off for now\" (en) needs 400 x 48, has 300 x 60"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The quest rows ---------------------------------------------------------------------

// The code finds every part of the quest row it fills, in both panels that list quests.
TEST(QuestRow, TheCodeFindsEveryPartOfTheRow) {
    engine::Engine e;
    e.SetScreenSize(1080, 1920);
    ScenePanels& panels = e.CreateObject("Screens").AddComponent<ScenePanels>();
    panels.UseLibrary(PanelLibrary::Game());
    for (const auto& [stem, path] : {std::pair{"QuestMenu", "Card/Rows/Row"},
                                     {"EndGame", "Card/Quests/QuestsContainer/QuestsList/Row"}}) {
        // The first turn builds the wrapper ahead of both panels; the second finds it and does not
        // build it twice.
        if (!panels.Find("PopupWrapper", "PopupWrapper")) panels.Build("PopupWrapper");
        panels.Build(stem);
        // Starts after the builds, so it holds what looking up and attaching the row have to say,
        // not messages from building.
        engine::LogCapture log;
        shop::QuestMenuItem* row = content::screens::AttachQuestRow(panels.Find(stem, path));
        ASSERT_NE(row, nullptr) << stem;
        EXPECT_FALSE(log.Contains("quest row")) << stem << ": " << log.text();
        // Get gives null for a handle that points at nothing, so one unfilled part fails the whole
        // condition for that panel.
        EXPECT_TRUE(row->TMPreward.Get() && row->TMPprogress.Get() && row->slider.Get() &&
                    row->icon.Get() && row->localizedDescription.Get() && row->reward.Get() &&
                    row->success.Get() && row->getRewardButton.Get())
            << stem;
    }
}

// ---- The contrast of a drawn text ---------------------------------------------------------

// A text drawn over a background, as the four drawings the check makes of it: `cover` says how
// much of each pixel the glyphs cover (0..255), `back` what is behind each pixel.
struct Drawings {
    // The same pixels four times: with the text in its colour, without it, and with the text in
    // black and in white. The last two differ by exactly the cover value in each channel, which
    // lets a glyph pixel be told apart whatever the text's colour and background are.
    render::Image shown, behind, black, white;
    // Both lists need the same length: the width comes from `cover`, and `back` is indexed up to
    // it.
    Drawings(const std::vector<int>& cover, const std::vector<std::uint32_t>& back,
             std::uint32_t text) {
        const int n = static_cast<int>(cover.size());
        for (render::Image* i : {&shown, &behind, &black, &white}) i->Resize(n, 1);
        for (int x = 0; x < n; ++x) {
            const auto at = static_cast<std::size_t>(x) * 4;
            for (int c = 0; c < 3; ++c) {
                // Colours are packed as 0xRRGGBB, so channel 0 is shifted by 16 and is red,
                // channel 2 by 0 and is blue.
                const int b =
                    static_cast<int>((back[static_cast<std::size_t>(x)] >> (16 - 8 * c)) & 0xff);
                const int t = static_cast<int>((text >> (16 - 8 * c)) & 0xff);
                const int a = cover[static_cast<std::size_t>(x)];
                const auto mix = [&](int over) {
                    // Blends by cover and rounds with the 127. White at cover 120 over a channel
                    // of 63 gives (30600 + 8505 + 127) / 255 = 153, and black gives 33: the
                    // difference is the cover again.
                    return static_cast<std::uint8_t>((over * a + b * (255 - a) + 127) / 255);
                };
                behind.rgba[at + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(b);
                shown.rgba[at + static_cast<std::size_t>(c)] = mix(t);
                black.rgba[at + static_cast<std::size_t>(c)] = mix(0);
                white.rgba[at + static_cast<std::size_t>(c)] = mix(255);
            }
            for (render::Image* i : {&shown, &behind, &black, &white}) i->rgba[at + 3] = 255;
        }
    }
    content::panels::TextContrast Measure() const {
        return content::panels::MeasureTextContrast(shown, behind, black, white,
                                                    {0, 0, shown.width, 1});
    }
};

constexpr std::uint32_t kInk = 0x3d2b1f, kCream = 0xfff3e0, kGold = 0xffd23f, kWhite = 0xffffff;

struct ContrastCase {
    const char* name;
    std::vector<int> cover;
    std::vector<std::uint32_t> back;
    std::uint32_t text;
    float least, most;  // the ratio measured lies between
    // How many pixels count as text. In SoftEdgesLeftOut that is the three with 255; even the one
    // with 180 is taken for an edge.
    int glyphPixels;
};
void PrintTo(const ContrastCase& c, std::ostream* os) {
    *os << c.name;
}

class TextContrast : public ::testing::TestWithParam<ContrastCase> {};

TEST_P(TextContrast, IsMeasuredOnTheGlyphsAgainstWhatIsBehindThem) {
    const ContrastCase& c = GetParam();
    const content::panels::TextContrast m = Drawings(c.cover, c.back, c.text).Measure();
    EXPECT_EQ(m.glyphPixels, c.glyphPixels);
    EXPECT_GE(m.ratio, c.least);
    EXPECT_LE(m.ratio, c.most);
}

// Ten pixels of background, to match the ten cover values of the cases that use it.
const std::vector<std::uint32_t> kTen(10, kGold);

// The two cases over mixed backgrounds pin down how pixels are combined. One bad pixel in ten
// leaves about 12, so the ratio is not the minimum, and an average would already drop to about 11.
// Five in ten give 1, where an average would still be above 6. With no glyph pixel at all the
// ratio is 1, the lowest there is.
INSTANTIATE_TEST_SUITE_P(
    Drawn, TextContrast,
    ::testing::Values(
        // White numbers on a yellow bar: about 1.3.
        ContrastCase{
            "WhiteOnGold", {0, 255, 255, 255, 0, 0, 255, 255, 0, 0}, kTen, kWhite, 1.2f, 1.5f, 5},
        ContrastCase{
            "InkOnGold", {0, 255, 255, 255, 0, 0, 255, 255, 0, 0}, kTen, kInk, 9.f, 9.6f, 5},
        // The soft edges of the letters are not what the text is read by.
        ContrastCase{"SoftEdgesLeftOut",
                     {40, 120, 255, 255, 120, 40, 180, 255, 90, 10},
                     kTen,
                     kInk,
                     9.f,
                     9.6f,
                     3},
        // One glyph pixel in ten over the text's own colour does not fail the text...
        ContrastCase{"AFewPixelsOverTheSameColour",
                     std::vector<int>(10, 255),
                     {kInk, kCream, kCream, kCream, kCream, kCream, kCream, kCream, kCream, kCream},
                     kInk,
                     12.f,
                     12.5f,
                     10},
        // ...half of it lost there does.
        ContrastCase{"HalfOverTheSameColour",
                     std::vector<int>(10, 255),
                     {kInk, kCream, kInk, kCream, kInk, kCream, kInk, kCream, kInk, kCream},
                     kInk,
                     1.f,
                     1.01f,
                     10},
        // Drawn over by something else: black and white text look the same.
        ContrastCase{"HiddenUnderAnotherPicture", std::vector<int>(10, 0), kTen, kInk, 1.f, 1.f,
                     0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContrastRatio, RunsFromOneToTwentyOne) {
    // The ratio is (lighter + 0.05) / (darker + 0.05), here 1.05 / 0.05 = 21, and swapping the
    // colours must not change it.
    EXPECT_FLOAT_EQ(content::panels::ContrastRatio(0x000000, 0xffffff), 21.f);
    EXPECT_FLOAT_EQ(content::panels::ContrastRatio(0xffffff, 0x000000), 21.f);
    EXPECT_FLOAT_EQ(content::panels::ContrastRatio(kGold, kGold), 1.f);
    // The usual threshold sits between these two greys on white.
    EXPECT_GT(content::panels::ContrastRatio(0x767676, kWhite), 4.5f);
    // One step of grey crosses the threshold: 0x767676 gives about 4.54 and 0x777777 about 4.48,
    // so a small slip in the luminance formula shows up here.
    EXPECT_LT(content::panels::ContrastRatio(0x777777, kWhite), 4.5f);
}

}  // namespace
