// Rendering components as data: what is drawn with which material. The
// renderer of the window builds reads them; the headless build only keeps
// them, so tests can check what a player would see.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Behaviour.h"
#include "engine/Component.h"

namespace tf {

class Renderer : public Component {
 public:
  const char* ClassName() const override { return "Renderer"; }
  bool enabled = true;
  std::string mesh;  // generated mesh's name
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

// A trail: while it is emitting, the places its object passes through are
// kept for `time` seconds, and the trail is drawn through them as a ribbon
// that faces the camera, `width` wide, fading from the object to nothing
// at its oldest place. `mesh` is the unit ribbon piece
// (x across in [-0.5, 0.5], y along in [0, 1]); no mesh, no trail.
class TrailRenderer : public Behaviour {
 public:
  // Room for the places of a trail at top speed, so that one never grows in a run.
  TrailRenderer() { points_.reserve(64); }
  const char* ClassName() const override { return "TrailRenderer"; }
  bool emitting = false;
  float time = 0.5f;  // seconds a trail point lives
  float width = 0.5f;
  float minVertexDistance = 0.35f;  // world units between kept places
  Color color{1, 1, 1, 0.6f};
  std::string mesh;
  // Forgets the places kept so far.
  void Clear() {
    ++clearCount;
    points_.clear();
  }
  int clearCount = 0;
  // Keeps the object's place once everything has moved this frame.
  void LateUpdate() override;
  // Each piece of the ribbon as seen from `eye`: the matrix that takes the
  // unit piece there and its opacity (times `color`'s alpha).
  template <class F>
  void ForEachSegment(const Vector3& eye, F f) const {
    for (size_t i = 1; i < points_.size(); ++i) {
      const Point& a = points_[i - 1];  // the newer end
      const Point& b = points_[i];
      const Vector3 along = b.at - a.at;
      const float length = glm::length(along);
      if (length < 1e-4f || time <= 0) continue;
      const float youth = 1 - Clamp01((a.age + b.age) * 0.5f / time);
      Vector3 across = glm::cross(along, eye - a.at);
      const float acrossLength = glm::length(across);
      if (acrossLength < 1e-6f) continue;
      across *= width / acrossLength;
      const Vector3 facing = glm::cross(across, along) / (glm::length(across) * length);
      const glm::mat4 m(glm::vec4(across, 0), glm::vec4(along, 0), glm::vec4(facing, 0), glm::vec4(a.at, 1));
      f(m, youth * youth);
    }
  }

 private:
  struct Point {
    Vector3 at;
    float age;  // seconds since it was kept
  };
  std::vector<Point> points_;  // newest first
  static constexpr int REST_CHECK_FRAMES = 6;
  int restingFrames_ = 0;
};

// A particle effect: a burst or a loop, started when its object is enabled
// (play on awake) or by Play.
class ParticleSystem : public Behaviour {
 public:
  const char* ClassName() const override { return "ParticleSystem"; }
  bool playOnAwake = true;
  bool loop = false;
  int burstCount = 12;
  float duration = 1;    // seconds of one cycle
  float startSpeed = 4;  // units per second
  float startSize = 0.4f;
  float endSize = 0.3f;  // times startSize, at the end of a particle's life
  float gravity = 4;     // units per second per second, downwards
  // Up to this share slower than `startSpeed`, each particle at its own pace.
  float speedJitter = 0;
  // Sparkles: each particle's size beats this many times a second (on its
  // own phase) and it turns `spin` degrees a second; 0 for neither.
  float twinkle = 0;
  float spin = 0;
  Color startColor{1, 1, 1, 1};
  void Play();
  void Stop() {
    playing_ = false;
    stale_ = true;
  }
  bool isPlaying() const { return playing_; }
  float elapsed() const { return elapsed_; }

  // The mesh each particle is drawn as (a unit one, scaled by its size);
  // no mesh, nothing drawn.
  std::string mesh;

  // Where particle `index` (of `burstCount`) is now, in world units: each
  // flies off in its own fixed direction at `startSpeed` and falls, shrinks
  // and fades over `duration` (loops run each particle on its own phase).
  struct Particle {
    Vector3 position;
    float size;
    float alpha;      // times startColor's alpha
    float angle = 0;  // degrees turned about its own upright
  };
  Particle ParticleAt(int index) const;
  // The live particles as the last frame (or Play) left them, placed from
  // the system's object (so they ride along when it moves); worked out when
  // first asked for after a step, so a run that draws nothing pays nothing.
  const std::vector<Particle>& particles() const;
  void OnEnable() override;
  void Update() override;

 private:
  Particle Offset(int index) const;
  bool playing_ = false;
  float elapsed_ = 0;
  mutable std::vector<Particle> particles_;
  mutable bool stale_ = true;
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
