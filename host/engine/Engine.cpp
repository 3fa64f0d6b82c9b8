/*
 * Runs the game's object world: it builds, copies, switches and destroys trees of scene objects,
 * and drives their components and coroutine sequences through each frame. Register files a new
 * component by exact type and queues it in added_; the next first-frame pass moves it to live_,
 * the sorted list that the moment loops walk. Moments may create, disable or destroy things while
 * a loop runs, so entries are emptied in place, insertions shift cursor_, and handles are checked
 * again after calls into components. Frame and FrameFromSceneBuild both end in FinishFrame, which
 * fixes the order of physics, moments, sequences, drawing and delayed destruction.
 */
#include "host/engine/Engine.h"

#include <algorithm>
#include <exception>
#include <mutex>

#include "host/engine/Log.h"

namespace engine {

// Ending the process here means that no exception from a sequence body travels out of resume()
// into Advance, which has no handling for one.
void Sequence::promise_type::unhandled_exception() {
    LogError("a timed sequence threw; the game cannot go on safely");
    std::terminate();
}

// contacts_ and scenes_ receive an engine whose later members, such as roots_ and live_, are not
// constructed yet. Their constructors must not use those members.
Engine::Engine() : contacts_(*this), scenes_(*this) {}

// Roots go from the back, and the emptiness test is repeated, so an object that a Destroyed moment
// makes is taken too. Sequences still left are finished afterwards, and templates go last, without
// moments.
Engine::~Engine() {
    tearingDown_ = true;
    // Everything goes, kept objects too, with their moments.
    while (!roots_.empty()) DestroyNow(*roots_.back());
    for (auto& r : sequences_) Finish(*r);
    sequences_.clear();
    templates_.clear();
}

// ---- objects ----

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject& o = *owned;
    // Below a template nothing is counted, registered or activated. The new object inherits the
    // flag so that Activate keeps refusing it.
    if (parent && parent->template_) {
        o.template_ = true;
        o.parent_ = parent;
        parent->children_.push_back(std::move(owned));
        return o;
    }
    ++objectsCreated_;
    ++hierarchyRevision_;
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    // Runs once the object is in its owner's list, so that moments started from here find the tree
    // complete. Under an inactive parent the object stays off until that parent is activated.
    if (o.activeSelf_ && (!parent || parent->activeInHierarchy_)) Activate(o);
    return o;
}

SceneObject& Engine::CreateTemplate(std::string name) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    owned->template_ = true;
    templates_.push_back(std::move(owned));
    return *templates_.back();
}

// Builds an unregistered, inactive copy and records each old and new pair in the map. Only the
// fields named here travel: persistent_ and template_ do not, and the top object's parent_ is left
// for CopyPlaced to set. A new field on SceneObject must be added here to be copied.
std::unique_ptr<SceneObject> Engine::CloneTree(const SceneObject& source, Remapper& map) {
    auto copy = std::unique_ptr<SceneObject>(new SceneObject(*this, source.name));
    copy->tag = source.tag;
    copy->localPosition = source.localPosition;
    copy->localEulerAngles = source.localEulerAngles;
    copy->localScale = source.localScale;
    copy->activeSelf_ = source.activeSelf_;
    map.Add(&source, copy.get());
    copy->components_.reserve(source.components_.size());
    copy->children_.reserve(source.children_.size());
    for (const auto& c : source.components_) {
        std::unique_ptr<Component> cc = c->Clone();
        cc->object_ = copy.get();
        map.Add(c.get(), cc.get());
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& ch : source.children_) {
        auto childCopy = CloneTree(*ch, map);
        childCopy->parent_ = copy.get();
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}

namespace {
// Needs the finished map: a component may refer to an object or component that was cloned after
// it, so remapping while cloning would miss that pair.
void RemapTree(SceneObject& o, Remapper& map) {
    for (const auto& c : o.components()) c->RemapReferences(map);
    for (size_t i = 0; i < o.childCount(); ++i) RemapTree(o.child(i), map);
}
}  // namespace

SceneObject& Engine::Copy(const SceneObject& source, SceneObject* parent) {
    return CopyPlaced(source, parent, nullptr);
}

SceneObject& Engine::Copy(const SceneObject& source, Vec3 worldPosition, SceneObject* parent) {
    return CopyPlaced(source, parent, &worldPosition);
}

// The order is clone, remap, attach, register, place, activate. Registration comes before
// activation because a Created moment may already destroy the copy, and Unregister then expects
// its components in the lists.
SceneObject& Engine::CopyPlaced(const SceneObject& source, SceneObject* parent,
                                const Vec3* worldPosition) {
    // The map of the last copy, with its room (taken, so a copy made while this one is placed
    // gets a map of its own).
    Remapper map = std::move(spareMap_);
    map.Clear();
    std::unique_ptr<SceneObject> tree = CloneTree(source, map);
    RemapTree(*tree, map);
    // Handed back before activation, so a copy made by a Created moment can reuse its room.
    spareMap_ = std::move(map);
    SceneObject& o = *tree;
    o.parent_ = parent;
    if (parent && parent->template_) {
        // A copy made inside a template is part of that template.
        std::vector<SceneObject*> stack{&o};
        while (!stack.empty()) {
            SceneObject* s = stack.back();
            stack.pop_back();
            s->template_ = true;
            for (auto& ch : s->children_) stack.push_back(ch.get());
        }
        parent->children_.push_back(std::move(tree));
        if (worldPosition) o.SetPosition(*worldPosition);
        return o;
    }
    if (parent)
        parent->children_.push_back(std::move(tree));
    else
        roots_.push_back(std::move(tree));
    RegisterTree(o);
    // Placed before activation so that created/enabled moments see the final position.
    if (worldPosition) o.SetPosition(*worldPosition);
    if (o.activeSelf_ && (!parent || parent->activeInHierarchy_)) Activate(o);
    return o;
}

// Parents are registered before children and components in attach order, so seq_ follows the tree
// and settles ties between equal execution orders.
void Engine::RegisterTree(SceneObject& o) {
    ++objectsCreated_;
    ++hierarchyRevision_;
    for (const auto& c : o.components_) Register(*c);
    for (const auto& ch : o.children_) RegisterTree(*ch);
}

size_t Engine::TypeSlot(std::type_index type) {
    // Shared by every engine of the process; types are few and found once each.
    static std::mutex guard;
    static std::unordered_map<std::type_index, size_t> slots;
    const std::lock_guard<std::mutex> lock(guard);
    // slots.size() is read before the insertion, so a new type gets the next free index: with
    // three types known it gets 3. For a known type the stored slot is returned and the offered
    // number is dropped.
    return slots.try_emplace(type, slots.size()).first->second;
}

// typeid on the reference gives the dynamic type, so a derived component is filed under its own
// type and not under its base. The component reaches live_ only through FlushAdded, hence no loop
// meets it before then.
void Engine::Register(Component& c) {
    ++hierarchyRevision_;
    c.seq_ = nextSeq_++;
    const size_t slot = TypeSlot(std::type_index(typeid(c)));
    if (slot >= byType_.size()) byType_.resize(slot + 1);
    byType_[slot].push_back(&c);
    added_.push_back(&c);
}

namespace {
// A strict order on the pair (order, seq). Order -1 with seq 9 comes before order 0 with seq 2;
// with equal orders the component registered earlier comes first. The sort of live_ and both
// binary searches must use this same rule.
bool LiveBefore(int order, uint64_t seq, int otherOrder, uint64_t otherSeq) {
    return order != otherOrder ? order < otherOrder : seq < otherSeq;
}
}  // namespace

// Takes the component out of each place that holds a raw pointer to it: the type list, added_ if
// it has not been flushed, and live_. It must run before the component is freed.
void Engine::Unregister(Component& c) {
    const size_t slot = TypeSlot(std::type_index(typeid(c)));
    if (slot < byType_.size()) {
        auto& v = byType_[slot];
        v.erase(std::remove(v.begin(), v.end(), &c), v.end());
    }
    // After a flush added_ no longer holds the component, so the scan is spared.
    if (!c.flushed_) added_.erase(std::remove(added_.begin(), added_.end(), &c), added_.end());
    if (c.inLive_) {
        // Emptied in place: a loop may be walking the list.
        auto at = std::lower_bound(live_.begin(), live_.end(), c,
                                   [](const LiveEntry& e, const Component& k) {
                                       return LiveBefore(e.order, e.seq, k.order_, k.seq_);
                                   });
        // The search finds a position by key, so the pointer is compared as well before the entry
        // is emptied. The key stays in place to keep the list sorted.
        if (at != live_.end() && at->c == &c) at->c = nullptr;
        c.inLive_ = false;
        compactDue_ = true;
    }
}

void Engine::InsertLive(Component& c) {
    // Emptied entries keep their key, so the list stays sorted for the search.
    auto at =
        std::upper_bound(live_.begin(), live_.end(), c, [](const Component& k, const LiveEntry& e) {
            return LiveBefore(k.order_, k.seq_, e.order, e.seq);
        });
    const size_t index = static_cast<size_t>(at - live_.begin());
    live_.insert(at, LiveEntry{c.order_, c.emptyMoments_, c.seq_, &c});
    c.inLive_ = true;
    // In front of the entry being run: the loop goes on with the one it would have run next.
    if (inLoop_ && index <= cursor_) ++cursor_;
}

// A component not yet flushed is left to FlushAdded. One turned off and on again before a
// compaction still has its entry, and inLive_ keeps it from getting a second one.
void Engine::TurnedOn(Component& c) {
    if (!c.firstFrameDone_) firstFramesDue_ = true;
    if (c.flushed_ && !c.inLive_) InsertLive(c);
}

// Order and empty moments are read once here and stored. They are the sort key and the skip mask
// of the live entry, so order_ must not change while the component is in live_.
void Engine::FlushAdded() {
    if (added_.empty()) return;
    for (Component* c : added_) {
        c->order_ = c->ExecutionOrder();
        c->emptyMoments_ = c->EmptyMoments();
        c->flushed_ = true;
        if (c->on_ && !c->inLive_) InsertLive(*c);
    }
    added_.clear();
}

// Waits while a loop is walking the list, because moving entries would make cursor_ point at the
// wrong one. compactDue_ stays set, so the next call outside a loop does the work.
void Engine::Compact() {
    if (!compactDue_ || inLoop_) return;
    compactDue_ = false;
    size_t kept = 0;
    // Entries that stay slide down in their old order, so the list needs no new sort. An entry
    // that is merely off clears inLive_, which lets TurnedOn insert it again.
    for (const LiveEntry& e : live_) {
        if (!e.c) continue;
        if (!e.c->on_) {
            e.c->inLive_ = false;
            continue;
        }
        live_[kept++] = e;
    }
    live_.resize(kept);
}

// Created runs once, even for a disabled component, and its flag is set first so that a nested
// activation does not repeat it. The state is tested again afterwards because Created may have
// disabled the component, switched off its object or destroyed it.
void Engine::ActivateComponent(Component& c) {
    if (c.destroyed_) return;
    if (!c.created_) {
        c.created_ = true;
        c.Created();
    }
    if (c.object_->activeInHierarchy_ && c.enabled_ && !c.on_ && !c.destroyed_) {
        c.on_ = true;
        TurnedOn(c);
        c.Enabled();
    }
}

// Goes depth first, with an object's own components before its children. The flag goes up before
// the moments run, so a nested call returns at once. The loops use indices and read the size again
// each time, since a moment may add components or children.
void Engine::Activate(SceneObject& o) {
    if (o.template_ || o.activeInHierarchy_) return;
    o.activeInHierarchy_ = true;
    ++hierarchyRevision_;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.activeInHierarchy_) return;  // a component turned its object off again
        ActivateComponent(*o.components_[i]);
    }
    for (size_t i = 0; i < o.children_.size(); ++i) {
        if (!o.activeInHierarchy_) return;
        SceneObject& ch = *o.children_[i];
        if (ch.activeSelf_) Activate(ch);
    }
}

// Only sets flags and runs no moments; RunActivation follows with those. Children switched off by
// themselves are passed over along with their subtrees.
void Engine::MarkActive(SceneObject& o) {
    o.activeInHierarchy_ = true;
    ++hierarchyRevision_;
    for (const auto& ch : o.children_)
        if (ch->activeSelf_ && !ch->activeInHierarchy_) MarkActive(*ch);
}

// May meet a child that a moment has already activated through Activate. That does no harm, since
// ActivateComponent checks created_ and on_ before running anything.
void Engine::RunActivation(SceneObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.activeInHierarchy_) return;  // a component turned its object off again
        ActivateComponent(*o.components_[i]);
    }
    for (size_t i = 0; i < o.children_.size(); ++i) {
        if (!o.activeInHierarchy_) return;
        SceneObject& ch = *o.children_[i];
        if (ch.activeInHierarchy_) RunActivation(ch);
    }
}

void Engine::ActivateTogether(const std::vector<SceneObject*>& roots) {
    std::vector<Handle<SceneObject>> marked;
    for (SceneObject* r : roots) {
        // Null, templates, objects with a parent and those already active are passed over. A root
        // listed twice is active by its second turn, so it is marked once.
        if (!r || r->template_ || r->activeInHierarchy_ || r->parent_) continue;
        r->activeSelf_ = true;
        MarkActive(*r);
        // Kept as a handle because a moment of an earlier root may destroy or switch off a later
        // one before its turn.
        marked.push_back(r->handle());
    }
    for (const auto& h : marked)
        if (SceneObject* r = h.Get(); r && r->activeInHierarchy_) RunActivation(*r);
}

SceneObject* Engine::FindTemplate(std::string_view name) const {
    for (const auto& t : templates_)
        if (t->name == name) return t.get();
    return nullptr;
}

// The flag drops first, so Start refuses a sequence that a Disabled moment tries to begin on this
// object. Sequences are stopped for components that are already off too. Children follow after the
// object's own components and contacts.
void Engine::Deactivate(SceneObject& o) {
    if (!o.activeInHierarchy_) return;
    o.activeInHierarchy_ = false;
    ++hierarchyRevision_;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        StopAllOf(c);
        if (c.on_) {
            c.on_ = false;
            compactDue_ = true;
            c.Disabled();
        }
    }
    contacts_.EndContactsOf(o);
    for (size_t i = 0; i < o.children_.size(); ++i) Deactivate(*o.children_[i]);
}

void Engine::RefreshHierarchy(SceneObject& o) {
    // Active means switched on itself, under an active parent or none, and not a template. Only a
    // difference from the current state triggers moments, so calling this again without a change
    // does nothing.
    bool should = o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_) && !o.template_;
    if (should && !o.activeInHierarchy_)
        Activate(o);
    else if (!should && o.activeInHierarchy_)
        Deactivate(o);
}

// Hands ownership to the caller, and dropping the result frees the whole subtree. parent_ is left
// as it was. Null means the object was not in the list where it was expected.
std::unique_ptr<SceneObject> Engine::Detach(SceneObject& o) {
    ++hierarchyRevision_;
    auto& list = o.parent_ ? o.parent_->children_ : (o.template_ ? templates_ : roots_);
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &o) {
            std::unique_ptr<SceneObject> owned = std::move(*it);
            list.erase(it);
            return owned;
        }
    }
    return nullptr;
}

// Moves ownership only. Whether the object is active under its new parent is worked out by
// RefreshHierarchy, which this does not call.
void Engine::SetParentOf(SceneObject& o, SceneObject* newParent) {
    std::unique_ptr<SceneObject> owned = Detach(o);
    if (!owned) return;
    o.parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(owned));
    else
        roots_.push_back(std::move(owned));
}

// The end of the list counts as the front: moving B in A, B, C, D gives A, C, D, B.
void Engine::BringToFront(SceneObject& o) {
    auto& list = o.parent_ ? o.parent_->children_ : (o.template_ ? templates_ : roots_);
    const auto at =
        std::find_if(list.begin(), list.end(),
                     [&o](const std::unique_ptr<SceneObject>& p) { return p.get() == &o; });
    // Rotated rather than taken out, so the object never leaves its parent's list.
    if (at != list.end()) std::rotate(at, at + 1, list.end());
}

// A second request in the same frame is ignored. The handle lets FinishFrame pass over an object
// that DestroyNow has removed in the meantime.
void Engine::Destroy(SceneObject& o) {
    if (o.destroyPending_) return;
    o.destroyPending_ = true;
    pendingDestroy_.push_back(o.handle());
}

// Parents get their moment before their children, while the whole subtree is still in memory. A
// component whose Created never ran gets no Destroyed, but it is marked and its sequences are
// stopped all the same.
void Engine::RunDestroyed(SceneObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroyed_) continue;
        bool wasCreated = c.created_;
        c.destroyed_ = true;
        StopAllOf(c);
        if (wasCreated) c.Destroyed();
    }
    for (size_t i = 0; i < o.children_.size(); ++i) RunDestroyed(*o.children_[i]);
}

namespace {
// The callback is there because this free function cannot reach the private Unregister.
void CountAndUnregister(SceneObject& o, uint64_t& count,
                        const std::function<void(Component&)>& unregister) {
    ++count;
    for (const auto& c : o.components()) unregister(*c);
    for (size_t i = 0; i < o.childCount(); ++i) CountAndUnregister(o.child(i), count, unregister);
}
}  // namespace

// Disabled moments come first, then Destroyed moments, then unregistering, and the memory goes
// last. A template skips all of that and is simply freed, uncounted.
void Engine::DestroyNow(SceneObject& o) {
    if (o.template_) {
        Detach(o).reset();
        return;
    }
    Handle<SceneObject> h = o.handle();
    if (o.activeInHierarchy_) Deactivate(o);
    // A Disabled moment may itself have destroyed this object, and then o is a dangling reference.
    // The same holds after the Destroyed moments below.
    if (!h.alive()) return;
    RunDestroyed(o);
    if (!h.alive()) return;
    CountAndUnregister(o, objectsDestroyed_, [this](Component& c) { Unregister(c); });
    Detach(o).reset();
}

// At real time 20.0 a hold of 0.5 seconds lasts until 20.5, whatever the time scale. A negative
// length counts as zero and ends at once, and a rate of 1.5 becomes 1.
void Engine::HoldMotion(float realSeconds, float rate) {
    motionHeldUntil_ = time_.realTime_ + std::max(0.f, realSeconds);
    motionHeldRate_ = std::clamp(rate, 0.f, 1.f);
}

float Engine::motionRate() const {
    return time_.realTime_ < motionHeldUntil_ ? motionHeldRate_ : 1.f;
}

// The roots are gathered as handles first, since destroying one changes roots_ and its moments may
// take others along. Only the root's persistent_ flag counts; the flag of a child is not looked
// at.
void Engine::UnloadScene() {
    motionHeldUntil_ = -1.0;
    std::vector<Handle<SceneObject>> doomed;
    for (const auto& r : roots_)
        if (!r->persistent_) doomed.push_back(r->handle());
    for (auto& h : doomed)
        if (SceneObject* o = h.Get()) DestroyNow(*o);
}

// Walks depth first with parents before children. Pushing in reverse makes the stack give siblings
// in list order. An inactive object hides its whole subtree.
SceneObject* Engine::FindObject(std::string_view name) const {
    std::vector<SceneObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy_) continue;
        if (o->name == name) return o;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

Camera* Engine::mainCamera() const {
    // Asked every frame by the drawer: walk the registry in place rather than copy it.
    Camera* best = nullptr;
    for (Component* c : OfType(SlotOf<Camera>())) {
        // The lowest depth wins, and on a tie the camera registered first stays, because the
        // comparison is strict.
        auto* cam = static_cast<Camera*>(c);
        if (cam->isActiveAndEnabled() && (!best || cam->depth < best->depth)) best = cam;
    }
    return best;
}

void Engine::SetScreenSize(int width, int height) {
    screenWidth_ = width > 0 ? width : 1;
    screenHeight_ = height > 0 ? height : 1;
}

// ---- the frame ----

void Engine::RunFirstFrames() {
    // Components made by a first-frame step get theirs in the same pass.
    for (int round = 0; round < 16; ++round) {
        Compact();
        FlushAdded();
        if (firstFramesDue_) {
            // Cleared before the walk, so a component turned on during it raises the flag again
            // for a later pass.
            firstFramesDue_ = false;
            inLoop_ = true;
            for (cursor_ = 0; cursor_ < live_.size(); ++cursor_) {
                Component* c = live_[cursor_].c;
                if (!c || !c->on_ || c->firstFrameDone_ || !c->object_->activeInHierarchy_)
                    continue;
                // Set before the call, so a nested change cannot give the component a second first
                // frame. The physics and frame loops wait for this flag too.
                c->firstFrameDone_ = true;
                c->FirstFrame();
            }
            inLoop_ = false;
        }
        // Another round is needed only if something was registered during this one. After 16
        // rounds the rest waits for the next call, so components that keep making new ones cannot
        // hang the frame.
        if (added_.empty()) break;
    }
}

void Engine::RunPhysicsStep() {
    inLoop_ = true;
    for (cursor_ = 0; cursor_ < live_.size(); ++cursor_) {
        // The mask lies in the entry itself, so a component without this moment is skipped without
        // reading its memory.
        if (live_[cursor_].empty & Component::kEmptyPhysicsStep) continue;
        Component* c = live_[cursor_].c;
        if (!c || !c->on_ || !c->firstFrameDone_ || !c->object_->activeInHierarchy_) continue;
        c->PhysicsStep();
    }
    inLoop_ = false;
}

void Engine::RunFrameMoments() {
    inLoop_ = true;
    for (cursor_ = 0; cursor_ < live_.size(); ++cursor_) {
        if (live_[cursor_].empty & Component::kEmptyFrame) continue;
        Component* c = live_[cursor_].c;
        if (!c || !c->on_ || !c->firstFrameDone_ || !c->object_->activeInHierarchy_) continue;
        c->Frame();
    }
    inLoop_ = false;
}

void Engine::Frame(double realDelta) {
    inFrame_ = true;
    if (realDelta < 0.0) realDelta = 0.0;
    // The hold covers the frames that begin before it ends.
    const double held = motionRate();
    time_.realDelta_ = static_cast<float>(realDelta);
    time_.realDeltaExact_ = realDelta;
    time_.realTime_ += realDelta;
    // A long frame is cut before scaling: with maxFrameDelta at 0.1, a delta of 0.5, scale 1 and a
    // hold of 0.5 give 0.05. Real time has still moved on by the full 0.5.
    double scaled =
        std::min(realDelta, static_cast<double>(time_.maxFrameDelta)) * time_.scale() * held;
    time_.frameDelta_ = static_cast<float>(scaled);
    time_.frameScaled_ = scaled;
    time_.scaledTime_ += scaled;
    ++time_.frameCount_;

    input_.Latch();
    FinishFrame(scenes_.CompletePending());
}

// No clock is advanced here. FinishFrame feeds the physics from the frameScaled_ that is already
// in time_.
void Engine::FrameFromSceneBuild(std::string_view scene) {
    inFrame_ = true;
    input_.Close();
    FinishFrame(scenes_.BuildMidFrame(scene));
}

void Engine::FinishFrame(bool sceneStarted) {
    RunFirstFrames();

    // What is left over carries into the next frame: with a step of 0.02 and 0.05 gathered, two
    // steps run and 0.01 remains.
    time_.physicsAccumulator_ += time_.frameScaled_;
    const double step = time_.physicsStep;
    // A hold taken in a step (a contact that opens a popup) stops the frame's remaining steps;
    // they run once time goes again.
    while (step > 0.0 && time_.physicsAccumulator_ >= step && !time_.held()) {
        time_.physicsAccumulator_ -= step;
        RunPhysicsStep();
        contacts_.Step();
        RunFirstFrames();
    }

    RunFrameMoments();
    ResumeSequences(false);
    if (drawHook_) drawHook_();
    ResumeSequences(true);

    // The size is read again each turn, so an object marked by a moment during this loop is
    // destroyed in the same frame.
    for (size_t i = 0; i < pendingDestroy_.size(); ++i)
        if (SceneObject* o = pendingDestroy_[i].Get()) DestroyNow(*o);
    pendingDestroy_.clear();
    Compact();
    // The new scene's first frame saw none of what was pressed for the old one.
    if (sceneStarted && !scenes_.loading()) input_.Open();
    inFrame_ = false;
}

// ---- sequences ----

SequenceId Engine::Start(Component& owner, Sequence sequence) {
    if (!sequence.valid()) return {};
    if (!owner.object_->activeInHierarchy_ || owner.destroyed_) {
        LogError("a sequence cannot start on the inactive object \"" + owner.object_->name + "\"");
        return {};
    }
    std::unique_ptr<Running> r;
    if (!spareRunning_.empty()) {
        r = std::move(spareRunning_.back());
        spareRunning_.pop_back();
        *r = Running{};
    } else {
        r = std::make_unique<Running>();
    }
    r->id = nextSequenceId_++;
    r->owner = Handle<Component>(&owner);
    r->root = sequence.Release();
    r->leaf = r->root;
    Running& ref = *r;
    sequences_.push_back(std::move(r));
    uint64_t id = ref.id;
    Advance(ref);
    return {id};
}

// Resumes the innermost coroutine until one waits for time or a condition, or until the root ends.
// Waiting on a child moves leaf down to it and goes on at once; a finished child moves leaf back
// to its parent, so nesting costs no extra frame.
void Engine::Advance(Running& r) {
    r.running = true;
    while (!r.stopped) {
        r.leaf.resume();
        // The body may have stopped its own sequence. Finish could not destroy a frame that was
        // still executing, so it is called again below, once running is false.
        if (r.stopped) break;
        auto& p = r.leaf.promise();
        if (r.leaf.done()) {
            if (p.parent) {
                r.leaf = p.parent;
                continue;
            }
            r.stopped = true;
            break;
        }
        if (p.kind == Sequence::WaitKind::Child) {
            r.leaf = p.child;
            continue;
        }
        Arm(r);
        break;
    }
    r.running = false;
    if (r.stopped) Finish(r);
}

// Notes when the wait began. An end-of-frame wait begun in frame 7 before the last pass is ready
// in frame 7; one begun during that pass is set to 8, or it would count as met in the same frame.
void Engine::Arm(Running& r) {
    auto& p = r.leaf.promise();
    r.frame = time_.frameCount();
    switch (p.kind) {
        case Sequence::WaitKind::Scaled:
            r.deadline = time_.scaledTime() + p.seconds;
            break;
        case Sequence::WaitKind::Real:
            r.deadline = time_.realTime() + p.seconds;
            break;
        case Sequence::WaitKind::EndOfFrame:
            if (inEndOfFramePass_) ++r.frame;
            break;
        default:
            break;
    }
}

bool Engine::Ready(const Running& r, bool endOfFrame) const {
    const auto& p = r.leaf.promise();
    if (p.kind == Sequence::WaitKind::EndOfFrame)
        return endOfFrame && time_.frameCount() >= r.frame;
    // Other waits need a later frame than the one they began in, so even a wait of zero seconds
    // lasts until the next frame.
    if (endOfFrame || time_.frameCount() <= r.frame) return false;
    switch (p.kind) {
        case Sequence::WaitKind::Scaled:
            return time_.scaledTime() >= r.deadline;
        case Sequence::WaitKind::Real:
            return time_.realTime() >= r.deadline;
        case Sequence::WaitKind::Until:
            // Without a condition the wait counts as met. Otherwise the condition is called once
            // in each frame's ordinary pass until it holds.
            return !p.condition || p.condition();
        default:
            return true;
    }
}

void Engine::ResumeSequences(bool endOfFrame) {
    inEndOfFramePass_ = endOfFrame;
    // Sequences started during the pass lie beyond n. They have already run to their first wait
    // and get their next turn in a later pass.
    size_t n = sequences_.size();
    for (size_t i = 0; i < n && i < sequences_.size(); ++i) {
        Running& r = *sequences_[i];
        if (r.stopped) continue;
        Component* owner = r.owner.Get();
        // The test is on the owner's object, not on the component's own on flag.
        if (!owner || !owner->object_->activeInHierarchy_) {
            r.stopped = true;
            Finish(r);
            continue;
        }
        if (Ready(r, endOfFrame)) Advance(r);
    }
    inEndOfFramePass_ = false;
    // Finished records are kept for the next start rather than freed.
    size_t kept = 0;
    for (size_t i = 0; i < sequences_.size(); ++i) {
        // A record whose body is still executing is not reused, since its Advance has yet to
        // finish it.
        if (sequences_[i]->stopped && !sequences_[i]->running)
            spareRunning_.push_back(std::move(sequences_[i]));
        else
            sequences_[kept++] = std::move(sequences_[i]);
    }
    sequences_.resize(kept);
}

void Engine::Finish(Running& r) {
    r.stopped = true;
    if (r.running) return;  // destroyed when it next suspends
    if (r.root) {
        Sequence::Handle h = r.root;
        // Both handles are cleared before destroy(), because destructors of the body's locals may
        // call back into the engine. A nested Finish then finds no root and does not destroy it
        // twice.
        r.root = {};
        r.leaf = {};
        h.destroy();
    }
}

void Engine::Stop(uint64_t id) {
    for (auto& r : sequences_)
        if (r->id == id && !r->stopped) Finish(*r);
}

// Called when an object is deactivated and again when its components are destroyed. Records are
// only marked here and stay in sequences_ until ResumeSequences collects them, so a pass that is
// walking the list keeps its place.
void Engine::StopAllOf(const Component& owner) {
    for (size_t i = 0; i < sequences_.size(); ++i) {
        Running& r = *sequences_[i];
        if (!r.stopped && r.owner.Get() == &owner) Finish(r);
    }
}

}  // namespace engine
