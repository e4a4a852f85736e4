#include "engine/render/Renderers.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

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
  for (int i = 0; i < 8 && !found; ++i) {
    if (Scene* s = e.SceneByBuildIndex(i)) search(*s);
  }
  return found;
}

void ParticleSystem::Play() {
  playing_ = true;
  elapsed_ = 0;
}

ParticleSystem::Particle ParticleSystem::ParticleAt(int i) const {
  const float a = static_cast<float>(i) * 2.3999632f;
  const float up = 0.35f + 0.5f * std::fmod(static_cast<float>(i) * 0.618034f, 1.0f);
  const Vector3 dir{std::cos(a) * (1 - up), up, std::sin(a) * (1 - up)};
  float t = elapsed_;
  if (loop) t = std::fmod(t + static_cast<float>(i) * duration / static_cast<float>(burstCount), duration);
  const float life = std::clamp(t / duration, 0.0f, 1.0f);
  return {transform().position() + dir * (startSpeed * t) + Vector3{0, -4.0f * t * t, 0}, startSize * (1 - 0.7f * life),
          1 - life};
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
