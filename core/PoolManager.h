#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/Math.h"
#include "host/engine/SceneObject.h"

namespace run {
class GameFlowManager;
}

namespace core {

// The fixed stock of everything placed on tiles during a run, made once when the game scene
// starts. One first-in-first-out queue per template name. Tiles are lent (out of the queue while
// in use, back when given back); every other kind is handed out in turn, so when a template's
// stock runs out its oldest object is taken back and reused, even if still in play.
class PoolManager : public engine::ComponentOf<PoolManager> {
  public:
    // The stock must exist before the run lifecycle's first-frame step lays the first tiles.
    static constexpr int kExecutionOrder = -100;

    struct Pool {
        std::int32_t count = 0;
        engine::Handle<engine::SceneObject> objectTemplate;
    };

    // A queue over a fixed ring: once the stock is made it never allocates.
    class Queue {
      public:
        std::size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        // The i-th object from the head; null if it was destroyed behind the pool's back.
        engine::SceneObject* operator[](std::size_t i) const;
        bool Contains(const engine::SceneObject& object) const;

      private:
        friend class PoolManager;
        void AddToStock(engine::Handle<engine::SceneObject> object);
        bool PushBack(engine::Handle<engine::SceneObject> object);
        engine::Handle<engine::SceneObject> PopFront();

        std::vector<engine::Handle<engine::SceneObject>> ring_;
        std::size_t head_ = 0;
        std::size_t count_ = 0;
    };

    std::vector<Pool> pool;
    std::unordered_map<std::string, Queue> mappedPool;
    engine::Handle<run::GameFlowManager> gameFlowManager;

    // Hands out an object of that template at (x, y, 0), active and set up. The rotation is not
    // applied: the object keeps the one it has. Null (with one log line) when the template has
    // no stock or all its tiles are in use; the caller then abandons its step.
    engine::SceneObject* Spawn(const engine::SceneObject& objectTemplate, engine::Vec2 position,
                               engine::Rotation rotation = engine::Rotation::Identity());
    engine::SceneObject* Spawn(engine::Handle<engine::SceneObject> objectTemplate,
                               engine::Vec2 position,
                               engine::Rotation rotation = engine::Rotation::Identity());
    // Gives back one object that was handed out.
    void DestroySpawned(engine::SceneObject& object);
    void DestroySpawned(engine::SceneObject* object) {
        if (object) DestroySpawned(*object);
    }
    // Gives back every object in use.
    void DestroyAll();
    // The queue kept for that template name; null when there is none.
    const Queue* GetObjectsByName(const std::string& type) const;

    bool stockMade() const { return stockMade_; }
    int ExecutionOrder() const override { return kExecutionOrder; }

  protected:
    void FirstFrame() override { MakeStock(); }

  private:
    void MakeStock();
    Queue* QueueOf(const std::string& name);

    bool stockMade_ = false;
};

}  // namespace core
