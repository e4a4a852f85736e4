// Hardcore mode shows its particles, but never in front of the cube or of
// the tiles just ahead of it, where the player decides: every particle of
// every frame of a hardcore phase is projected through the main camera as
// the renderer draws it, and checked against the cube and those tiles.
#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "engine/render/Renderers.h"
#include "support/GameTest.h"

namespace tf::test {
namespace {

struct Box2 {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  void Add(Vector2 p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  bool Touches(Vector2 c, float r) const { return c.x + r > x0 && c.x - r < x1 && c.y + r > y0 && c.y - r < y1; }
};

class HardcoreView : public GameTest {
 protected:
  static constexpr float W = 540, H = 960;

  // The main camera's view and projection, as the renderer builds them.
  glm::mat4 ViewProjection() {
    Camera* camera = Camera::main();
    const Transform& t = camera->transform();
    const Vector3 eye = t.position();
    const Quaternion q = t.rotation();
    const glm::mat4 view = glm::lookAt(eye, eye + q * Vector3{0, 0, 1}, q * Vector3{0, 1, 0});
    return glm::perspective(glm::radians(camera->fieldOfView), W / H, camera->nearClipPlane, camera->farClipPlane) *
           view;
  }
  // Pixels, y up; false behind the camera.
  static bool Project(const glm::mat4& vp, Vector3 p, Vector2& out) {
    const glm::vec4 c = vp * glm::vec4(p, 1);
    if (c.w <= 0.01f) return false;
    out = {(c.x / c.w * 0.5f + 0.5f) * W, (c.y / c.w * 0.5f + 0.5f) * H};
    return true;
  }
  static Box2 ScreenBox(const glm::mat4& vp, Vector3 centre, Vector3 half) {
    Box2 b;
    for (int k = 0; k < 8; ++k) {
      Vector2 p;
      if (Project(vp, centre + Vector3{k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, k & 4 ? half.z : -half.z},
                  p))
        b.Add(p);
    }
    return b;
  }
  // Resting tiles of the next three steps ahead of the cube.
  std::vector<Vector3> TilesAhead(Vector3 cube) {
    std::vector<Vector3> ahead;
    for (const char* pool : {"Tile Pool", "SpikeTile Pool"}) {
      GameObject* p = GameObject::Find(pool);
      if (!p) continue;
      for (const auto& child : p->children()) {
        if (!child->activeSelf()) continue;
        const Vector3 at = child->transform().position();
        const float forward = at.z - cube.z, left = cube.x - at.x;
        if (std::abs(at.y) < 0.01f && forward > -3 && left > -3 && forward + left > 3 && forward + left < 21)
          ahead.push_back(at);
      }
    }
    return ahead;
  }
};

TEST_F(HardcoreView, ItsParticlesShowButNeverCoverTheCubeOrTheTilesAhead) {
  Seconds(1);
  Game().hardcoreModeProbability = -1;  // the first hardcore check of the run starts it
  autoplay = true;
  for (int i = 0; i < 60 * 40 && !Game().hardcoreActivated(); ++i) Frames(1);
  ASSERT_TRUE(Game().hardcoreActivated());
  std::vector<ParticleSystem*> systems;
  Game().cameraParticles->GetComponentsInChildren<ParticleSystem>(systems);
  ASSERT_FALSE(systems.empty());

  int frames = 0, shown = 0, covering = 0, checkedTiles = 0;
  for (; Game().hardcoreActivated() && frames < 60 * 12; ++frames) {
    Frames(1);
    if (Player().playerState() == PlayerState::Dead) break;
    const glm::mat4 vp = ViewProjection();
    const Vector3 cube = Player().transform().position();
    std::vector<Box2> keepClear{ScreenBox(vp, cube, Vector3{0.6f})};
    for (const Vector3& t : TilesAhead(cube)) keepClear.push_back(ScreenBox(vp, t, {3, 0.5f, 3}));
    checkedTiles += static_cast<int>(keepClear.size()) - 1;
    for (ParticleSystem* s : systems) {
      if (!s->isPlaying()) continue;
      for (int i = 0; i < s->burstCount; ++i) {
        const ParticleSystem::Particle p = s->ParticleAt(i);
        if (p.alpha * s->startColor.a < 0.05f) continue;  // faded out
        Vector2 c, edge;
        if (!Project(vp, p.position, c) ||
            !Project(vp, p.position + Camera::main()->transform().rotation() * Vector3{p.size / 2, 0, 0}, edge)) {
          continue;
        }
        const float r = glm::length(edge - c) * 1.5f;  // a cube seen at an angle
        if (c.x + r < 0 || c.x - r > W || c.y + r < 0 || c.y - r > H) continue;
        ++shown;
        for (const Box2& b : keepClear) covering += b.Touches(c, r) ? 1 : 0;
      }
    }
  }
  EXPECT_GE(frames, 60 * 9) << "a whole hardcore phase, the cube alive";
  EXPECT_GT(shown, frames * 10) << "the particles are on screen";
  EXPECT_GT(checkedTiles, frames) << "tiles ahead were there to check";
  EXPECT_EQ(covering, 0) << "particles drawn over the cube or the tiles ahead";
}

}  // namespace
}  // namespace tf::test
