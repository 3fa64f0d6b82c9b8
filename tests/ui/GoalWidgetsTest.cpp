#include <gtest/gtest.h>

#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"
#include "host/uikit/ScrollSnap.h"
#include "host/uikit/TextMeasure.h"
#include "tests/uikit/UiFixture.h"
#include "ui/AnimalsList.h"
#include "ui/SizeFitter.h"
#include "ui/TextContainerFitter.h"

namespace {

// Ten units a letter, one line as high as the font: sizes the test can work out.
class FittedBox : public ::testing::Test {
  protected:
    void SetUp() override {
        // The measurer is shared by the whole process, so the old one is kept and put back in
        // TearDown. With this rule "hello world" at font size 40 measures 110 x 40.
        previous = uikit::SetTextMeasurer([](const uikit::TextQuery& q) {
            return engine::Vec2{static_cast<float>(q.text.size()) * 10.f, q.fontSize};
        });
    }
    void TearDown() override { uikit::SetTextMeasurer(std::move(previous)); }

    // A hidden box of 100 x 30 holding a label, its fitter set as given; shown by the test.
    ui::TextContainerFitter& Box(bool width, bool height) {
        // A test may call this twice; box and label then point to the newer box, and the earlier
        // one stays in the scene.
        box = &ui.Box("Box", ui.root, 0, 0, 100, 30);
        // Hidden until the width and height flags are set, because the fitter acts on them as soon
        // as the box is shown.
        box->SetActive(false);
        label = &ui.Box("Text", *box, 0, 0, 100, 30).AddComponent<uikit::Label>("hello world");
        label->fontSize = 40.f;
        auto& fitter = box->AddComponent<ui::TextContainerFitter>();
        fitter.width = width;
        fitter.height = height;
        return fitter;
    }
    engine::Vec2 Size() const { return box->GetComponent<uikit::RectTransform>()->size(); }

    uikit::TextMeasurer previous;
    uitest::UiScene ui;
    engine::SceneObject* box = nullptr;
    uikit::Label* label = nullptr;
};

TEST_F(FittedBox, WithBothSizesItFitsTheWidthWhenShownThenFollowsBothEveryFrame) {
    Box(true, true);
    box->SetActive(true);
    EXPECT_FLOAT_EQ(Size().x, 110.f);
    EXPECT_FLOAT_EQ(Size().y, 30.f);  // only the width when enabled
    ui.Frames(1);
    EXPECT_FLOAT_EQ(Size().x, 110.f);
    EXPECT_FLOAT_EQ(Size().y, 40.f);

    // Two letters give 20 and the new font size gives 60, so the box has to shrink one way and
    // grow the other in the same frame.
    label->SetText("hi");
    label->fontSize = 60.f;
    ui.Frames(1);
    EXPECT_FLOAT_EQ(Size().x, 20.f);
    EXPECT_FLOAT_EQ(Size().y, 60.f);
}

TEST_F(FittedBox, WithOneSizeTheOtherStaysAsTheContentSetIt) {
    Box(false, true);
    box->SetActive(true);
    // With the height alone switched on, it is fitted on showing, before any frame has run.
    EXPECT_FLOAT_EQ(Size().y, 40.f);
    label->SetText("a much longer text");
    ui.Frames(2);
    // The new text has 18 letters and would need 180, but the width is not fitted and stays 100.
    EXPECT_FLOAT_EQ(Size().x, 100.f);

    Box(true, false);
    box->SetActive(true);
    label->fontSize = 80.f;
    ui.Frames(2);
    // The larger font changes the measured height to 80, which is ignored here; the width still
    // comes from 11 letters.
    EXPECT_FLOAT_EQ(Size().x, 110.f);
    EXPECT_FLOAT_EQ(Size().y, 30.f);
    // Shown again, it fits again.
    label->SetText("hello");
    // No frame runs after this, so the 50 for five letters can come only from showing the box
    // again.
    box->SetActive(false);
    box->SetActive(true);
    EXPECT_FLOAT_EQ(Size().x, 50.f);
}

TEST(FittedBoxWithoutText, StaysAsItIs) {
    uitest::UiScene ui;
    engine::SceneObject& box = ui.Box("Box", ui.root, 0, 0, 100, 30);
    auto& fitter = box.AddComponent<ui::TextContainerFitter>();
    // Both fits are on but there is no label to measure, so the box must keep its 100 x 30 instead
    // of collapsing.
    fitter.width = fitter.height = true;
    ui.Frames(2);
    EXPECT_FLOAT_EQ(box.GetComponent<uikit::RectTransform>()->size().x, 100.f);
    EXPECT_FLOAT_EQ(box.GetComponent<uikit::RectTransform>()->size().y, 30.f);
}

TEST(SizeFitter, KeepsItsBoxTheSizeOfTheChild) {
    uitest::UiScene ui;
    engine::SceneObject& box = ui.Box("Box", ui.root, 0, 0, 10, 10);
    engine::SceneObject& child = ui.Box("Child", box, 0, 0, 200, 80);
    box.AddComponent<ui::SizeFitter>().childTransform = child.GetComponent<uikit::RectTransform>();
    ui.Frames(1);
    EXPECT_FLOAT_EQ(box.GetComponent<uikit::RectTransform>()->size().x, 200.f);
    // The child changes after the first fit, so the box has to follow it on later frames too.
    child.GetComponent<uikit::RectTransform>()->sizeDelta = {300.f, 120.f};
    ui.Frames(1);
    EXPECT_FLOAT_EQ(box.GetComponent<uikit::RectTransform>()->size().y, 120.f);
}

TEST(AnimalsList, OpensOnItsSecondPageWhateverTheListWasSetTo) {
    uitest::UiScene ui;
    engine::SceneObject& view = ui.Box("Animals", ui.root, 0, 0, 600, 400);
    engine::SceneObject& pages = ui.Box("Pages", view, 0, 0, 600, 400);
    for (const char* name : {"Cover", "Fox", "Owl"}) ui.Box(name, pages, 0, 0, 600, 400);
    auto& scroll = view.AddComponent<uikit::ScrollSnap>();
    // Pages count from 0, so this asks for "Owl". AnimalsList must override it with page 1, "Fox",
    // which sits one page width of 600 along.
    scroll.startingPage = 2;
    view.AddComponent<ui::AnimalsList>();  // finds the list on its own object
    ui.Frames(2);
    EXPECT_EQ(scroll.currentPage(), 1);
    EXPECT_FLOAT_EQ(scroll.scrollPosition(), 600.f);
}

}  // namespace
