#pragma once

namespace core {

// Implemented by components that set themselves up each time the pool hands their object out.
// Called after the object has been placed and activated, in the order the components are
// attached.
class IPooledObject {
  public:
    virtual void OnObjectSpawn() = 0;

  protected:
    IPooledObject() = default;
    IPooledObject(const IPooledObject&) = default;
    IPooledObject& operator=(const IPooledObject&) = default;
    virtual ~IPooledObject() = default;
};

}  // namespace core
