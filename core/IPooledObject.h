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

// Marks a pooled object that is lent (out of its queue while in use, given back after) rather
// than handed out in turn: the tiles.
class ILentObject {
  protected:
    ILentObject() = default;
    ILentObject(const ILentObject&) = default;
    ILentObject& operator=(const ILentObject&) = default;
    virtual ~ILentObject() = default;
};

// What the pool tells when its stock is made (the run lifecycle waits for it), so the pool
// needs no more of the lifecycle than this.
class IStockListener {
  public:
    virtual void StockMade() = 0;

  protected:
    IStockListener() = default;
    IStockListener(const IStockListener&) = default;
    IStockListener& operator=(const IStockListener&) = default;
    virtual ~IStockListener() = default;
};

}  // namespace core
