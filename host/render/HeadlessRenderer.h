#pragma once

#include <span>
#include <vector>

#include "host/render/Renderer.h"

namespace render {

// Draws nothing and keeps what it was given: tests read LastFrame() to see what would be on
// screen. A capture is the frame's clear colour over the play area.
class HeadlessRenderer final : public Renderer {
  public:
    explicit HeadlessRenderer(int areaW = 1080, int areaH = 1920) : area{0, 0, areaW, areaH} {}

    std::string_view Name() const override { return "headless"; }
    PixelRect PlayArea() const override { return area; }
    void SetPlayArea(int w, int h) { area = {0, 0, w, h}; }

    void BeginFrame(const FrameView& view) override;
    void Submit(const DrawList& list) override;
    void EndFrame() override;
    bool Capture(Image& out) override;

    // The lists of the last completed frame, in the order they were submitted (each one is
    // drawn over the ones before it). LastFrame() is the first, or an empty list.
    std::span<const DrawList> LastLists() const { return {lists[shown].data(), counts[shown]}; }
    const DrawList& LastFrame() const;
    const FrameView& LastView() const { return lastView; }
    const ViewTransform& LastTransform() const { return lastTransform; }
    int FramesDrawn() const { return frames; }

  private:
    PixelRect area;
    FrameView view;
    FrameView lastView;
    ViewTransform lastTransform;
    // Two sets of lists, swapped at the end of a frame, reused so copying allocates nothing once
    // warmed up.
    std::vector<DrawList> lists[2];
    std::size_t counts[2] = {0, 0};
    int shown = 0;
    int frames = 0;
    DrawList empty;
};

}  // namespace render
