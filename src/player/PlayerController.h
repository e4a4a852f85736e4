// Shows the equipped skin and puts the player back at its start or restart
// position on a restart.
#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/render/Renderers.h"
#include "foundation/GameTypes.h"
#include "foundation/SkinData.h"

namespace tf {

class PlayerController : public Behaviour {
 public:
  const char* ClassName() const override { return "PlayerController"; }
  std::vector<Handle<GameObject>> skins;
  Handle<SkinnedMeshRenderer> magicCubeMesh;
  Vector3 restartPos{0, 2.25f, 0};

  void Start() override;
  SkinnedMeshRenderer* GetMeshRenderer() const { return magicCubeMesh.Get(); }
  Vector3 startPosition() const { return startPos; }

 private:
  void ChangeSkin(const SkinData& skinData);
  void HandleRestart(GameRestartBehaviour restartBehaviour);
  Vector3 startPos{0, 0, 0};
};

}  // namespace tf
