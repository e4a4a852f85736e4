// The menu's side panels, each built into its (already made) panel object.
#pragma once

#include "engine/GameObject.h"
#include "interface/MenuController.h"

namespace tf::content {

void BuildShop(GameObject& panel);
void BuildSettings(GameObject& panel);
void BuildCredits(GameObject& panel);
// The gift calendar; its close control also closes the menu's panel.
void BuildGiftPanel(GameObject& panel, MenuController& menu);

}  // namespace tf::content
