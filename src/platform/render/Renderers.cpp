#include "platform/render/Renderers.h"

#include "platform/Time.h"

namespace tf {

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
