#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include "content/PanelCheck.h"
#include "host/render/DrawList.h"
#include "tests/desktop_layout/RealFont.h"

namespace {

using content::panels::PanelLibrary;
using layouttest::RealFont;
using layouttest::WindowSize;

class PanelLayout : public ::testing::TestWithParam<WindowSize> {};

// Every panel file of the game at the phone sizes and on a landscape desktop window: nothing
// outside its card, no unmarked overlap, every text in every locale inside its box.
TEST_P(PanelLayout, EveryPanelFileHoldsTogether) {
    RealFont font;
    ASSERT_TRUE(font.ready()) << "no font to measure with";
    const PanelLibrary& library = PanelLibrary::Game();
    ASSERT_FALSE(library.Panels().empty());
    const content::panels::LocaleTexts locales =
        content::panels::ReadLocaleTexts(LEAFHOP_CONTENT_DIR "/locales");
    ASSERT_EQ(locales.size(), 5u);
    content::panels::LayoutCheck check;
    check.screen = {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    check.measure = font.At(GetParam());
    check.locales = &locales;
    for (const content::panels::PanelFile& file : library.Panels()) {
        for (const std::string& fault : content::panels::CheckLayout(library, file, check))
            ADD_FAILURE() << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, PanelLayout, layouttest::CheckedWindowSizes(),
                         layouttest::WindowSizeName);

}  // namespace
