/*
 * Fills one ring queue per template name with inactive copies, then lends them out and takes them
 * back without creating more. Spawn takes the head of a queue, places, activates and sets up the
 * object, and puts it straight back at the tail unless it is lent. DestroySpawned returns a lent
 * object to its queue and deactivates either kind. Queues are found by object name, so a copy must
 * keep its template's name for as long as it is pooled.
 */
#include "core/PoolManager.h"

#include "core/IPooledObject.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"

namespace core {

namespace {
// Tiles are lent; everything else is handed out in turn.
bool IsLent(const engine::SceneObject& object) {
    return object.GetComponent<ILentObject>() != nullptr;
}
}  // namespace

// ---- Queue ----

engine::SceneObject* PoolManager::Queue::operator[](std::size_t i) const {
    if (i >= count_) return nullptr;
    // Wraps past the end of the ring: with 4 slots and the head at 3, i = 2 reads slot (3 + 2) % 4
    // = 1.
    return ring_[(head_ + i) % ring_.size()].Get();
}

bool PoolManager::Queue::Contains(const engine::SceneObject& object) const {
    for (std::size_t i = 0; i < count_; ++i)
        if (ring_[(head_ + i) % ring_.size()] == &object) return true;
    return false;
}

void PoolManager::Queue::AddToStock(engine::Handle<engine::SceneObject> object) {
    // Only while the stock is made: the ring is then full and starts at 0.
    ring_.push_back(object);
    count_ = ring_.size();
    head_ = 0;
}

bool PoolManager::Queue::PushBack(engine::Handle<engine::SceneObject> object) {
    // A full ring means nothing of this stock is out, so there is no free slot to write.
    if (count_ == ring_.size()) return false;
    ring_[(head_ + count_) % ring_.size()] = object;
    ++count_;
    return true;
}

engine::Handle<engine::SceneObject> PoolManager::Queue::PopFront() {
    // The queue must not be empty: an empty ring would make the modulo divide by zero, and the
    // count would wrap below zero. Spawn checks this before each call.
    engine::Handle<engine::SceneObject> front = ring_[head_];
    ring_[head_].Reset();
    head_ = (head_ + 1) % ring_.size();
    --count_;
    return front;
}

// ---- PoolManager ----

void PoolManager::MakeStock() {
    if (stockMade_) return;
    stockMade_ = true;
    // The run lifecycle, found by what the pool tells it (once, as the scene starts).
    gameFlowManager.Reset();
    for (std::size_t i = 0; i < engine().rootCount() && !gameFlowManager.Untyped(); ++i)
        if (auto* listener = engine().root(i).GetComponentInChildren<IStockListener>())
            gameFlowManager.SetUntyped(dynamic_cast<engine::Tracked*>(listener));
    for (const Pool& entry : pool) {
        const engine::SceneObject* objectTemplate = entry.objectTemplate.Get();
        if (!objectTemplate) {
            if (entry.count > 0)
                engine::LogError("PoolManager: a stock entry of " + std::to_string(entry.count) +
                                 " has no template; skipped");
            continue;
        }
        for (std::int32_t i = 0; i < entry.count; ++i) {
            // The copies become children of the pool's object, which is where DestroyAll looks for
            // them.
            engine::SceneObject& copy = engine().Copy(*objectTemplate, &object());
            copy.name = objectTemplate->name;
            copy.SetActive(false);
            mappedPool[objectTemplate->name].AddToStock(copy.handle());
        }
    }
    // Told last, once every queue is filled, so the listener can draw on the stock at once.
    if (auto* flow = dynamic_cast<IStockListener*>(gameFlowManager.Untyped()))
        flow->StockMade();
    else
        engine::Log("PoolManager: stock made, but there is no run lifecycle to tell");
}

PoolManager::Queue* PoolManager::QueueOf(const std::string& name) {
    auto it = mappedPool.find(name);
    return it == mappedPool.end() ? nullptr : &it->second;
}

const PoolManager::Queue* PoolManager::GetObjectsByName(const std::string& type) const {
    auto it = mappedPool.find(type);
    return it == mappedPool.end() ? nullptr : &it->second;
}

engine::SceneObject* PoolManager::Spawn(engine::Handle<engine::SceneObject> objectTemplate,
                                        engine::Vec2 position, engine::Rotation rotation) {
    const engine::SceneObject* t = objectTemplate.Get();
    if (!t) {
        engine::LogError("PoolManager: asked to hand out an object without a template");
        return nullptr;
    }
    return Spawn(*t, position, rotation);
}

engine::SceneObject* PoolManager::Spawn(const engine::SceneObject& objectTemplate,
                                        engine::Vec2 position, engine::Rotation /*rotation*/) {
    auto it = mappedPool.find(objectTemplate.name);
    if (it == mappedPool.end()) {
        engine::LogError("PoolManager: no stock of \"" + objectTemplate.name +
                         "\"; nothing handed out");
        return nullptr;
    }
    Queue& queue = it->second;
    engine::SceneObject* obj = nullptr;
    // A destroyed object leaves a dead handle in its slot; such handles are dropped for good until
    // a live object turns up or the queue runs out.
    while (!obj && !queue.empty()) {
        obj = queue.PopFront().Get();
        if (!obj)
            engine::LogError("PoolManager: a pooled \"" + objectTemplate.name +
                             "\" was destroyed; its stock is one short");
    }
    if (!obj) {
        engine::LogError("PoolManager: every \"" + objectTemplate.name +
                         "\" is in use; nothing handed out");
        return nullptr;
    }
    // Taken before the set-up steps, because one of them may destroy the object and leave the
    // plain pointer dangling.
    engine::Handle<engine::SceneObject> handle = obj->handle();

    obj->SetPosition({position.x, position.y, 0.f});
    obj->SetActive(true);
    // Only the object's own components, in attach order. Indexes, not iterators: a set-up step
    // may hand out further objects.
    for (std::size_t i = 0; i < obj->components().size(); ++i)
        if (auto* pooled = dynamic_cast<IPooledObject*>(obj->components()[i].get()))
            pooled->OnObjectSpawn();

    if (!handle.alive()) return nullptr;
    // Back to the tail while still in play: with stock A, B, C the first call hands out A and
    // leaves B, C, A, so the fourth call takes A again. Queueing it only after set-up keeps a
    // nested Spawn from handing out the same object.
    if (!IsLent(*obj)) queue.PushBack(handle);
    return obj;
}

void PoolManager::DestroySpawned(engine::SceneObject& obj) {
    // Objects handed out in turn are already in their queue, so they skip this block and keep
    // their place in it.
    if (IsLent(obj)) {
        Queue* queue = QueueOf(obj.name);
        if (!queue)
            engine::LogError("PoolManager: \"" + obj.name +
                             "\" was given back but has no stock; only deactivated");
        else if (queue->Contains(obj))
            engine::LogError("PoolManager: \"" + obj.name +
                             "\" was given back while already in the pool; ignored");
        else if (!queue->PushBack(obj.handle()))
            engine::LogError("PoolManager: \"" + obj.name +
                             "\" was given back but is not from this stock; only deactivated");
    }
    obj.SetActive(false);
}

void PoolManager::DestroyAll() {
    engine::SceneObject& self = object();
    // The active flag stands for "in use". Giving back only deactivates and leaves the child list
    // as it is, so the index stays valid.
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        engine::SceneObject& child = self.child(i);
        if (child.activeSelf()) DestroySpawned(child);
    }
}

}  // namespace core
