// The store's carousel: one item at a time with its picture, title and
// price, arrows to step, and a row of indicators. Tells the store which
// item is shown through ItemChangedEvent.
#pragma once

#include <vector>

#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/ui/CaptionedButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/GameTypes.h"
#include "progress/StoreItemData.h"

namespace tf {

class HorizontalSelector : public Behaviour {
 public:
  const char* ClassName() const override { return "HorizontalSelector"; }
  Handle<GameObject> indicatorParent;
  GameObject* indicatorObject = nullptr;  // a template with children "On" and "Off"
  Handle<Image> itemSprite;
  Handle<Text> label;
  Handle<Text> labelHelper;
  Handle<CaptionedButton> priceButton;
  bool loopSelection = false;
  bool invertAnimation = false;
  bool enableIndicators = true;
  int defaultIndex = 0;
  std::vector<StoreItemData> itemList;
  int index = 0;

  void Start() override;
  void SetupSelector();
  void PreviousClick();
  void ForwardClick();
  void UpdateUI();

 private:
  void UpdateLanguage(Language newLanguage);
  void Show(int position);
  void RebuildIndicators();
  void RefreshIndicators();
  void Step(int delta);
  Handle<Animator> selectorAnimator;
  Language currentLanguage = Language::EN;
};

}  // namespace tf
