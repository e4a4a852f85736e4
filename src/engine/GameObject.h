// A node of the scene graph: name, tag, activation, parent and children, a
// transform and components. Objects are built detached (by a scene or
// template builder) and come alive when they join a loaded scene; hooks run
// only for objects that are active in a loaded scene.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace tf {

class Scene;
class Behaviour;
struct TemplateDef;

class GameObject;
std::unique_ptr<GameObject> BuildClone(const GameObject& original);

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  Scene* scene() const;

  // Creates a child (active by default) and returns it.
  GameObject& AddChild(std::string childName);
  // Moves this object under `newParent` (or to its scene's roots when null).
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  // Takes ownership of a detached object as a child.
  GameObject& Adopt(std::unique_ptr<GameObject> child, bool worldPositionStays = false);

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool CompareTag(const std::string& t) const { return tag == t; }
  // First active object of exactly this name in the loaded scenes.
  static GameObject* Find(const std::string& name);
  GameObject* FindChild(const std::string& name);  // depth first, this object included

  const TemplateDef* templateDef() const { return templateDef_; }

 private:
  friend class Scene;
  friend class SceneManager;
  friend class Engine;
  friend class Component;
  friend std::unique_ptr<GameObject> BuildClone(const GameObject& original);

  void AttachComponent(std::unique_ptr<Component> c);
  void RefreshActive();  // recomputes activeInHierarchy and runs the hooks
  void SetSceneRecursive(Scene* s);
  std::unique_ptr<GameObject> Detach();
  void JoinedParent();  // counts its colliders in the new parents

  static GameObject* constructing_;  // the owner of the component being built

  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  const TemplateDef* templateDef_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // The last two component types asked for and their answers, the latest
  // first: components are never taken off a living object, so an answer
  // holds until one is added.
  struct LookUp {
    const std::type_info* type = nullptr;
    void* answer = nullptr;
  };
  void ForgetLookUps() const { lookUps_[0] = lookUps_[1] = LookUp{}; }
  mutable LookUp lookUps_[2];
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  GameObject* previous = constructing_;
  constructing_ = this;
  std::unique_ptr<T> c;
  try {
    c = std::make_unique<T>(std::forward<Args>(args)...);
  } catch (...) {
    constructing_ = previous;
    throw;
  }
  constructing_ = previous;
  T& ref = *c;
  AttachComponent(std::move(c));
  return ref;
}

template <class T>
T* GameObject::GetComponent() const {
  if (lookUps_[0].type == &typeid(T)) return static_cast<T*>(lookUps_[0].answer);
  if (lookUps_[1].type == &typeid(T)) return static_cast<T*>(lookUps_[1].answer);
  T* found = nullptr;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) {
      found = t;
      break;
    }
  }
  lookUps_[1] = lookUps_[0];
  lookUps_[0] = {&typeid(T), found};
  return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeSelf_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : children_) {
    if (!includeInactive && !child->activeSelf_) continue;
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeSelf_) return;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* Component::GetComponent() const {
  return owner_.GetComponent<T>();
}

}  // namespace tf
