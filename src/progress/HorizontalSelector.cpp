/*
 * Lets the player step through a list of store items, showing one item's name, picture and price
 * at a time. Each move, by button or by code, announces the new index on the store channel first
 * and then fills the widgets through Show. The index is shared by the steps, the language change
 * and the row of indicators, and has to stay within the item list.
 */
#include "progress/HorizontalSelector.h"

#include "device/InGameSoundManager.h"
#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"
#include "foundation/InterfaceEvents.h"
#include "foundation/MainAssets.h"
#include "foundation/StoreEvents.h"

namespace tf {

void HorizontalSelector::Start() {
  InterfaceEvents::LanguageChangeEvent.AddListener(*this, [this](Language l) { UpdateLanguage(l); });
  selectorAnimator = GetComponent<Animator>();
  if (label && labelHelper) SetupSelector();
}

void HorizontalSelector::Show(int position) {
  // Throws for a position outside the list, so callers must rule out an empty one.
  const StoreItemData& item = itemList.at(static_cast<size_t>(position));
  label->text = item.GetName(currentLanguage);
  if (itemSprite) itemSprite->sprite = item.sprite;
  if (priceButton) priceButton->SetCaption(std::to_string(item.price));
}

void HorizontalSelector::SetupSelector() {
  if (itemList.empty()) return;
  StoreEvents::ItemChangedEvent.Invoke(defaultIndex);
  Show(defaultIndex);
  // Both labels start with the same name; from then on the helper holds the name that was last
  // stepped away from.
  labelHelper->text = label->text;
  index = defaultIndex;
  if (enableIndicators) {
    RebuildIndicators();
  } else if (indicatorParent) {
    Destroy(*indicatorParent);
  }
}

void HorizontalSelector::Step(int delta) {
  InGameSoundManager::PlaySound(Sound::StoreChange, MainAssets::I().soundSettings->storeChange);
  const int count = static_cast<int>(itemList.size());
  const bool atEnd = delta < 0 ? index == 0 : index == count - 1;
  // The count is tested first, as an empty list would make the remainder below divide by zero.
  // Without looping, a press at either end plays the sound but moves nothing.
  if (count > 0 && (loopSelection || !atEnd)) {
    labelHelper->text = label->text;
    // Adding the count keeps the sum from going negative, since % keeps the sign: from 0 of 5
    // items, a step back gives (0 - 1 + 5) % 5 = 4.
    index = (index + delta + count) % count;
    StoreEvents::ItemChangedEvent.Invoke(index);
    Show(index);
    if (selectorAnimator) {
      const bool forward = (delta > 0) != invertAnimation;
      // With invertAnimation set, a step forward plays "Previous" and a step back "Forward".
      selectorAnimator->Play(forward ? "Forward" : "Previous");
    }
  }
  if (enableIndicators) RefreshIndicators();
}

void HorizontalSelector::PreviousClick() {
  Step(-1);
}
void HorizontalSelector::ForwardClick() {
  Step(+1);
}

void HorizontalSelector::UpdateUI() {
  // The index is kept as it is, so after a change of the list it must still point inside it.
  StoreEvents::ItemChangedEvent.Invoke(index);
  Show(index);
  if (enableIndicators) RebuildIndicators();
}

void HorizontalSelector::UpdateLanguage(Language newLanguage) {
  currentLanguage = newLanguage;
  if (!itemList.empty()) label->text = itemList.at(static_cast<size_t>(index)).GetName(newLanguage);
}

void HorizontalSelector::RebuildIndicators() {
  if (!indicatorParent || !indicatorObject) return;
  for (const auto& child : indicatorParent->children()) Destroy(*child);
  for (size_t i = 0; i < itemList.size(); ++i) {
    GameObject& clone = Instantiate(*indicatorObject, &indicatorParent->transform());
    clone.name = itemList[i].GetName(currentLanguage);
    if (auto* rect = clone.GetComponent<RectTransform>()) {
      // Centres the row on the parent, 56 units apart: three items lie at -56, 0 and 56, four at
      // -84, -28, 28 and 84.
      rect->anchoredPosition.x = (static_cast<float>(i) - static_cast<float>(itemList.size() - 1) / 2) * 56;
    }
    clone.FindChild("On")->SetActive(static_cast<int>(i) == index);
    clone.FindChild("Off")->SetActive(static_cast<int>(i) != index);
  }
}

void HorizontalSelector::RefreshIndicators() {
  if (!indicatorParent) return;
  // Children marked for destruction by a rebuild in this frame come first.
  const auto& kids = indicatorParent->children();
  // Three old indicators followed by three new ones make six children, so the live ones start at
  // 3. With fewer children than items it starts at 0 and the loop stops at the last child.
  const size_t first = kids.size() >= itemList.size() ? kids.size() - itemList.size() : 0;
  for (size_t i = 0; i < itemList.size() && first + i < kids.size(); ++i) {
    GameObject& c = *kids[first + i];
    c.FindChild("On")->SetActive(static_cast<int>(i) == index);
    c.FindChild("Off")->SetActive(static_cast<int>(i) != index);
  }
}

}  // namespace tf
