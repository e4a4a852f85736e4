// Base of everything poolable. Called on a template, GetPooledInstance
// hands out a copy from the template's pool; called on a copy,
// ReturnToPool gives it back (or destroys it when it has no pool).
#pragma once

#include <typeinfo>

#include "platform/Behaviour.h"
#include "platform/Object.h"

namespace tf {

class ObjectPool;

// How a class's pool is made: with a canvas (interface copies), and
// whether a restart of the run deactivates its copies.
struct PoolFlags {
  bool isCanvasObject;
  bool shouldReset;
};

class PooledObject : public Behaviour {
 public:
  const char* ClassName() const override { return "PooledObject"; }

  ObjectPool* Pool() const { return pool_.Get(); }
  void Pool(ObjectPool* pool);

  template <class T>
  T& GetPooledInstance() {
    PooledObject& copy = TakeFromPool();
    T* t = dynamic_cast<T*>(&copy);
    if (!t) throw std::bad_cast();
    return *t;
  }

  void ReturnToPool();

 protected:
  virtual PoolFlags GetPoolFlags() const { return {false, true}; }

 private:
  PooledObject& TakeFromPool();
  Handle<ObjectPool> pool_;          // on a copy: the pool that made it
  Handle<ObjectPool> templatePool_;  // on a template: its pool, once asked
};

}  // namespace tf
