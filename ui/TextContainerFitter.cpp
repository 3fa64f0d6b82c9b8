/*
 * Resizes the box to its label's preferred size and asks the layout to rebuild. A first fit
 * happens on enabling and on the first frame; after that Frame compares the label's wishes with
 * the last sizes applied and refits only on a difference.
 */
#include "ui/TextContainerFitter.h"

#include "host/uikit/Layout.h"

namespace ui {

namespace {

// Depth first, the object itself before its children, and inactive children count too.
uikit::Label* FitterFirstLabel(engine::SceneObject& o) {
    if (auto* label = o.GetComponent<uikit::Label>()) return label;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (auto* label = FitterFirstLabel(o.child(i))) return label;
    return nullptr;
}

}  // namespace

uikit::Label* TextContainerFitter::FindLabel() {
    if (!labelSought_) {
        // Set whether or not a label turns up, so the tree is searched once; a label added later
        // is not picked up.
        labelSought_ = true;
        if (uikit::Label* found = FitterFirstLabel(object())) {
            label_ = found;
            m_TMPRectTransform = found->object().GetComponent<uikit::RectTransform>();
        }
    }
    return label_.Get();
}

uikit::RectTransform* TextContainerFitter::Box() {
    if (!m_RectTransform) m_RectTransform = object().GetComponent<uikit::RectTransform>();
    return m_RectTransform.Get();
}

void TextContainerFitter::SetHeight() {
    uikit::Label* label = FindLabel();
    uikit::RectTransform* box = Box();
    if (label == nullptr || box == nullptr) return;
    m_PreferredHeight = label->PreferredHeight();
    // Only the height changes: a 300 by 40 box whose text wants 65 becomes 300 by 65.
    box->SetSize({box->size().x, m_PreferredHeight});
    SetDirty();
}

void TextContainerFitter::SetWidth() {
    uikit::Label* label = FindLabel();
    uikit::RectTransform* box = Box();
    if (label == nullptr || box == nullptr) return;
    m_PreferredWidth = label->PreferredWidth();
    box->SetSize({m_PreferredWidth, box->size().y});
    SetDirty();
}

void TextContainerFitter::SetDirty() {
    if (!IsActive()) return;
    if (uikit::RectTransform* box = Box()) uikit::Layout::MarkForRebuild(*box);
}

void TextContainerFitter::FitOnce() {
    // Fits one axis only. When both flags are set the width goes first, and Frame brings the
    // height in once it differs from the stored value.
    if (width)
        SetWidth();
    else
        SetHeight();
}

void TextContainerFitter::Enabled() {
    FitOnce();
}

void TextContainerFitter::FirstFrame() {
    FitOnce();
}

void TextContainerFitter::Frame() {
    uikit::Label* label = FindLabel();
    if (label == nullptr) return;
    if (height && m_PreferredHeight != label->PreferredHeight()) SetHeight();
    if (width && m_PreferredWidth != label->PreferredWidth()) SetWidth();
}

void TextContainerFitter::RectSizeChanged() {
    SetDirty();
}

}  // namespace ui
