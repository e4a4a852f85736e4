// Base of everything poolable. Called on a template, GetPooledInstance
// hands out a copy from the template's pool; called on a copy,
// ReturnToPool gives it back (or destroys it when it has no pool). A
// restart of the run takes back the copies in use of a resettable pool.
#pragma once

#include <typeinfo>

#include "engine/Behaviour.h"
#include "engine/Object.h"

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
  // On a template: its pool holds at least `copies` copies from now on, the
  // new ones waiting, so that a run never has to make one.
  void WarmPool(int copies);
  // The copy is back in its pool, waiting to be handed out again.
  bool waitingInPool() const { return waitingInPool_; }

 protected:
  virtual PoolFlags GetPoolFlags() const { return {false, true}; }
  // A restart took this copy back while it was in use (it is inactive by
  // now): put it in the state a copy has when it goes back by itself.
  virtual void OnTakenBackByReset() {}

 private:
  friend class ObjectPool;
  PooledObject& TakeFromPool();
  ObjectPool& TemplatePool();  // made when first asked for
  bool waitingInPool_ = false;
  Handle<ObjectPool> pool_;          // on a copy: the pool that made it
  Handle<ObjectPool> templatePool_;  // on a template: its pool, once asked
};

}  // namespace tf
