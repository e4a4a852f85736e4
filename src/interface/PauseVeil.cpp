#include "interface/PauseVeil.h"

#include "foundation/MainAssets.h"

namespace tf {

void PauseVeil::Start() {
  const bool mouse = MainAssets::I().gameSettings->currentPlatform == CurrentPlatform::WebGL;
  if (mouseNote) mouseNote->SetActive(mouse);
  if (touchNote) touchNote->SetActive(!mouse);
}

void PauseVeil::OnApplicationPause(bool paused) {
  if (veil) veil->SetActive(paused);
}

}  // namespace tf
