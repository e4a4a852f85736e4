#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "foundation/CanvasPooledObject.h"
#include "foundation/GameEvents.h"
#include "foundation/ObjectPool.h"
#include "foundation/PoolReset.h"
#include "foundation/PooledObject.h"
#include "foundation/StaticGameController.h"

namespace tf {

void PooledObject::Pool(ObjectPool* pool) {
  pool_ = pool;
}

ObjectPool& PooledObject::TemplatePool() {
  if (!templatePool_) {
    const PoolFlags flags = GetPoolFlags();
    templatePool_ = &ObjectPool::GetPool(*this, flags.isCanvasObject, flags.shouldReset);
  }
  return *templatePool_;
}

PooledObject& PooledObject::TakeFromPool() {
  return TemplatePool().GetObject();
}

void PooledObject::WarmPool(int copies) {
  TemplatePool().Warm(copies);
}

void PooledObject::ReturnToPool() {
  if (ObjectPool* pool = pool_.Get()) {
    pool->AddObject(*this);
  } else {
    Destroy(gameObject());
  }
}

ObjectPool::ObjectPool(PooledObject& templateObject) : template_(&templateObject) {
  availableObjects_.reserve(32);
}

namespace {
// The last live copy of `copies`, taken out of it and woken; null when none is left.
PooledObject* WakeLast(std::vector<Handle<PooledObject>>& copies) {
  while (!copies.empty()) {
    Handle<PooledObject> h = copies.back();
    copies.pop_back();
    if (PooledObject* obj = h.Get()) return obj;
  }
  return nullptr;
}
}  // namespace

PooledObject& ObjectPool::GetObject() {
  // A copy given back first; then a copy made ahead, standing in for a new
  // clone in the order they were made.
  PooledObject* obj = WakeLast(availableObjects_);
  if (!obj) obj = WakeLast(asleep_);
  if (obj) {
    obj->waitingInPool_ = false;
    obj->gameObject().SetActive(true);
    return *obj;
  }
  if (!template_) throw std::logic_error("the template of pool '" + gameObject().name + "' is gone");
  GameObject& clone = Instantiate(template_->gameObject(), &transform());
  auto* copy = clone.GetComponent<PooledObject>();
  if (!copy) throw std::logic_error("a clone of '" + clone.name + "' has no poolable component");
  copy->Pool(this);
  return *copy;
}

void ObjectPool::Warm(int copies) {
  if (!template_) return;
  GameObject& host = gameObject();
  const size_t before = asleep_.size();
  while (static_cast<int>(host.children().size()) < copies) {
    // Built apart and put away asleep: nothing of it wakes (Awake, OnEnable)
    // before it is first handed out, as with a copy made then.
    std::unique_ptr<GameObject> clone = BuildClone(template_->gameObject());
    clone->SetActive(false);
    auto* copy = clone->GetComponent<PooledObject>();
    if (!copy) throw std::logic_error("a clone of '" + clone->name + "' has no poolable component");
    host.Adopt(std::move(clone), false);
    copy->Pool(this);
    copy->waitingInPool_ = true;
    asleep_.emplace_back(copy);
  }
  // The first made is handed out first, as new clones would be.
  std::reverse(asleep_.begin() + static_cast<std::ptrdiff_t>(before), asleep_.end());
}

void ObjectPool::AddObject(PooledObject& obj) {
  obj.gameObject().SetActive(false);
  // A copy listed twice would be handed out to two users at once.
  if (obj.waitingInPool_) return;
  obj.waitingInPool_ = true;
  availableObjects_.emplace_back(&obj);
}

void ObjectPool::TakeBackCopiesInUse() {
  std::vector<Handle<PooledObject>> takenBack;
  GameObject& host = gameObject();
  for (size_t i = 0; i < host.children().size(); ++i) {
    GameObject& child = *host.children()[i];
    child.SetActive(false);
    auto* copy = child.GetComponent<PooledObject>();
    if (!copy || copy->waitingInPool_ || copy->Pool() != this) continue;
    copy->waitingInPool_ = true;
    copy->OnTakenBackByReset();
    takenBack.emplace_back(copy);
  }
  // Behind the returned copies: what still holds on to a copy taken back
  // (a fade or a delayed return of another owner) is likely done with it
  // before it is handed out again.
  availableObjects_.insert(availableObjects_.begin(), takenBack.begin(), takenBack.end());
}

ObjectPool& ObjectPool::GetPool(PooledObject& templateObject, bool isCanvasObject, bool shouldReset) {
  const std::string poolName = templateObject.gameObject().name + " Pool";
  if (GameObject* existing = GameObject::Find(poolName)) {
    if (auto* pool = existing->GetComponent<ObjectPool>()) return *pool;
  }
  // Pools live in the scene that is never unloaded.
  GameObject& host = Engine::Current().PersistentScene().CreateObject(poolName);
  if (shouldReset) {
    auto& reset = host.AddComponent<PoolReset>();
    if (templateObject.gameObject().name == "Tile") reset.shouldInvokeEvent = true;
  }
  auto& pool = host.AddComponent<ObjectPool>(templateObject);
  if (isCanvasObject) {
    auto& canvas = host.AddComponent<Canvas>();
    canvas.renderMode = RenderMode::ScreenSpaceOverlay;
    canvas.sortingOrder = 3;
    auto& scaler = host.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 1920};
    scaler.screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    scaler.matchWidthOrHeight = 1;
    host.AddComponent<GraphicRaycaster>();
  }
  return pool;
}

std::map<std::string, std::size_t> ObjectPool::CopyCounts() {
  std::map<std::string, std::size_t> copies;
  for (const auto& root : Engine::Current().PersistentScene().roots()) {
    if (root->GetComponent<ObjectPool>()) copies[root->name] = root->children().size();
  }
  return copies;
}

std::map<std::string, std::size_t> ObjectPool::CopiesOut() {
  std::map<std::string, std::size_t> out;
  for (const auto& root : Engine::Current().PersistentScene().roots()) {
    if (!root->GetComponent<ObjectPool>()) continue;
    std::size_t& n = out[root->name];
    for (const auto& child : root->children()) {
      const auto* copy = child->GetComponent<PooledObject>();
      n += copy && !copy->waitingInPool();
    }
  }
  return out;
}

void PoolReset::Start() {
  GameEvents::RestartGameEvent.AddListener(*this, [this](GameRestartBehaviour behaviour) {
    if (auto* pool = GetComponent<ObjectPool>()) pool->TakeBackCopiesInUse();
    if (shouldInvokeEvent) {
      GameEvents::PoolResetEvent.Invoke(behaviour);
      if (behaviour == GameRestartBehaviour::Continue) StaticGameController::RestartContinue(true);
    }
  });
}

void CanvasPooledObject::UpdateLooking(const std::shared_ptr<Sprite>& sprite, const std::string& text) {
  if (!textReference || !imageReference) {
    textReference = GetComponent<Text>();
    imageReference = gameObject().GetComponentInChildren<Image>(true);
  }
  textReference->text = text;
  imageReference->sprite = sprite;
}

}  // namespace tf
