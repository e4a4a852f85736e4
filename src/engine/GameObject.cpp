/*
 * Maintains the scene tree as objects are created, adopted, moved, switched on or off and
 * destroyed. A parent or a scene owns each attached object through a unique_ptr, while parent_ and
 * scene_ are plain back pointers that must change along with that ownership. Moves share one
 * pattern: take the object out of its old list, set the pointers, invalidate the transform, put it
 * in the new list, add its collider count to the new ancestors, and only then call RefreshActive.
 * That call comes last because it can run behaviour hooks, which should meet a finished tree.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace tf {

GameObject* GameObject::constructing_ = nullptr;

// owner_ is a reference, so it must be bound in the initializer list; the lambda gives a place to
// throw before a null pointer could be dereferenced. AddComponent sets constructing_ around the
// constructor call and restores the previous value, so a component may add another from its own
// constructor.
Component::Component()
    : owner_(*[] {
        if (!GameObject::constructing_)
          throw std::logic_error("a component must be added with GameObject::AddComponent");
        return GameObject::constructing_;
      }()) {}

Component::~Component() = default;

Transform& Component::transform() const {
  return owner_.transform();
}

GameObject::GameObject(std::string objectName) : name(std::move(objectName)), transform_(*this) {}

GameObject::~GameObject() {
  // Children go first, then this object's components, so no component sees
  // a half-destroyed parent.
  while (!children_.empty()) children_.pop_back();
  // Components go in reverse order of adding. The cached answers are dropped before each one goes,
  // because a destructor may call GetComponent and fill the cache with a pointer that is about to
  // die.
  while (!components_.empty()) {
    ForgetLookUps();
    components_.pop_back();
  }
  ForgetLookUps();
}

Scene* GameObject::scene() const {
  return scene_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::RefreshActive() {
  // A root has no parent to ask, so it counts as live when its scene is loaded; an object with
  // neither stays inactive.
  const bool parentLive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->isLoaded());
  const bool now = activeSelf_ && parentLive;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // The physics does not place colliders while they sleep.
  if (now && transform_.colliders_ > 0) transform_.ReportMove(true);
  // RefreshLive reaches all behaviours of this object before the first hook runs, so a hook does
  // not meet a sibling with a stale state.
  for (const auto& c : components_) {
    if (auto* b = c->AsBehaviour()) b->RefreshLive();
  }
  // Hooks may change this object's activity or add components and children:
  // iterate by index and stop once the object is no longer in the state the
  // walk began for.
  for (size_t i = 0; i < components_.size() && activeInHierarchy_ == now; ++i) {
    if (auto* b = components_[i]->AsBehaviour()) {
      if (now) {
        b->BecameActive();
      } else {
        b->BecameInactive();
      }
    }
  }
  for (size_t i = 0; i < children_.size() && activeInHierarchy_ == now; ++i) children_[i]->RefreshActive();
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  components_.push_back(std::move(c));
  // A cached null for this component's type would otherwise hide the new component from
  // GetComponent.
  ForgetLookUps();
  if (auto* b = raw->AsBehaviour()) {
    b->RefreshLive();
    if (activeInHierarchy_) b->BecameActive();
  }
}

void GameObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& child : children_) child->SetSceneRecursive(s);
}

GameObject& GameObject::AddChild(std::string childName) {
  return Adopt(std::make_unique<GameObject>(std::move(childName)));
}

GameObject& GameObject::Adopt(std::unique_ptr<GameObject> child, bool worldPositionStays) {
  GameObject& ref = *child;
  // The world pose has to be read before parent_ changes, since afterwards it would be computed
  // against the new parent. Unlike SetParent, this method restores position and rotation but not
  // scale.
  const Vector3 worldPos = ref.transform_.position();
  const Quaternion worldRot = ref.transform_.rotation();
  child->parent_ = this;
  child->transform_.Invalidate();
  child->SetSceneRecursive(scene_);
  children_.push_back(std::move(child));
  ref.JoinedParent();
  if (worldPositionStays) {
    ref.transform_.position(worldPos);
    ref.transform_.rotation(worldRot);
  }
  ref.RefreshActive();
  return ref;
}

// Hands ownership to the caller and leaves scene_ and activeInHierarchy_ as they were; SetParent
// updates both afterwards.
std::unique_ptr<GameObject> GameObject::Detach() {
  std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else if (scene_) {
    list = &scene_->roots_;
  } else {
    throw std::logic_error("GameObject '" + name + "' is not owned by a parent or a scene");
  }
  auto it = std::find_if(list->begin(), list->end(), [this](const auto& p) { return p.get() == this; });
  std::unique_ptr<GameObject> self = std::move(*it);
  list->erase(it);
  if (transform_.colliders_ > 0) {
    // Runs while parent_ still points to the old parent, as the walk up starts there.
    for (GameObject* p = parent_; p; p = p->parent_) p->transform_.colliders_ -= transform_.colliders_;
    if (Engine::HasCurrent()) Engine::Current().Physics().HierarchyChanged();
  }
  parent_ = nullptr;
  transform_.Invalidate();
  return self;
}

// colliders_ counts a whole subtree, so each ancestor gains the full number: a subtree of 3
// joining a parent with 2 makes that parent 5 and adds 3 to each object above it.
void GameObject::JoinedParent() {
  if (transform_.colliders_ == 0) return;
  for (GameObject* p = parent_; p; p = p->parent_) p->transform_.colliders_ += transform_.colliders_;
  if (Engine::HasCurrent()) Engine::Current().Physics().HierarchyChanged();
  transform_.ReportMove(true);  // its world placement follows the new parent
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Walking up from the new parent finds this object if it is that parent or one of its ancestors.
  // Such a move would make a ring that owns itself and hangs from no root.
  for (GameObject* p = newParent; p; p = p->parent_) {
    if (p == this) throw std::invalid_argument("cannot parent a game object to its own descendant");
  }
  const Vector3 worldPos = transform_.position();
  const Quaternion worldRot = transform_.rotation();
  const Vector3 worldScale = transform_.lossyScale();
  Scene* oldScene = scene_;
  std::unique_ptr<GameObject> self = Detach();
  if (newParent) {
    parent_ = newParent;
    transform_.Invalidate();
    SetSceneRecursive(newParent->scene_);
    newParent->children_.push_back(std::move(self));
    JoinedParent();
  } else {
    if (!oldScene) throw std::logic_error("cannot unparent an object outside every scene");
    SetSceneRecursive(oldScene);
    oldScene->roots_.push_back(std::move(self));
    JoinedParent();
  }
  if (worldPositionStays) {
    transform_.position(worldPos);
    transform_.rotation(worldRot);
    // Dividing by the new parent's scale keeps the world size: world scale 3 under a parent of
    // scale 2 gives local scale 1.5. A root divides by 1.
    const Vector3 parentScale = newParent ? newParent->transform_.lossyScale() : Vector3{1, 1, 1};
    transform_.localScale(worldScale / parentScale);
  }
  RefreshActive();
}

GameObject* GameObject::FindChild(const std::string& wanted) {
  if (name == wanted) return this;
  for (auto& child : children_) {
    if (GameObject* g = child->FindChild(wanted)) return g;
  }
  return nullptr;
}

GameObject* GameObject::Find(const std::string& wanted) {
  return Engine::Current().FindActiveObject(wanted);
}

}  // namespace tf
