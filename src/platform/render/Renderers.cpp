/*
 * Finds the main camera by its tag and keeps the clock of particle systems: Play rewinds it, and
 * Update advances it and ends a system that does not loop.
 */
#include "platform/render/Renderers.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace tf {

Camera* Camera::main() {
  Camera* found = nullptr;
  auto search = [&found](const Scene& s) {
    for (const auto& root : s.roots()) {
      if (found || !root->activeInHierarchy()) continue;
      std::vector<Camera*> cameras;
      root->GetComponentsInChildren<Camera>(cameras);
      for (Camera* c : cameras) {
        if (!found && c->gameObject().activeInHierarchy() && c->gameObject().CompareTag("MainCamera")) found = c;
      }
    }
  };
  Engine& e = Engine::Current();
  // Scenes are searched in build order, indices 0 to 7, and the first active match wins.
  for (int i = 0; i < 8 && !found; ++i) {
    if (Scene* s = e.SceneByBuildIndex(i)) search(*s);
  }
  return found;
}

void ParticleSystem::Play() {
  playing_ = true;
  elapsed_ = 0;
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  if (!playing_) return;
  elapsed_ += Time::deltaTime();
  if (!loop && elapsed_ >= duration) playing_ = false;
}

}  // namespace tf
