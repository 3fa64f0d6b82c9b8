#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "host/engine/Camera.h"
#include "host/engine/Component.h"
#include "host/engine/Input.h"
#include "host/engine/Random.h"
#include "host/engine/SceneObject.h"
#include "host/engine/Scenes.h"
#include "host/engine/Sequence.h"
#include "host/engine/Shapes.h"
#include "host/engine/Time.h"

namespace engine {

// The engine: owns every scene object and template, drives the moments, the physics steps,
// contacts, sequences and scene loads.
//
// One frame, in order (Frame):
//   1. latch input; complete a pending scene load (input stays closed through the new scene's
//      first frame, and every hold on time is gone);
//   2. first-frame steps of components that have not had one;
//   3. the due physics steps: physics-step moments, then contacts (first-frame steps of anything
//      activated meanwhile run before the next step);
//   4. frame moments;
//   5. resume waiting sequences;
//   6. draw;
//   7. resume end-of-frame sequences;
//   8. destroy what was marked for destruction.
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Objects.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A template lives outside every scene, is never active and gets no moments; copies of it
    // do.
    SceneObject& CreateTemplate(std::string name);
    // Copies `source` with its subtree and every component's field values. Handles that point
    // inside the subtree point at the copies afterwards.
    SceneObject& Copy(const SceneObject& source, SceneObject* parent = nullptr);
    SceneObject& Copy(const SceneObject& source, Vec3 worldPosition, SceneObject* parent = nullptr);
    // Turns on several inactive roots as one scene start: every object of them is active in the
    // hierarchy before the first created moment runs, so components can find each other at
    // creation. Moments then run root by root in the order given (an object's components in
    // attach order, then its children), which is the creation order the scene chooses.
    void ActivateTogether(const std::vector<SceneObject*>& roots);
    // The first template with that exact name, or null.
    SceneObject* FindTemplate(std::string_view name) const;
    // Destroyed at the end of the frame (moments run then).
    void Destroy(SceneObject& object);
    void DestroyNow(SceneObject& object);

    // The single live instance of a component type (exact type; on an active object), or null.
    template <class T>
    T* Find() const {
        for (Component* c : OfType(SlotOf<T>()))
            if (c->object().activeInHierarchy()) return static_cast<T*>(c);
        return nullptr;
    }
    template <class T>
    void FindAll(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (Component* c : OfType(SlotOf<T>()))
            if (includeInactive || c->object().activeInHierarchy())
                out.push_back(static_cast<T*>(c));
    }
    // The first active object with that exact name.
    SceneObject* FindObject(std::string_view name) const;
    Camera* mainCamera() const;

    size_t rootCount() const { return roots_.size(); }
    SceneObject& root(size_t i) const { return *roots_[i]; }
    size_t templateCount() const { return templates_.size(); }

    // Services.
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Contacts& contacts() { return contacts_; }
    Scenes& scenes() { return scenes_; }

    // What belongs to one start of the game rather than to the process (what it learnt of its
    // save, its cloud store): made on first use and gone with the engine, after its objects.
    // Provide hands over one kept elsewhere (the app's, a test's) to use instead.
    template <class T>
    T& Service() {
        if (void* found = FindService(std::type_index(typeid(T)))) return *static_cast<T*>(found);
        auto made = std::make_shared<T>();
        T& service = *made;
        services_.push_back({std::type_index(typeid(T)), &service, std::move(made)});
        return service;
    }
    template <class T>
    void Provide(T& service) {
        std::erase_if(services_, [](const ServiceEntry& e) { return e.type == typeid(T); });
        services_.push_back({std::type_index(typeid(T)), &service, nullptr});
    }

    // Slows the world's motion (frame and physics time) to `rate` for `realSeconds` of real
    // time, over whatever the time scale is; a newer hold replaces an older one. It ends by
    // itself and a scene unload clears it, so it can never leave the game stopped.
    void HoldMotion(float realSeconds, float rate);
    // The rate the hold gives this frame's motion: 1 when there is none.
    float motionRate() const;

    void SetScreenSize(int width, int height);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // The player asked to leave the game; the window (or runner) ends after this frame.
    void AskToQuit() { quitAsked_ = true; }
    bool quitAsked() const { return quitAsked_; }

    // Runs one frame of `realDelta` seconds.
    void Frame(double realDelta);
    // Plays the rest of a frame from the moment `scene` was built in it, with time, random and
    // input restored to how they stood then: a recorded run starts so. An unknown scene is
    // not built; the frame still plays.
    void FrameFromSceneBuild(std::string_view scene);
    // A frame is being played: what happens now comes from the game itself, not from outside.
    bool inFrame() const { return inFrame_; }
    void SetDrawHook(std::function<void()> hook) { drawHook_ = std::move(hook); }
    // Destroys every object of the current scene (not those kept across scenes), with moments.
    void UnloadScene();

    // Counters for tests and benchmarks: scene objects made and destroyed since start.
    uint64_t objectsCreated() const { return objectsCreated_; }
    uint64_t objectsDestroyed() const { return objectsDestroyed_; }
    size_t runningSequences() const { return sequences_.size(); }
    // Moves on whenever the tree of live objects may look different to a walk over it: an
    // object made, destroyed, switched on or off, given another parent, or a component added.
    // What a walk found can be kept until it moves. Names and component fields are not
    // watched.
    uint64_t hierarchyRevision() const { return hierarchyRevision_; }

  private:
    friend class Component;
    friend class SceneObject;

    struct Running {
        uint64_t id;
        Handle<Component> owner;
        Sequence::Handle root;
        Sequence::Handle leaf;
        double deadline = 0.0;
        uint64_t frame = 0;
        bool running = false;
        bool stopped = false;
    };

    struct ServiceEntry {
        std::type_index type;
        void* service;
        std::shared_ptr<void> owned;  // empty when provided from outside
    };
    void* FindService(std::type_index type) const {
        for (const ServiceEntry& e : services_)
            if (e.type == type) return e.service;
        return nullptr;
    }

    SceneObject& AdoptRoot(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> CloneTree(const SceneObject& source, Remapper& map);
    SceneObject& CopyPlaced(const SceneObject& source, SceneObject* parent,
                            const Vec3* worldPosition);
    void RegisterTree(SceneObject& object);
    void Register(Component& c);
    void Unregister(Component& c);
    void Activate(SceneObject& object);
    void MarkActive(SceneObject& object);
    void RunActivation(SceneObject& object);
    void Deactivate(SceneObject& object);
    void ActivateComponent(Component& c);
    void RunDestroyed(SceneObject& object);
    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    void SetParentOf(SceneObject& object, SceneObject* newParent);
    void BringToFront(SceneObject& object);
    void RefreshHierarchy(SceneObject& object);

    void FinishFrame(bool sceneStarted);
    void RunFirstFrames();
    void RunPhysicsStep();
    void RunFrameMoments();
    void FlushAdded();
    void Compact();
    // A component's on flag went up / down (Enabled is about to run / Disabled has run).
    void TurnedOn(Component& c);
    void TurnedOff() { compactDue_ = true; }
    void InsertLive(Component& c);

    SequenceId Start(Component& owner, Sequence sequence);
    void Stop(uint64_t id);
    void StopAllOf(const Component& owner);
    void Advance(Running& r);
    void ResumeSequences(bool endOfFrame);
    bool Ready(const Running& r, bool endOfFrame) const;
    void Arm(Running& r);
    void Finish(Running& r);

    // First, so it goes last: components still reach their services while they are destroyed.
    std::vector<ServiceEntry> services_;
    Time time_;
    double motionHeldUntil_ = -1.0;  // real time
    float motionHeldRate_ = 1.f;
    Random random_;
    Input input_;
    Contacts contacts_;
    Scenes scenes_;

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<std::unique_ptr<SceneObject>> templates_;
    std::vector<Handle<SceneObject>> pendingDestroy_;

    // The components the moment loops walk, ordered by (order, seq): every one that is on, and
    // those turned off since the last compaction (the loops test the flags, as they always
    // did; the list only spares them the thousands of pooled components that sit inactive).
    // A component leaves it when it is destroyed (its entry is emptied in place) or, off, at
    // the next compaction outside a loop; it comes back in its place when it is turned on.
    struct LiveEntry {
        int order;
        uint8_t empty;  // the component's EmptyMoments, beside the key the walks read anyway
        uint64_t seq;
        Component* c;
    };
    std::vector<LiveEntry> live_;
    // Registered and not yet flushed into the lists: they wait for the next first-frame pass,
    // so that what a first-frame step makes gets its own in the next round.
    std::vector<Component*> added_;
    // Where the running loop stands, so an insertion in front of it does not replay an entry.
    size_t cursor_ = 0;
    bool inLoop_ = false;
    bool compactDue_ = false;
    // Some component that is on may not have had its first frame yet.
    bool firstFramesDue_ = false;
    // Components by exact type, at the type's slot: a lookup that many components make every
    // frame costs an index, not the hash of a type's name.
    std::vector<std::vector<Component*>> byType_;
    static size_t TypeSlot(std::type_index type);
    template <class T>
    static size_t SlotOf() {
        static const size_t slot = TypeSlot(std::type_index(typeid(T)));
        return slot;
    }
    const std::vector<Component*>& OfType(size_t slot) const {
        static const std::vector<Component*> none;
        return slot < byType_.size() ? byType_[slot] : none;
    }
    uint64_t nextSeq_ = 1;

    std::vector<std::unique_ptr<Running>> sequences_;
    std::vector<std::unique_ptr<Running>> spareRunning_;
    uint64_t nextSequenceId_ = 1;

    std::function<void()> drawHook_;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    bool quitAsked_ = false;
    uint64_t objectsCreated_ = 0;
    uint64_t objectsDestroyed_ = 0;
    uint64_t hierarchyRevision_ = 0;
    Remapper spareMap_;  // the map of the last copy, kept for its room
    bool tearingDown_ = false;
    bool inEndOfFramePass_ = false;
    bool inFrame_ = false;
};

}  // namespace engine
