#pragma once

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"

namespace ui {

// Sizes its box to the text inside it: the width, the height, or both follow the first label
// among the box and its children.
class TextContainerFitter : public engine::ComponentOf<TextContainerFitter>,
                            public uikit::RectSizeListener {
  public:
    bool width = false;
    bool height = false;

    virtual void SetHeight();
    virtual void SetWidth();
    virtual bool IsActive() const { return isActiveAndEnabled(); }

    void Handles(engine::HandleVisitor& map) override {
        map(label_);
        map(m_RectTransform);
        map(m_TMPRectTransform);
    }

  protected:
    void Enabled() override;
    void FirstFrame() override;
    void Frame() override;
    void RectSizeChanged() override;

  private:
    // Found the first time they are needed.
    uikit::Label* FindLabel();
    uikit::RectTransform* Box();
    void SetDirty();
    void FitOnce();

    engine::Handle<uikit::Label> label_;
    bool labelSought_ = false;
    engine::Handle<uikit::RectTransform> m_RectTransform;
    engine::Handle<uikit::RectTransform> m_TMPRectTransform;
    float m_PreferredHeight = 0.f;
    float m_PreferredWidth = 0.f;
};

}  // namespace ui
