#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "host/engine/Handle.h"
#include "host/engine/Sequence.h"

namespace engine {

class Engine;
class SceneObject;
class Remapper;

// Visits handle fields: `map(handle)` or `map(list)` for each, from Component::Handles.
// A visitor sees where the field is and what it points at, and may point it elsewhere.
class HandleVisitor {
  public:
    template <class T>
    void operator()(Handle<T>& h) {
        // Untyped, so a handle to a type the component only declares can be listed; the copy
        // of a T is a T.
        Tracked* from = h.Untyped();
        Tracked* to = Visit(&h, from);
        if (to != from) h.SetUntyped(to);
    }
    template <class T>
    void operator()(std::vector<Handle<T>>& list) {
        for (auto& h : list) (*this)(h);
    }

  protected:
    ~HandleVisitor() = default;
    // What the handle at `field` is to point at from now on (`target` leaves it as it is;
    // `target` is null for an empty or dead handle).
    virtual Tracked* Visit(const void* field, Tracked* target) = 0;
};

// A behaviour attached to a scene object. Derive through ComponentOf<T> so copies work.
//
// Moments, as the engine gives them:
//  - Created: once, when the object is first active (or at once, when added to an active one);
//  - Enabled / Disabled: on every activation / deactivation (and Disabled before destruction);
//  - FirstFrame: once, just before the component's first Frame, only while active;
//  - Frame: every frame; PhysicsStep: every fixed step;
//  - ContactBegins / ContactEnds: a shape of this object starts / stops touching another's;
//  - Destroyed: when the object or its scene goes (only for components that were created).
class Component : public Tracked {
  public:
    // What the per-frame walks of the host (drawing, the interface) look for on every object,
    // told by a tag the type sets once rather than by a cast on every component every frame.
    enum class Kind : uint8_t {
        Other,
        Drawable,
        DepthGroup,
        RectTransform,
        Appearance,
        Image,  // and the kinds the game derives from them
        Label,
        Canvas,
    };

    ~Component() override;

    Kind kind() const { return kind_; }

    SceneObject& object() const { return *object_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    // Its created moment has run: before that, its fields are as its builder left them.
    bool created() const { return created_; }
    void SetEnabled(bool enabled);
    // Created, enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Components with a lower order run each moment before those with a higher one; equal
    // orders run in the order the components were made.
    virtual int ExecutionOrder() const { return 0; }

    SequenceId StartSequence(Sequence sequence);
    void StopSequence(SequenceId id);
    void StopAllSequences();

    virtual std::unique_ptr<Component> Clone() const = 0;
    // sizeof the most derived type, so that a check of copies can read every field.
    virtual std::size_t TypeSize() const = 0;
    // The one list of the component's handle fields: a type with handles that a copy must
    // point at its own subtree visits each of them here (`map(field)`). Copies and the
    // checks of copies both read it, so a field is declared once.
    virtual void Handles(HandleVisitor&) {}
    // Points handles at the copies after this component's object was copied with a subtree.
    void RemapReferences(Remapper& map);

  protected:
    Component() = default;
    explicit Component(Kind kind) : kind_(kind) {}
    // A copy keeps the field values and none of the engine's bookkeeping.
    Component(const Component& other)
        : Tracked(other), kind_(other.kind_), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

    virtual void Created() {}
    virtual void FirstFrame() {}
    virtual void Frame() {}
    virtual void PhysicsStep() {}
    virtual void Enabled() {}
    virtual void Disabled() {}
    virtual void Destroyed() {}
    virtual void ContactBegins(SceneObject& /*other*/) {}
    virtual void ContactEnds(SceneObject& /*other*/) {}

    // The per-frame moments the type leaves as they came, so the engine's walks pass it by
    // without reading it. ComponentOf works it out from the type.
    enum EmptyMoment : uint8_t { kEmptyFrame = 1, kEmptyPhysicsStep = 2 };
    virtual uint8_t EmptyMoments() const { return 0; }

  private:
    friend class Engine;
    friend class SceneObject;
    friend class Contacts;

    SceneObject* object_ = nullptr;
    uint64_t seq_ = 0;
    Kind kind_ = Kind::Other;
    int order_ = 0;             // ExecutionOrder, read once when the engine takes the component in
    uint8_t emptyMoments_ = 0;  // EmptyMoments, read then too
    bool enabled_ = true;
    bool flushed_ = false;  // the engine's moment lists know of it
    bool inLive_ = false;   // on the list the moment loops walk
    bool created_ = false;
    bool on_ = false;  // Enabled ran and Disabled has not yet
    bool firstFrameDone_ = false;
    bool destroyed_ = false;
};

template <class Derived, class Base = Component>
class ComponentOf : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    std::size_t TypeSize() const override { return sizeof(Derived); }

  protected:
    // A moment is empty when the name still finds the one declared by Component: no class on
    // the way down declares it again. An override this cannot see counts as work.
    uint8_t EmptyMoments() const override {
        uint8_t empty = 0;
        if constexpr (requires { &Derived::Frame; })
            if constexpr (std::is_same_v<decltype(&Derived::Frame), void (Component::*)()>)
                empty |= Component::kEmptyFrame;
        if constexpr (requires { &Derived::PhysicsStep; })
            if constexpr (std::is_same_v<decltype(&Derived::PhysicsStep), void (Component::*)()>)
                empty |= Component::kEmptyPhysicsStep;
        return empty;
    }
};

}  // namespace engine
