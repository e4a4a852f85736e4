/*
 * Shows a popup with an image and a plus figure near the middle of the screen for each
 * AddScoreEvent, then fades it out. Each popup comes from the pool and has its own FadeAway
 * routine, which hands it back at the end, so several can fade at once.
 */
#include "interface/PlusScoreManager.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "foundation/GameEvents.h"
#include "foundation/MainAssets.h"

namespace tf {

namespace {
Vector2 ScreenMiddle() {
  // In whole pixels, as the screen's size is.
  const int x = Screen::width() / 2, y = Screen::height() / 2;
  return {static_cast<float>(x), static_cast<float>(y)};
}
}  // namespace

PlusScoreManager::PlusScoreManager() : screenMiddle(ScreenMiddle()) {}

void PlusScoreManager::Awake() {
  GameEvents::AddScoreEvent.AddListener(*this, [this](AddScoreData d) { StartScorePlusEffect(d); });
}

void PlusScoreManager::StartScorePlusEffect(const AddScoreData& data) {
  CanvasPooledObject& popup = scoreTemplate->GetPooledInstance<CanvasPooledObject>();
  const auto& sprite = MainAssets::I().GetSpriteForImage(data.Type);
  popup.UpdateLooking(sprite, "+" + std::to_string(data.GemAmount));
  // The window can be resized during play: the middle is the screen's now.
  screenMiddle = ScreenMiddle();
  const float x = Random::Range(screenMiddle.x - xRandomFactor, screenMiddle.x + xRandomFactor);
  // The range starts half a factor away from the middle: with a middle of 960 and yRandomFactor
  // 100, y lies between 1010 and 1060.
  const float y = Random::Range(screenMiddle.y + 0.5f * yRandomFactor, screenMiddle.y + yRandomFactor);
  popup.transform().position({x, y, 0});
  StartRoutine(FadeAway(3.0f, &popup));
}

Routine PlusScoreManager::FadeAway(float fadeTime, CanvasPooledObject* plusScoreObject) {
  Text* text = plusScoreObject->gameObject().GetComponentInChildren<Text>(true);
  Image* image = plusScoreObject->gameObject().GetComponentInChildren<Image>(true);
  const Color textColor = text->color;
  const Color imageColor = image->color;
  // A popup that has faded before can come back from the pool with alpha 0; without this the loop
  // would not run and the popup would not be returned.
  text->color.a = 1;
  float timer = 0;
  while (text->color.a > 0) {
    // timer goes from 0 to 1 over fadeTime: with 3 seconds, 1.5 seconds give 0.5 and so an alpha
    // of 0.5.
    timer += Time::deltaTime() / fadeTime;
    const float a = Clamp01(1 - timer);
    text->color = {textColor.r, textColor.g, textColor.b, a};
    image->color = {imageColor.r, imageColor.g, imageColor.b, a};
    text->transform().localPosition(text->transform().localPosition() + upPos);
    if (text->color.a <= 0) plusScoreObject->ReturnToPool();
    co_await WaitForEndOfFrame();
  }
}

}  // namespace tf
