/*
 * Makes clones by running a template's builder again and then copying the original's name, local
 * transform and active flag over the result. The finished clone is handed to a parent or a scene,
 * which owns it from then on. Named builders sit in one process-wide registry, while the templates
 * built from them are cached per engine, on first load.
 */
#include "engine/Resources.h"

#include <map>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace tf {

namespace {
// Made on the first call, so a Register that runs during static initialisation finds the map
// ready.
std::map<std::string, TemplateBuilder>& Registry() {
  static std::map<std::string, TemplateBuilder> registry;
  return registry;
}
}  // namespace

GameObject& CreateTemplate(std::string name, TemplateBuilder build) {
  return Engine::Current().CreateTemplate(std::move(name), std::move(build));
}

std::unique_ptr<GameObject> BuildClone(const GameObject& original) {
  const TemplateDef* def = original.templateDef();
  if (!def) throw std::invalid_argument("'" + original.name + "' is not a template or a clone of one");
  auto clone = std::make_unique<GameObject>(original.name);
  clone->templateDef_ = def;
  def->build(*clone);
  // Name, placement and active flag are copied after the build, or the builder's own values would
  // win.
  clone->name = original.name;
  clone->transform().localPosition(original.transform().localPosition());
  clone->transform().localRotation(original.transform().localRotation());
  clone->transform().localScale(original.transform().localScale());
  clone->activeSelf_ = original.activeSelf();
  return clone;
}

namespace {
GameObject& AddToActiveScene(std::unique_ptr<GameObject> clone) {
  Scene* scene = Engine::Current().ActiveScene();
  if (!scene) scene = &Engine::Current().PersistentScene();
  return scene->Adopt(std::move(clone));
}
}  // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  auto clone = BuildClone(original);
  if (parent) return parent->gameObject().Adopt(std::move(clone), false);
  return AddToActiveScene(std::move(clone));
}

GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation) {
  auto clone = BuildClone(original);
  // Replaces the copied placement before adoption; the scale stays the original's.
  clone->transform().localPosition(position);
  clone->transform().localRotation(rotation);
  return AddToActiveScene(std::move(clone));
}

void Destroy(GameObject& object) {
  Engine::Current().Destroy(object);
}

void Resources::Register(const std::string& name, TemplateBuilder build) {
  Registry()[name] = std::move(build);
}
void Resources::Unregister(const std::string& name) {
  Registry().erase(name);
}

GameObject* Resources::Load(const std::string& name) {
  return Engine::Current().LoadResource(name);
}

GameObject* Engine::LoadResource(const std::string& name) {
  auto cached = resourceCache_.find(name);
  // A cached template outlives Unregister and a second Register of its name. A miss is not cached,
  // so a name registered later is still found.
  if (cached != resourceCache_.end()) return cached->second;
  auto it = Registry().find(name);
  if (it == Registry().end()) return nullptr;
  ++resourceLoads_;
  GameObject& t = CreateTemplate(name, it->second);
  resourceCache_[name] = &t;
  return &t;
}

}  // namespace tf
