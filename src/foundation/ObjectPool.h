// A pool of copies of one template, on its own scene object that survives
// scene changes. Copies are handed out last in, first out.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "foundation/PooledObject.h"

namespace tf {

class ObjectPool : public Behaviour {
 public:
  const char* ClassName() const override { return "ObjectPool"; }
  explicit ObjectPool(PooledObject& templateObject);

  // A reused copy is activated; a new clone keeps the template's state.
  PooledObject& GetObject();
  // A copy already waiting in the pool is not added twice.
  void AddObject(PooledObject& obj);
  // Makes copies until the pool holds `copies`, in use or waiting; each
  // stays asleep until it is first handed out.
  void Warm(int copies);
  // A restart: every copy not waiting in the pool is deactivated and waits
  // again, behind the copies that were returned before.
  void TakeBackCopiesInUse();
  const std::vector<Handle<PooledObject>>& availableObjects() const { return availableObjects_; }
  PooledObject* templateObject() const { return template_.Get(); }

  // Finds the pool named after the template ("<name> Pool") among the
  // active objects of the loaded scenes, or makes it.
  static ObjectPool& GetPool(PooledObject& templateObject, bool isCanvasObject, bool shouldReset);
  // The copies each pool of the running game holds (handed out or waiting),
  // by the pool's name: for checks that no pool grows.
  static std::map<std::string, std::size_t> CopyCounts();
  // Of those, the copies handed out and not back yet.
  static std::map<std::string, std::size_t> CopiesOut();

 private:
  Handle<PooledObject> template_;
  std::vector<Handle<PooledObject>> availableObjects_;
  // Copies made ahead by Warm, never handed out yet: taken only when no
  // returned copy waits, where a new clone would be made (last made first in).
  std::vector<Handle<PooledObject>> asleep_;
};

}  // namespace tf
