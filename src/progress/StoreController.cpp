/*
 * Keeps the item in view, its ownership status and the open purchase question in step. Carousel
 * events reach ChangeCurrentItem, which picks the button to show. A purchase runs in two steps:
 * BuyItem or BuyLife records what is asked in askedJewel_ and opens the shared modal window, then
 * BuyYes checks again and hands over to HandleBuyItem or HandleBuyLife, while BuyNo drops the
 * question. Gift skins enter through UnlockSkin and share HandleBuyItem without a debit. Start
 * must run before the methods that use gameData unchecked.
 */
#include "progress/StoreController.h"

#include <cstdint>
#include <string>

#include "device/InGameSoundManager.h"
#include "device/VibrationUtils.h"
#include "engine/Check.h"
#include "engine/PlayerPrefs.h"
#include "engine/TextOut.h"
#include "foundation/GameEvents.h"
#include "foundation/InterfaceEvents.h"
#include "foundation/MainAssets.h"
#include "foundation/PlayerEvents.h"
#include "foundation/StoreEvents.h"
#include "foundation/Texts.h"
#include "progress/ButtonLook.h"
#include "progress/GemsController.h"

namespace tf {

namespace {
const SoundSettings& Volumes() {
  return *MainAssets::I().soundSettings;
}
const int In = Animator::StringToHash("In");
const int Out = Animator::StringToHash("Out");

// Replaces the first "{0}" with a, then the first "{1}" with b: "{0}: {1}?" with "Cube" and "50"
// gives "Cube: 50?". A text without a marker stays as it is, which lets BuyLife pass one value
// only.
std::string Fill(std::string text, const std::string& a, const std::string& b = "") {
  if (auto p = text.find("{0}"); p != std::string::npos) text.replace(p, 3, a);
  if (auto p = text.find("{1}"); p != std::string::npos) text.replace(p, 3, b);
  return text;
}

}  // namespace

// Listening starts at construction, so an item change can arrive before Start; ChangeCurrentItem
// therefore tests gameData for null.
StoreController::StoreController() {
  StoreEvents::ItemChangedEvent.AddListener(*this, [this](int i) { ChangeCurrentItem(i); });
  StoreEvents::SkinUnlockEvent.AddListener(*this, [this](int i) { UnlockSkin(i); });
}

void StoreController::Start() {
  gameData = &GameData::GetSerializedInstance();
  UpdateItems();
  const int skins = static_cast<int>(MainAssets::I().skinsData.size());
  // SetPlayerSkin looks the index up with at(), which throws when out of range. With 5 skins, 0 to
  // 4 pass, while -1 and 5 fall back to 0.
  if (gameData->skinIndex < 0 || gameData->skinIndex >= skins) {
    ErrorOut() << "tilefall: the saved skin " << gameData->skinIndex << " does not exist; wearing the plain cube\n";
    gameData->skinIndex = 0;
  }
  SetPlayerSkin(gameData->skinIndex);
  ShowOffer();
}

void StoreController::UpdateItems() {
  // Saved statuses replace the shipped list entirely once the key exists, even if the saved text
  // is empty; the two are not merged.
  items_ =
      ParseItems(PlayerPrefs::HasKey(STORE_ITEMS) ? PlayerPrefs::GetString(STORE_ITEMS) : MainAssets::I().itemsData);
}

void StoreController::UpdateItemsData() {
  PlayerPrefs::SetString(STORE_ITEMS, ItemsText(items_));
}

// An item without an entry counts as for sale, so the list need not name every item.
ItemStatus StoreController::StatusOf(int index) const {
  for (const auto& e : items_) {
    if (e.first == index) return e.second;
  }
  return ItemStatus::ForSale;
}

// Changes the skin in memory and tells the listeners, but does not save; UseItem and HandleBuyItem
// call GameData::SaveValues afterwards. The same index addresses skinsData and the carousel's
// itemList, so both must keep the same order.
void StoreController::SetPlayerSkin(int itemIndex) {
  gameData->skinIndex = itemIndex;
  PlayerEvents::EquipItemEvent.Invoke(*MainAssets::I().skinsData.at(static_cast<size_t>(itemIndex)));
}

void StoreController::ShowButtons(bool use, bool buy, bool lock) {
  if (useButton) useButton->gameObject().SetActive(use);
  if (buyButton) buyButton->gameObject().SetActive(buy);
  if (lockButton) lockButton->gameObject().SetActive(lock);
}

void StoreController::ChangeCurrentItem(int newIndex) {
  currentItemIndex = newIndex;
  if (currentEquipped) currentEquipped->SetActive(gameData && newIndex == gameData->skinIndex);
  // Ownership is tested before the kind, so a gift skin already granted gets the use button and
  // not the lock.
  if (StatusOf(currentItemIndex) == ItemStatus::Bought) {
    ShowButtons(true, false, false);
  } else {
    SelectCorrectButton(horizontalSelector->itemList.at(static_cast<size_t>(newIndex)));
  }
}

void StoreController::SelectCorrectButton(const StoreItemData& item) {
  switch (item.type) {
    case JewelType::Day: ShowButtons(false, false, true); break;
    case JewelType::Diamond: ShowButtons(false, true, false); break;
    default: TF_CHECK(false, "a store item of neither kind") ShowButtons(false, false, false);
  }
}

bool StoreController::CanBeBought(const StoreItemData& item) const {
  // The item's type is also the index of the balance that pays for it. The exact price is enough:
  // 50 gems buy an item at 50, 49 do not.
  return GemsController::CurrentGemsList().at(static_cast<size_t>(item.type)) >= item.price;
}

void StoreController::Vibrate() {
  VibrationUtils::Vibrate(phoneVibrationTime, -1, false);
}

void StoreController::BuyItem() {
  const StoreItemData& item = horizontalSelector->itemList.at(static_cast<size_t>(currentItemIndex));
  // Only a skin for sale has a buy button; an owned or gift-only one is never sold.
  if (item.type != JewelType::Diamond || StatusOf(currentItemIndex) == ItemStatus::Bought) return;
  // Too few gems opens no question: the button shakes, the phone vibrates and askedJewel_ stays as
  // it was.
  if (!CanBeBought(item)) {
    if (buyButton) buyButton->SetTrigger("Shake");
    Vibrate();
    return;
  }
  const Language l = MainAssets::I().gameSettings->language;
  modalWindow->descriptionText =
      Fill(GameText(TextId::BuySkinQuestion, l), item.GetName(l), std::to_string(item.price));
  askedJewel_ = JewelType::Diamond;
  // Kept apart from currentItemIndex, which follows the carousel and may change before the answer.
  askedItemIndex_ = currentItemIndex;
  modalWindow->UpdateUI();
  modalBuyAnimator->Play(In);
}

void StoreController::BuyLife() {
  if (!CanBeBought(lifeData)) return;
  const Language l = MainAssets::I().gameSettings->language;
  modalWindow->descriptionText = Fill(GameText(TextId::BuyLifeQuestion, l), std::to_string(lifeData.price));
  // Skins and the life share one modal window, so this value alone tells BuyYes which purchase to
  // complete. askedItemIndex_ can keep an old value, as it is read only for Diamond.
  askedJewel_ = JewelType::Ruby;
  modalWindow->UpdateUI();
  modalBuyAnimator->Play(In);
}

void StoreController::BuyYes() {
  // Buys what the question named, and only if it can still be paid now; a
  // second confirmation of the same question buys nothing.
  const std::optional<JewelType> asked = askedJewel_;
  askedJewel_.reset();
  if (asked == JewelType::Ruby) {
    if (CanBeBought(lifeData)) HandleBuyLife();
  } else if (asked == JewelType::Diamond) {
    const StoreItemData& item = horizontalSelector->itemList.at(static_cast<size_t>(askedItemIndex_));
    // Both conditions are tested again because a gift may have granted the skin, or the balance
    // may have changed, since the question opened.
    if (StatusOf(askedItemIndex_) == ItemStatus::ForSale && CanBeBought(item)) HandleBuyItem(askedItemIndex_, true);
  }
  // The vibration and the closing follow every confirmation, including one that bought nothing.
  Vibrate();
  modalBuyAnimator->Play(Out);
}

std::optional<std::pair<JewelType, int>> StoreController::AskedPrice() const {
  // Reads the same fields as BuyYes, so the price shown belongs to the purchase a confirmation
  // would make.
  if (askedJewel_ == JewelType::Ruby) return std::make_pair(JewelType::Ruby, lifeData.price);
  if (askedJewel_ == JewelType::Diamond) {
    return std::make_pair(JewelType::Diamond,
                          horizontalSelector->itemList.at(static_cast<size_t>(askedItemIndex_)).price);
  }
  return std::nullopt;
}

void StoreController::BuyNo() {
  // With the question cleared, a late BuyYes finds nothing to buy.
  askedJewel_.reset();
  modalBuyAnimator->Play(Out);
}

void StoreController::HandleBuyItem(int itemIndex, bool shouldDebitGems) {
  const StoreItemData& item = horizontalSelector->itemList.at(static_cast<size_t>(itemIndex));
  // The debit, the new skin and the status reach storage in one write, so a
  // crash can never leave an item bought without its price paid.
  PlayerPrefs::Batch together;
  // A gift passes false: no gems are taken and the purchase sounds stay silent, but the rest runs
  // as for a sale.
  if (shouldDebitGems) {
    InGameSoundManager::PlaySound(Sound::JewelsParticles, Volumes().jewelsParticles);
    InGameSoundManager::PlaySound(Sound::BuyItem, Volumes().buyItem);
    // The price goes in as a negative change to the balance picked by the type: a skin at 50
    // diamonds calls UpdateGemsData(-50, 0).
    StoreEvents::UpdateGemsEvent.Invoke(UpdateGemsData(-item.price, static_cast<int>(item.type)));
  }
  HandleParticles();
  SetPlayerSkin(itemIndex);
  bool found = false;
  // Runs through the whole list without stopping, so duplicate entries of one index all turn
  // Bought and StatusOf, which takes the first, agrees with the rest.
  for (auto& e : items_) {
    if (e.first == itemIndex) {
      e.second = ItemStatus::Bought;
      found = true;
    }
  }
  // An item without an entry gets one at the end: buying 4 when the text is "0-1|1-0|" gives
  // "0-1|1-0|4-1|".
  if (!found) items_.emplace_back(itemIndex, ItemStatus::Bought);
  // The buttons and the equipped marker follow the item in view.
  ChangeCurrentItem(currentItemIndex);
  // Must follow the status change above, since it writes items_ as it stands.
  UpdateItemsData();
  GameData::SaveValues();
}

void StoreController::HandleBuyLife() {
  // Holds the added life and the ruby debit together until the method ends, so neither is stored
  // without the other.
  PlayerPrefs::Batch together;
  InGameSoundManager::PlaySound(Sound::JewelsParticles, Volumes().jewelsParticles);
  InGameSoundManager::PlaySound(Sound::BuyItem, Volumes().buyItem);
  StoreEvents::LifeItemEvent.Invoke(1);
  // The 1 is the ruby balance, the same number ChangeJewel accepts for the life offer.
  StoreEvents::UpdateGemsEvent.Invoke(UpdateGemsData(-lifeData.price, 1));
  HandleParticles();
  GameData::SaveValues();
}

void StoreController::HandleParticles() {
  GameEvents::InterfaceParticlesEvent.Invoke(InterfaceParticleType::Diamonds);
  GameEvents::InterfaceParticlesEvent.Invoke(InterfaceParticleType::Ruby);
}

void StoreController::Update() {
  // The buttons that cannot act look so: a skin's BUY without the gems, PUT
  // ON for the skin worn, the life's BUY without the rubies.
  if (!gameData || !horizontalSelector) return;
  const StoreItemData& item = horizontalSelector->itemList.at(static_cast<size_t>(currentItemIndex));
  // Other kinds are skipped, since SelectCorrectButton shows the buy button only for a Diamond
  // item.
  if (item.type == JewelType::Diamond) ShowCanAct(buyButton ? &buyButton->gameObject() : nullptr, CanBeBought(item));
  ShowCanAct(useButton ? &useButton->gameObject() : nullptr, currentItemIndex != gameData->skinIndex);
  ShowCanAct(lifeButton.Get(), CanBeBought(lifeData));
}

void StoreController::ShowCanAct(GameObject* button, bool canAct) {
  ButtonLook* look = button ? button->GetComponent<ButtonLook>() : nullptr;
  // dimmed() equal to canAct means the look is out of date: dimmed though it can act, or bright
  // though it cannot. Update asks on each call, and this test passes on only real changes.
  if (look && look->dimmed() == canAct) look->ShowCanAct(canAct);
}

void StoreController::UseItem() {
  if (gameData && currentItemIndex == gameData->skinIndex) {
    // Already worn: nothing to put on.
    if (useButton) useButton->SetTrigger("Shake");
    return;
  }
  // Worn from now on, also after a crash: the choice is saved with it.
  SetPlayerSkin(currentItemIndex);
  GameData::SaveValues();
  // Set directly, because putting on the item in view raises no item change that would refresh the
  // marker.
  if (currentEquipped) currentEquipped->SetActive(true);
  const Sound sound = horizontalSelector->itemList.at(static_cast<size_t>(currentItemIndex)).sound;
  // Sound::Empty, the default in StoreItemData, marks a skin without a sound of its own; it gets
  // the general one.
  if (sound != Sound::Empty) {
    InGameSoundManager::PlaySound(sound, Volumes().customSkin);
  } else {
    InGameSoundManager::PlaySound(Sound::UseItem, Volumes().useItem);
  }
}

void StoreController::ChangeJewel(int index) {
  // Checked before the cast: any other number would match neither offer, and ShowOffer would hide
  // both.
  const bool offered = index == static_cast<int>(JewelType::Diamond) || index == static_cast<int>(JewelType::Ruby);
  TF_CHECK(offered, "the store's offers are 0 (skins) and 1 (a life)") return;
  const auto jewel = static_cast<JewelType>(index);
  // Choosing the offer already shown does nothing, so the change sound is not repeated.
  if (jewel == currentJewel) return;
  currentJewel = jewel;
  ShowOffer();
  InGameSoundManager::PlaySound(Sound::StoreChange, Volumes().storeChange);
}

void StoreController::ShowOffer() {
  if (skinOffer) skinOffer->SetActive(currentJewel == JewelType::Diamond);
  if (lifeOffer) lifeOffer->SetActive(currentJewel == JewelType::Ruby);
}

// Makes the granted skin current while it is recorded, worn and saved, then returns to the
// carousel's item. With a gift of skin 5 while the carousel shows 2, currentItemIndex goes to 5
// and back to 2.
void StoreController::UnlockSkin(int skinIndex) {
  ChangeCurrentItem(skinIndex);
  HandleBuyItem(skinIndex, false);
  // The gift's skin is granted; the store acts again on the item its
  // carousel shows, so its buttons and marker tell the truth about it.
  if (horizontalSelector) ChangeCurrentItem(horizontalSelector->index);
}

StoreAnimationListener::StoreAnimationListener() {
  InterfaceEvents::JewelsTextUpdate.AddListener(*this, [this](const std::vector<int>& g) { UpdateGemsText(g); });
  InterfaceEvents::ItemsTextUpdate.AddListener(*this, [this](int l) { UpdateLifeText(l); });
}

// The value indexes WindowsAnim directly and must be 0 for "WindowIn" or 1 for "WindowOut".
void StoreAnimationListener::PlayAnimation(int value) {
  gemAnimator->Play(WindowsAnim[value]);
}

void StoreAnimationListener::UpdateGemsText(const std::vector<int>& gemList) {
  // The labels set the count: surplus gem values are ignored, but a list shorter than itemsText
  // makes at() throw. Labels must stand in the same order as the gem list.
  for (size_t i = 0; i < itemsText.size(); ++i) itemsText[i]->text = std::to_string(gemList.at(i));
}

void StoreAnimationListener::UpdateLifeText(int life) {
  if (lifeText) lifeText->text = std::to_string(life);
}

}  // namespace tf
