// Rendering components as data: what is drawn with which material. The
// renderer of the window builds reads them; the headless build only keeps
// them, so tests can check what a player would see.
#pragma once

#include <memory>
#include <string>

#include "engine/Assets.h"
#include "engine/Behaviour.h"
#include "engine/Component.h"

namespace tf {

class Renderer : public Component {
 public:
  const char* ClassName() const override { return "Renderer"; }
  bool enabled = true;
  std::string mesh;                   // generated mesh's name
  std::shared_ptr<Material> sharedMaterial;
};

class MeshRenderer : public Renderer {
 public:
  const char* ClassName() const override { return "MeshRenderer"; }
};

class SkinnedMeshRenderer : public Renderer {
 public:
  const char* ClassName() const override { return "SkinnedMeshRenderer"; }
};

class SpriteRenderer : public Component {
 public:
  const char* ClassName() const override { return "SpriteRenderer"; }
  std::shared_ptr<Sprite> sprite;
  Color color{1, 1, 1, 1};
};

class TrailRenderer : public Component {
 public:
  const char* ClassName() const override { return "TrailRenderer"; }
  bool emitting = false;
  float time = 0.5f;  // seconds a trail point lives
  Color color{1, 1, 1, 0.6f};
  void Clear() { ++clearCount; }
  int clearCount = 0;
};

// A particle effect: a burst or a loop, started when its object is enabled
// (play on awake) or by Play.
class ParticleSystem : public Behaviour {
 public:
  const char* ClassName() const override { return "ParticleSystem"; }
  bool playOnAwake = true;
  bool loop = false;
  int burstCount = 12;
  float duration = 1;     // seconds of one cycle
  float startSpeed = 4;   // units per second
  float startSize = 0.4f;
  Color startColor{1, 1, 1, 1};
  void Play();
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  float elapsed() const { return elapsed_; }

  // Where particle `index` (of `burstCount`) is now, in world units: each
  // flies off in its own fixed direction at `startSpeed` and falls, shrinks
  // and fades over `duration` (loops run each particle on its own phase).
  struct Particle {
    Vector3 position;
    float size;
    float alpha;  // times startColor's alpha
  };
  Particle ParticleAt(int index) const;
  void OnEnable() override;
  void Update() override;

 private:
  bool playing_ = false;
  float elapsed_ = 0;
};

class Camera : public Component {
 public:
  const char* ClassName() const override { return "Camera"; }
  // The first active camera tagged "MainCamera", or null.
  static Camera* main();
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 400;
  bool orthographic = false;
  float orthographicSize = 10;
};

class Light : public Component {
 public:
  const char* ClassName() const override { return "Light"; }
  Color color{1, 1, 1, 1};
  float intensity = 1;
};

}  // namespace tf
