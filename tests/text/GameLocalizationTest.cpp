/*
 * Checks that scenes share a single Localization: whichever scene asks first creates it, it
 * survives the change of scene, and later requests return the same object with its chosen locale.
 */
#include <gtest/gtest.h>

#include "content/GameLocalization.h"
#include "host/engine/Engine.h"
#include "host/text/Localization.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(GameLocalization, OneLocalizationOfTheGamesLocalesLivesAcrossScenes) {
    engine::Engine e;
    // Counts scene builds, proving that the second scene really ran its own EnsureLocalization.
    int built = 0;
    for (const char* name : {"Menu", "Game"}) {
        e.scenes().Register(name, [&built](engine::Engine& engine) {
            ++built;
            content::EnsureLocalization(engine);  // every scene asks; one answers
        });
    }
    ASSERT_TRUE(e.scenes().LoadNow("Menu"));
    text::Localization& first = content::EnsureLocalization(e);
    EXPECT_TRUE(first.object().keptAcrossScenes());
    e.Frame(kFrame);
    ASSERT_TRUE(first.isReady());
    EXPECT_GE(first.availableLocales().size(), 5u);
    EXPECT_EQ(first.Get("Translates", "play"), "Play");

    // A choice other than the initial one, so a rebuilt object would show up by its locale.
    ASSERT_TRUE(first.SelectLocale("de"));
    e.scenes().LoadInBackground("Game");
    // The background load is finished by frames, not by the call itself.
    for (int i = 0; i < 3; ++i) e.Frame(kFrame);
    ASSERT_EQ(built, 2);
    EXPECT_EQ(e.scenes().activeName(), "Game");
    text::Localization& again = content::EnsureLocalization(e);
    EXPECT_EQ(&again, &first);  // the same one, with its choice of locale
    EXPECT_EQ(again.selectedLocale()->code, "de");
    std::vector<text::Localization*> all;
    e.FindAll(all, true);
    EXPECT_EQ(all.size(), 1u);
}

}  // namespace
