/*
 * Gives the engine tests a component that turns the moments it receives into "label.moment"
 * strings in a journal held by the test. The overrides pass through Note, which drops the line
 * when there is no journal, so a default-built recorder is silent.
 */
#pragma once

#include <string>
#include <vector>

#include "host/engine/Engine.h"

namespace enginetest {

// Writes every moment it receives, tagged with its label, into a shared journal.
class Recorder : public engine::ComponentOf<Recorder> {
  public:
    Recorder() = default;
    Recorder(std::vector<std::string>* journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}
    int order = 0;
    int ExecutionOrder() const override { return order; }

  protected:
    void Created() override { Note("created"); }
    void FirstFrame() override { Note("first"); }
    void Frame() override {
        if (recordFrames) Note("frame");
    }
    void PhysicsStep() override {
        if (recordFrames) Note("physics");
    }
    void Enabled() override { Note("enabled"); }
    void Disabled() override { Note("disabled"); }
    void Destroyed() override { Note("destroyed"); }
    void ContactBegins(engine::SceneObject& other) override { Note("begins:" + other.name); }
    void ContactEnds(engine::SceneObject& other) override { Note("ends:" + other.name); }

  public:
    // While false, frame and physics steps leave no line, which keeps journals short.
    bool recordFrames = false;

  private:
    void Note(const std::string& what) {
        if (journal_) journal_->push_back(label_ + "." + what);
    }
    // Not owned, and written to until the engine's teardown has finished.
    std::vector<std::string>* journal_ = nullptr;
    std::string label_;
};

}  // namespace enginetest
