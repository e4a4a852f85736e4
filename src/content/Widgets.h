// The building blocks of the interface scenes: canvases, panels, shapes,
// labels in one or two languages, buttons and yes-or-no questions. Sizes
// and places are in units of a 1080 x 1920 canvas, y up from its centre.
#pragma once

#include <string>

#include "engine/Animator.h"
#include "engine/Function.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalWindow.h"
#include "engine/ui/Switch.h"
#include "engine/ui/Text.h"

namespace tf::content {

// A root canvas laid out for a 1080 x 1920 screen, matched on the height.
GameObject& MakeCanvas(Scene& scene, const char* name, int sortingOrder,
                       RenderMode mode = RenderMode::ScreenSpaceOverlay);
// A panel shown by "WindowIn" and hidden by "WindowOut".
Animator& AddPanel(GameObject& panel, bool shown);
// A flat interface shape: a panel's backdrop, a button, a gem icon.
Image& AddShape(GameObject& parent, const char* name, const char* sprite, Vector2 size, Vector2 at, Color color);
// A full-screen shade or backdrop of `color`: stretched over the whole
// screen at every size (a shape of the reference's 1080x1920 elsewhere).
Image& AddBackdrop(GameObject& parent, const char* name, Color color);
Text& AddLabel(GameObject& parent, const char* name, const std::string& text, float size, Vector2 at);
// Gives a label its English and Portuguese texts.
Text& Translated(Text& label, const char* en, const char* pt);
// Gives a switch's caption its words for on and for off, {English, Portuguese} each.
struct Words {
  const char* en;
  const char* pt;
};
void TranslatedSwitch(Switch& toggle, Words on, Words off);
// Makes `g` a control: a click inside `size` runs `onClick`.
void MakeButton(GameObject& g, Vector2 size, Function<void()> onClick);

// A yes-or-no question window: hidden until "In", gone again on "Out"; while
// open it shades the screen and is the only thing that takes clicks.
// With `withPrice` it also shows a price under the question: a currency's
// picture and a number, for its owner to fill.
struct Question {
  Animator* animator;
  ModalWindow* window;
  Image* priceIcon;
  Text* priceText;
};
Question MakeQuestion(GameObject& parent, const char* name, float textSize, Function<void()> yes, Function<void()> no,
                      bool withPrice = false);

}  // namespace tf::content
