/*
 * Picks the mouse or the touch note once, at Start, then switches the veil with each pause and
 * resume.
 */
#include "interface/PauseVeil.h"

#include "engine/Application.h"

namespace tf {

void PauseVeil::Start() {
  const bool mouse = !Application::touchScreen();
  if (mouseNote) mouseNote->SetActive(mouse);
  if (touchNote) touchNote->SetActive(!mouse);
}

void PauseVeil::OnApplicationPause(bool paused) {
  if (veil) veil->SetActive(paused);
}

}  // namespace tf
