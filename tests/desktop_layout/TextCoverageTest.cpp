/*
 * Runs the game's scenes without a window and checks that their localised texts exist in every
 * locale and fit their labels, measured with the real font. The fixture swaps process-wide
 * settings for test ones and puts them back afterwards. CheckScene walks the bindings of the
 * loaded scene and hands texts not yet measured to Fits, which sizes them with Label's own
 * functions. The tests differ in how they get at the texts: opening panels, forcing entries onto a
 * label, or passing texts straight to Fits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/GameScenes.h"
#include "content/PanelCheck.h"
#include "content/Templates.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/HeadlessAudio.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/CloudStore.h"
#include "host/platform/Reachability.h"
#include "host/render/SpriteLibrary.h"
#include "host/storage/DataFolder.h"
#include "host/text/Localization.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"
#include "progress/QuestManager.h"
#include "run/DeathMoment.h"
#include "shop/QuestsMenu.h"
#include "spawn/DeathDealer.h"
#include "tests/desktop_layout/RealFont.h"
#include "tests/storage/TempFolder.h"
#include "ui/ControlsManager.h"
#include "ui/EndGameScreen.h"
#include "ui/SettingsManager.h"
#include "ui/WidgetManager.h"

namespace {

constexpr double kCoverageFrame = 1.0 / 60.0;

// Every text the running screens show, the ones their code switches to included: the entry is
// in all five languages and, with the real font at the reference size, fits its label without
// shrinking past a readable size, at each of the player's text sizes.
class TextCoverage : public ::testing::TestWithParam<float> {
  protected:
    void SetUp() override {
        uikit::SetTextScale(GetParam());
        ASSERT_TRUE(font.ready()) << "no font to measure with";
        // The measurer calls into font, a member of this fixture, so TearDown has to take it out
        // again before the font is destroyed.
        previousMeasure = uikit::SetTextMeasurer(font.At({1080, 1920}));
        previousData = storage::SetDataFolderOverride(folder.path() / "data");
        platform::SetNetworkReachableOverride(true);
        audio::InstallSystem(
            std::make_unique<audio::AudioSystem>(std::make_shared<audio::HeadlessAudio>()));
        render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
        locales = content::panels::ReadLocaleTexts(LEAFHOP_CONTENT_DIR "/locales");
        e.SetScreenSize(1080, 1920);
        content::RegisterGameScenes(e);
    }
    // These settings outlive the fixture, so one left in place would reach the next test.
    void TearDown() override {
        uikit::SetTextScale(1.f);
        uikit::SetTextMeasurer(previousMeasure);
        audio::InstallSystem(nullptr);
        platform::SetNetworkReachableOverride(std::nullopt);
        storage::SetDataFolderOverride(previousData);
    }
    // Steps of a fixed length keep runs alike whatever the machine's speed. The 40 frames the
    // tests give an opened panel are two thirds of a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(kCoverageFrame);
    }

    // Every binding of the scene, shown or not, in every language.
    void CheckScene(const std::string& scene) {
        std::vector<text::LocalizationBinding*> bindings;
        e.FindAll(bindings, true);
        for (const text::LocalizationBinding* b : bindings) {
            // The locale texts are looked up by entry name alone, so bindings to other tables are
            // left out.
            if (b->table() != "Translates" || b->entry().empty()) continue;
            // A binding may name its label; otherwise the one on its own object counts. The box is
            // that of the binding's object in both cases.
            const uikit::Label* label =
                b->label.Get() ? b->label.Get() : b->object().GetComponent<uikit::Label>();
            const auto* rect = b->object().GetComponent<uikit::RectTransform>();
            for (const auto& [code, texts] : locales) {
                auto it = texts.find(b->entry());
                if (it == texts.end()) {
                    ADD_FAILURE() << scene << ": \"" << b->entry() << "\" missing in " << code;
                    continue;
                }
                // This comes after the lookup on purpose: a hidden text must still exist in each
                // language, but it is measured only if some call finds its object active.
                if (label == nullptr || rect == nullptr || !b->object().activeInHierarchy())
                    continue;
                const std::string shown = text::Localization::Format(it->second, b->arguments());
                // For example en/new_record/TMPbestScore. Scene and arguments are not part of it,
                // so the same entry on an object of the same name is measured once per language,
                // with the arguments it had first. The entry-switching test below builds the same
                // form to look its texts up.
                const std::string id = code + "/" + b->entry() + "/" + b->object().name;
                if (!measured.insert(id).second) continue;
                EXPECT_TRUE(Fits(*label, rect->size(), shown))
                    << scene << ": \"" << shown << "\" (" << code << ", " << b->entry()
                    << ") does not fit " << rect->size().x << " x " << rect->size().y;
            }
        }
    }
    // Says whether one text fits a box given in canvas units, with one unit of slack. Enlarged
    // text and normal text take separate paths, since they shrink by different rules.
    bool Fits(const uikit::Label& label, engine::Vec2 box, const std::string& shown) {
        // A wrap width of 0 asks for the text on a single line.
        auto measureAt = [&](float size, float wrapWidth) {
            return uikit::MeasureText({shown, label.font, size, wrapWidth});
        };
        if (GetParam() > 1.f) {
            // Larger text gives back what its box lacks, down to what it may be normally.
            const float floor = label.minFontSize > 0.f && label.minFontSize < label.fontSize
                                    ? label.minFontSize
                                    : label.fontSize;
            // Wrapping labels are tried at the box's width, others on one line, and the whole box
            // is passed, so height counts as well as width.
            const float size = uikit::Label::FitLarger(
                label.ScaledFontSize(), floor, box, label.wrap,
                [&](float s) { return measureAt(s, label.wrap ? box.x : 0.f); });
            const engine::Vec2 need = measureAt(size, label.wrap ? box.x : 0.f);
            // The least size is a share of the label's normal size, not of the enlarged one; the
            // 0.01 absorbs float rounding.
            const bool readable = size >= content::panels::kLeastShrink * label.fontSize - 0.01f;
            // A fifth of the font size is taken off the height first: at size 50, a measured
            // height of 110 counts as 100 and still fits a box 99 high.
            return readable && need.x <= box.x + 1.f && need.y - 0.2f * size <= box.y + 1.f;
        }
        // A wrapping label is not shrunk at normal size. Its width is given to the measurer as the
        // limit, which leaves the height to compare.
        if (label.wrap) return measureAt(label.fontSize, box.x).y <= box.y + 1.f;
        // Shrinking goes by width alone, so the height is compared afterwards. A label without a
        // minimum size keeps its font size and has to fit as it is.
        const float size =
            label.minFontSize > 0.f
                ? uikit::Label::ShrinkToFit(label.fontSize, label.minFontSize, box.x,
                                            [&](float s) { return measureAt(s, 0.f).x; })
                : label.fontSize;
        const engine::Vec2 need = measureAt(size, 0.f);
        // Shrunk to a quarter less at most: below that a longer language is hard to read.
        const bool readable = size >= content::panels::kLeastShrink * label.fontSize - 0.01f;
        return readable && need.x <= box.x + 1.f && need.y <= box.y + 1.f;
    }

    // Members are destroyed in reverse order, so the engine declared further down goes before the
    // font and the scratch folder.
    layouttest::RealFont font;
    uikit::TextMeasurer previousMeasure;
    testing_support::TempFolder folder;
    std::optional<std::filesystem::path> previousData;
    content::panels::LocaleTexts locales;
    engine::Engine e;
    // The ids of texts already measured. googletest makes a new fixture for each test, so it
    // starts empty every time.
    std::set<std::string> measured;
    engine::LogCapture quiet;
};

TEST_P(TextCoverage, EveryTextOfEveryScreenIsInEveryLanguageAndFits) {
    ASSERT_EQ(locales.size(), 5u);
    for (const char* scene : {"Loading", "MainMenu", "Game"}) {
        ASSERT_TRUE(e.scenes().LoadNow(scene)) << scene;
        Frames(3);
        CheckScene(scene);
        auto* widgets = e.Find<ui::WidgetManager>();
        ASSERT_NE(widgets, nullptr);
        widgets->SetSettings(true);
        Frames(40);
        CheckScene(scene);
        // The settings' other halves: what each switch says once flipped.
        if (auto* settings = e.Find<ui::SettingsManager>()) {
            settings->ToggleAudio();
            settings->ToggleAds();
            settings->ToggleFullscreen();
            Frames(2);
            CheckScene(scene);
            // A second flip of each switch, so that the controls page and the next scene start
            // from the first state.
            settings->ToggleAudio();
            settings->ToggleAds();
            settings->ToggleFullscreen();
        }
        // The controls page with the longest names a key and a button have, and a row waiting.
        engine::Bindings longest;
        longest.keys[static_cast<size_t>(engine::Action::Right)] = engine::Key::Backspace;
        e.input().SetBindings(longest);
        widgets->SetControls(true);
        Frames(40);
        if (auto* controls = e.Find<ui::ControlsManager>()) controls->Choose(4);
        Frames(2);
        CheckScene(scene);
        // The engine and its input live on through all three scenes, so the capture and the long
        // names are undone before the next one loads.
        e.input().StopCapture();
        e.input().SetBindings({});
    }
    // CheckScene passes over inactive labels without a word, so a run that measured nothing would
    // otherwise succeed. Languages count separately: one text adds up to five.
    EXPECT_GT(measured.size(), 40u) << "the check measured the screens' texts";
}

// Texts the code switches a label to: each must fit the label as well as the one it replaces.
TEST_P(TextCoverage, TheTextsTheCodeSwitchesToFitTheirLabels) {
    using ui::WidgetManager;
    // The pointer to member lets the table name a panel before any WidgetManager exists. The path
    // holds child names from that panel down to the object with the binding, and entries are the
    // texts to force onto it.
    struct Switch {
        const char* scene;
        WidgetManager::Panel WidgetManager::*panel;
        std::function<void(WidgetManager&)> open;
        std::vector<const char*> path;
        std::vector<const char*> entries;
    };
    const Switch switches[] = {
        {"MainMenu",
         &WidgetManager::BuyEnergy,
         [](WidgetManager& w) { w.SetBuyEnergy(true); },
         {"Card", "EnergyBar", "TMP"},
         {"energy_endless"}},
        {"MainMenu",
         &WidgetManager::DaysInRow,
         [](WidgetManager& w) { w.SetDaysInRow(true); },
         {"Card", "Body"},
         {"days_body", "days_body_start"}},
        {"Game",
         &WidgetManager::EndGame,
         [](WidgetManager& w) { w.ToggleEndGame(); },
         {"Card", "TMPbestScore"},
         {"new_record_first", "new_record", "best_score"}},
    };
    for (const Switch& sw : switches) {
        ASSERT_TRUE(e.scenes().LoadNow(sw.scene)) << sw.scene;
        Frames(3);
        // Found anew after each load, so that the panel comes from the scene just loaded.
        auto* widgets = e.Find<WidgetManager>();
        ASSERT_NE(widgets, nullptr);
        engine::SceneObject* o = (widgets->*sw.panel).Get();
        ASSERT_NE(o, nullptr) << sw.path.back();
        sw.open(*widgets);
        Frames(40);
        // One child per name: the first case goes from the panel to Card, then EnergyBar, then
        // TMP.
        for (const char* name : sw.path) {
            o = o->FindChild(name);
            ASSERT_NE(o, nullptr) << name;
        }
        auto* binding = o->GetComponent<text::LocalizationBinding>();
        ASSERT_NE(binding, nullptr) << sw.path.back();
        // Gives a text with a placeholder three digits to show when the game has set no arguments
        // of its own.
        if (binding->arguments().empty()) binding->SetArguments({"123"});
        for (const char* entry : sw.entries) {
            binding->SetEntry("Translates", entry);
            Frames(1);
            CheckScene(sw.scene);
            // A label that is still hidden would be skipped silently, so its id is looked for.
            // English is enough here: whether the object is active is the same for all languages,
            // and a missing entry is reported by CheckScene.
            EXPECT_TRUE(measured.count(std::string("en/") + entry + "/" + binding->object().name))
                << entry << " was measured";
        }
    }
}

// The end-of-run line that names what killed: every kind of deadly thing the game places has
// its own text in every language, and each of those texts fits the line.
TEST_P(TextCoverage, EveryKillerIsNamedInEveryLanguageAndFitsTheEndOfRunLine) {
    ASSERT_EQ(locales.size(), 5u);
    ASSERT_TRUE(e.scenes().LoadNow("Game"));
    Frames(3);
    const content::Templates& templates = content::TemplatesFor(e);
    int kinds = 0;
    for (const std::string& name : templates.Names()) {
        const engine::SceneObject* t = templates.Find(name);
        // What makes a template deadly is the DeathDealer found in it, not its name, so a new one
        // is picked up without touching this test.
        if (!t || !t->GetComponentInChildren<spawn::DeathDealer>(true)) continue;
        ++kinds;
        const std::string entry = run::KillerEntryFor(name);
        for (const auto& [code, texts] : locales)
            EXPECT_TRUE(texts.count(entry)) << name << ": \"" << entry << "\" missing in " << code;
    }
    // A lower bound, so that a search finding no deadly templates cannot pass.
    EXPECT_GE(kinds, 11) << "every deadly kind was looked at";

    auto* widgets = e.Find<ui::WidgetManager>();
    ASSERT_NE(widgets, nullptr);
    // The panel is never opened here. Label and box are read from its objects and go straight to
    // Fits, past CheckScene's rule that only active objects are measured.
    auto* screen = widgets->EndGame->GetComponent<ui::EndGameScreen>();
    ASSERT_NE(screen, nullptr);
    const text::LocalizationBinding* line = screen->killerLine.Get();
    ASSERT_NE(line, nullptr);
    const auto* label = line->object().GetComponent<uikit::Label>();
    const auto* rect = line->object().GetComponent<uikit::RectTransform>();
    ASSERT_TRUE(label && rect);
    int measuredLines = 0;
    for (const auto& [code, texts] : locales)
        for (const auto& [key, shown] : texts) {
            // With position 0, rfind tests for a prefix. Going by key and not by template also
            // measures lines that no template asks for.
            if (key.rfind("caught_by_", 0) != 0) continue;
            ++measuredLines;
            EXPECT_TRUE(Fits(*label, rect->size(), shown))
                << "\"" << shown << "\" (" << code << ", " << key << ") does not fit "
                << rect->size().x << " x " << rect->size().y;
        }
    // At least 60 in all: twelve entries in each of five languages.
    EXPECT_GE(measuredLines, 5 * 12);
}

// A quest's text reads differently for each count: every quest of the catalogue, with its own
// goal, fits the row of the quest list in every language.
TEST_P(TextCoverage, EveryQuestOfTheCatalogueFitsItsRow) {
    ASSERT_TRUE(e.scenes().LoadNow("MainMenu"));
    Frames(3);
    auto* widgets = e.Find<ui::WidgetManager>();
    ASSERT_NE(widgets, nullptr);
    widgets->SetQuestMenu(true);
    Frames(40);
    const auto* menu = widgets->QuestMenu->GetComponent<shop::QuestsMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->rows().empty());
    // The first row's label and box serve for measuring all the quests.
    engine::SceneObject* row = menu->rows()[0].Get();
    ASSERT_NE(row, nullptr);
    const auto* description = row->FindChild("TMPdescription");
    ASSERT_NE(description, nullptr);
    const auto* label = description->GetComponent<uikit::Label>();
    const auto* rect = description->GetComponent<uikit::RectTransform>();
    ASSERT_TRUE(label && rect);
    auto* texts = e.Find<text::Localization>();
    const auto* quests = e.Find<progress::QuestManager>();
    ASSERT_TRUE(texts && quests);
    ASSERT_FALSE(quests->quests.empty());
    ASSERT_EQ(texts->availableLocales().size(), 5u);
    for (const auto& locale : texts->availableLocales()) {
        // Has to come before Get, which is asked for no language and answers in the selected one.
        ASSERT_TRUE(texts->SelectLocale(locale.code));
        for (const progress::QuestDetails& quest : quests->quests) {
            // Taken from the running Localization, not from the locale files as elsewhere, because
            // the wording depends on the goal passed in.
            const std::string shown =
                texts->Get("Translates", quest.description, {std::to_string(quest.goal)});
            EXPECT_TRUE(Fits(*label, rect->size(), shown))
                << "\"" << shown << "\" (" << locale.code << ", " << quest.description
                << ") does not fit " << rect->size().x << " x " << rect->size().y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TextSizes, TextCoverage, ::testing::Values(1.f, 1.25f, 1.5f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             // Gives text100, text125 and text150. googletest allows only letters,
                             // digits and underscores in these names, so 1.25 could not be used
                             // with its dot.
                             return "text" + std::to_string(std::lround(info.param * 100));
                         });

}  // namespace
