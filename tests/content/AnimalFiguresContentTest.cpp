/*
 * Checks the shipped animal content against the goal chain: each goal's skin is followed to its
 * figure, its drawings on disk, its motions and its intro dialog. A second test covers the
 * fallback for a skin that has no figure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "content/Animals.h"
#include "content/Goals.h"
#include "content/screens/Dialog.h"
#include "host/engine/Log.h"
#include "ui/DialogPack.h"

namespace {

// The content folder is a string literal supplied by the build, so it joins the suffix at compile
// time.
const std::string kAnimalArt = LEAFHOP_CONTENT_DIR "/art/";

// Every goal's animal has its figure with the motions the rescue plays, drawings that exist,
// and its own thanks.
TEST(AnimalFigures, EveryGoalsAnimalHasItsLookItsSixMotionsAndItsGreeting) {
    // Opened before anything is loaded, so the last check also sees messages written along the
    // way.
    engine::LogCapture log;
    const auto packs = ui::LoadDialogPacks(content::screens::DialogPacksDir());
    std::map<std::string, size_t> lines;
    for (const auto& pack : packs) lines[pack->name] = pack->dialogs.size();
    // With an empty chain the loop would check nothing and the test would pass.
    ASSERT_FALSE(content::GoalChain().empty());
    for (const progress::Goal& goal : content::GoalChain()) {
        SCOPED_TRACE(goal.skin);
        EXPECT_TRUE(content::IsAnimalSkin(goal.skin));
        const auto figure = content::AnimalFigure(goal.skin);
        ASSERT_NE(figure, nullptr);
        // Looked up by the goal's own skin, so a figure that came back without that look is caught
        // here before its parts are read.
        const auto* look = figure->FindSkin(goal.skin);
        ASSERT_NE(look, nullptr);
        for (const auto& part : look->attachments)
            EXPECT_TRUE(std::filesystem::exists(kAnimalArt + part.sprite + ".svg")) << part.sprite;
        for (const char* motion :
             {"idle", "ressurection", "moveLeft", "moveRight", "moveUp", "moveDown"}) {
            const auto* a = figure->FindAnimation(motion);
            ASSERT_NE(a, nullptr) << motion;
            EXPECT_GT(a->clip.duration(), 0.f) << motion;
        }
        // A missing pack makes operator[] insert 0, which fails the check instead of crashing.
        EXPECT_GE(lines["intro_" + goal.skin], 2u);
    }
    EXPECT_FALSE(log.Contains("no animal figure")) << log.text();
}

TEST(AnimalFigures, AnUnknownAnimalIsNamedInTheLogAndShownAsTheFox) {
    engine::LogCapture log;
    EXPECT_EQ(content::KnownAnimal("unicorn"), "fox");
    EXPECT_TRUE(log.Contains("no animal figure \"unicorn\"")) << log.text();
    // The fallback also applies when the figure is asked for directly, and it must be able to play
    // the rescue motion.
    const auto figure = content::AnimalFigure("unicorn");
    ASSERT_NE(figure, nullptr);
    EXPECT_NE(figure->FindSkin("fox"), nullptr);
    EXPECT_NE(figure->FindAnimation("ressurection"), nullptr);
}

}  // namespace
