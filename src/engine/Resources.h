// Templates ("prefabs") and resources loaded by name. A template is a
// builder function plus the object it built once, kept inactive outside
// every scene. Instantiate runs the builder again: a clone's internal
// references are wired by the builder, never remapped.
#pragma once

#include <string>

#include "engine/Function.h"
#include "engine/GameObject.h"

namespace tf {

using TemplateBuilder = Function<void(GameObject&)>;

// Makes a template in the current engine.
GameObject& CreateTemplate(std::string name, TemplateBuilder build);

// A clone of `original` (a template or a template's clone), with its local
// placement and active state, under `parent` or else in the active scene.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation);

template <class T>
T& Instantiate(const T& component, Transform* parent = nullptr) {
  GameObject& clone = Instantiate(component.gameObject(), parent);
  T* t = clone.GetComponent<T>();
  if (!t) throw std::logic_error("the clone of '" + clone.name + "' lacks the component it was cloned for");
  return *t;
}

// Deferred to the end of the frame.
void Destroy(GameObject& object);

class Resources {
 public:
  // Makes a resource known by name (process-wide); the engine builds its
  // template on first load.
  static void Register(const std::string& name, TemplateBuilder build);
  static void Unregister(const std::string& name);
  // The resource's template, or null when no resource has that name.
  static GameObject* Load(const std::string& name);
  template <class T>
  static T* Load(const std::string& name) {
    GameObject* g = Load(name);
    return g ? g->GetComponent<T>() : nullptr;
  }
};

}  // namespace tf
