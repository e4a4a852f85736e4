// Base of everything attached to a game object. The owning object is known
// already inside the constructor, so constructors may subscribe listeners
// bound to their component.
#pragma once

#include <string>

#include "engine/Object.h"

namespace tf {

class GameObject;
class Transform;
class Collider;
class Behaviour;

class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject& gameObject() const { return owner_; }
  Transform& transform() const;
  // The class name that the automation interface finds components by.
  virtual const char* ClassName() const { return "Component"; }

  template <class T>
  T* GetComponent() const;
  // The physics finds its colliders among an object's components this way,
  // without a type look-up.
  virtual Collider* AsCollider() { return nullptr; }
  // The same for the engine's walks over behaviours (activation, contacts).
  virtual Behaviour* AsBehaviour() { return nullptr; }

 private:
  GameObject& owner_;
};

}  // namespace tf
