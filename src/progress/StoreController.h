// The store: sells skins for diamonds and lives for rubies, puts on owned
// skins, grants the daily gift's skin, and keeps one status per item under
// "storeItems" (index "-" status "|" per entry). StoreAnimationListener
// shows the gem counts and lives on the store screen.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/ui/ModalWindow.h"
#include "engine/ui/Text.h"
#include "foundation/GameData.h"
#include "foundation/GameTypes.h"
#include "progress/HorizontalSelector.h"
#include "progress/StoreItemData.h"

namespace tf {

enum class ItemStatus { ForSale = 0, Bought = 1 };

class StoreController : public Behaviour {
 public:
  const char* ClassName() const override { return "StoreController"; }
  static constexpr const char* STORE_ITEMS = "storeItems";
  StoreController();

  std::int64_t phoneVibrationTime = 40;
  Handle<ModalWindow> modalWindow;
  Handle<HorizontalSelector> horizontalSelector;
  Handle<GameObject> currentEquipped;
  Handle<Animator> useButton;
  Handle<Animator> buyButton;
  Handle<Animator> lockButton;
  Handle<Animator> modalBuyAnimator;
  // The two offers the store switches between: the skins with the
  // carousel and their buttons, and the life with its buy button. Only the
  // offer in use is shown, so only its buy button can be pressed.
  Handle<GameObject> skinOffer;
  Handle<GameObject> lifeOffer;
  Handle<GameObject> lifeButton;  // the life's buy button
  StoreItemData lifeData;
  int currentItemIndex = 0;

  void Start() override;
  void Update() override;
  void ChangeCurrentItem(int newIndex);
  void BuyItem();
  void BuyLife();
  void BuyYes();
  void BuyNo();
  void UseItem();
  void ChangeJewel(int index);

  // Parses a status text as far as it is sound: well-formed entries in
  // text order; anything else is skipped.
  static std::vector<std::pair<int, ItemStatus>> ParseItems(const std::string& text);
  static std::string ItemsText(const std::vector<std::pair<int, ItemStatus>>& items);
  ItemStatus StatusOf(int index) const;
  // What the open purchase question asks the player to pay: the currency
  // and the price; nothing while no question is open.
  std::optional<std::pair<JewelType, int>> AskedPrice() const;

 private:
  void UnlockSkin(int skinIndex);
  void UpdateItems();
  void UpdateItemsData();
  void SelectCorrectButton(const StoreItemData& item);
  void SetPlayerSkin(int itemIndex);
  bool CanBeBought(const StoreItemData& item) const;
  void HandleBuyItem(int itemIndex, bool shouldDebitGems);
  void HandleBuyLife();
  void HandleParticles();
  void ShowButtons(bool use, bool buy, bool lock);
  static void ShowCanAct(GameObject* button, bool canAct);
  void ShowOffer();
  void Vibrate();

  GameData* gameData = nullptr;
  JewelType currentJewel = JewelType::Diamond;  // the offer shown
  // What the open purchase question asks about: a life, or the skin at
  // askedItemIndex_; nothing while no question is open. The confirmation
  // completes exactly that, whatever has moved since.
  std::optional<JewelType> askedJewel_;
  int askedItemIndex_ = 0;
  std::vector<std::pair<int, ItemStatus>> items_;
};

class StoreAnimationListener : public Behaviour {
 public:
  const char* ClassName() const override { return "StoreAnimationListener"; }
  static constexpr const char* WindowsAnim[2] = {"WindowIn", "WindowOut"};
  StoreAnimationListener();
  Handle<Animator> gemAnimator;
  Handle<Text> lifeText;
  std::vector<Handle<Text>> itemsText;
  void PlayAnimation(int value);

 private:
  void UpdateGemsText(const std::vector<int>& gemList);
  void UpdateLifeText(int life);
};

}  // namespace tf
