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
  stale_ = true;
}

ParticleSystem::Particle ParticleSystem::Offset(int i) const {
  const float a = static_cast<float>(i) * 2.3999632f;
  const float up = 0.35f + 0.5f * std::fmod(static_cast<float>(i) * 0.618034f, 1.0f);
  const Vector3 dir{std::cos(a) * (1 - up), up, std::sin(a) * (1 - up)};
  float t = elapsed_;
  if (loop) t = std::fmod(t + static_cast<float>(i) * duration / static_cast<float>(burstCount), duration);
  const float life = std::clamp(t / duration, 0.0f, 1.0f);
  float size = startSize * (1 - (1 - endSize) * life);
  if (twinkle > 0)
    size *= 0.55f + 0.45f * std::cos(6.2831853f * (twinkle * t + std::fmod(static_cast<float>(i) * 0.381966f, 1.0f)));
  const float pace = 1 - speedJitter * std::fmod(static_cast<float>(i) * 0.381966f + 0.2f, 1.0f);
  return {dir * (startSpeed * pace * t) + Vector3{0, -gravity * t * t, 0}, size, 1 - life,
          static_cast<float>(i) * 47.0f + spin * t};
}

ParticleSystem::Particle ParticleSystem::ParticleAt(int i) const {
  Particle p = Offset(i);
  p.position += transform().position();
  return p;
}

const std::vector<ParticleSystem::Particle>& ParticleSystem::particles() const {
  if (stale_) {
    stale_ = false;
    particles_.clear();
    if (playing_) {
      for (int i = 0; i < burstCount; ++i) particles_.push_back(Offset(i));
    }
  }
  return particles_;
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  if (!playing_) return;
  elapsed_ += Time::deltaTime();
  if (!loop && elapsed_ >= duration) playing_ = false;
  stale_ = true;
}

void TrailRenderer::LateUpdate() {
  // Where nothing is drawn a trail keeps no places, and the engine calls it
  // no more.
  if (!Engine::Current().FramesDrawn()) {
    Behaviour::LateUpdate();
    return;
  }
  if (points_.empty() && !emitting) return;
  // At rest there is one place and nothing to draw; whether the object has
  // moved off it is looked at only every few frames (the place stays kept,
  // so the ribbon still starts where the object rested).
  if (emitting && points_.size() == 1) {
    if (++restingFrames_ < REST_CHECK_FRAMES) return;
    restingFrames_ = 0;
    if (points_[0].at == transform().position()) return;
  }
  const float dt = Time::deltaTime();
  for (Point& p : points_) p.age += dt;
  while (!points_.empty() && points_.back().age >= time) points_.pop_back();
  if (!emitting) return;
  const Vector3 at = transform().position();
  // The newest place follows the object until it is far enough from the
  // one before it to be kept.
  if (points_.size() >= 2 && glm::distance(points_[1].at, points_[0].at) < minVertexDistance) {
    points_[0] = {at, 0};
  } else if (points_.empty() || points_[0].at != at) {
    points_.insert(points_.begin(), Point{at, 0});
  }
}

}  // namespace tf
