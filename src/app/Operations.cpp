/*
 * Keeps a table of operations under "Class.Operation" names, each with the code that runs it and a
 * check that may refuse it. A caller looks the name up with Find, takes a live component of that
 * class from FirstActive, asks Refusal, and only on an empty answer calls run. That order matters:
 * the run code casts the component and reads the argument without testing either again.
 * RegisterGameOperations fills the table and has to come before any lookup.
 */
#include "app/Operations.h"

#include <optional>
#include <stdexcept>
#include <vector>

#include "app/Script.h"
#include "engine/Engine.h"
#include "interface/MenuController.h"
#include "interface/Settings.h"
#include "progress/GiftController.h"
#include "progress/RestartController.h"
#include "progress/StoreController.h"

namespace tf::app {

std::map<std::string, Operation>& Operations::Table() {
  // Built at the first call, so a registration made during static initialisation would still find
  // a table.
  static std::map<std::string, Operation> table;
  return table;
}

void Operations::Register(const std::string& className, const std::string& operation,
                          Function<void(Component&, const std::string&)> run,
                          Function<std::string(Component&, const std::string&)> refuses) {
  // A name registered twice keeps the later entry.
  Table()[className + "." + operation] = Operation{className, std::move(run), std::move(refuses)};
}

std::string Operations::Refusal(const Operation& op, Component& target, const std::string& argument) {
  // An empty string means the call may go ahead, and an operation without a check is never
  // refused. Several checks read the target's present state, so the answer holds only until that
  // state changes.
  return op.refuses ? op.refuses(target, argument) : "";
}

const Operation* Operations::Find(const std::string& qualifiedName) {
  auto it = Table().find(qualifiedName);
  // The pointer goes into the map itself; adding other operations does not move it.
  return it == Table().end() ? nullptr : &it->second;
}

Component* Operations::FirstActive(const std::string& className) {
  Component* found = nullptr;
  Engine::Current().ForEachActiveBehaviour([&](Behaviour& b) {
    // The visit goes on after a match, so the test of found keeps the first one. The class name
    // must match exactly: a derived class that reports its own name is passed over.
    if (!found && className == b.ClassName()) found = &b;
  });
  return found;
}

namespace {
// A call's whole-number argument, or nothing.
std::optional<int> IntArg(const std::string& arg) {
  size_t used = 0;
  int v = 0;
  try {
    // Throws on text without a leading number and on one too large for an int; both come back as
    // no value.
    v = std::stoi(arg, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // stoi stops at the first character it can't use: "12abc" gives 12 with used at 2, not 5, and is
  // turned down here.
  if (arg.empty() || used != arg.size()) return std::nullopt;
  return v;
}

using Refuses = Function<std::string(Component&, const std::string&)>;

std::string TakesNone(Component&, const std::string& arg) {
  return arg.empty() ? "" : "it takes no argument";
}

// One of the whole numbers 0 .. names.size() - 1, each naming what it stands for.
Refuses OneOf(std::vector<std::string> names) {
  // The check outlives this call, so it owns the names.
  return [names = std::move(names)](Component&, const std::string& arg) -> std::string {
    // A negative number parses, so it is ruled out before the cast to size_t, which would make it
    // huge.
    const std::optional<int> v = IntArg(arg);
    if (v && *v >= 0 && static_cast<size_t>(*v) < names.size()) return "";
    std::string list;
    for (size_t i = 0; i < names.size(); ++i) {
      // Two names read "it takes 0 (diamonds) or 1 (rubies)"; with three, a comma parts the first
      // two.
      list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::to_string(i) + " " + names[i];
    }
    return "it takes " + list;
  };
}

// The name of one of the menu's own panels.
std::string Panel(Component& c, const std::string& arg) {
  std::string list;
  // The list grows while the search runs, so it is complete just when nothing matched and the
  // message needs it.
  for (const MenuController::PanelData& p : static_cast<MenuController&>(c).panels) {
    const std::string name = MenuController::PlaceName(p.menuPlace);
    if (name == arg) return "";
    list += (list.empty() ? "" : ", ") + name;
  }
  return (arg.empty() ? std::string("it needs the name of a panel") : std::string("the menu has no such panel")) +
         " (its panels: " + list + ")";
}

// The carousel shows an item that is for sale for diamonds: the store's BUY control.
std::string ItemForSale(Component& c, const std::string& arg) {
  if (!arg.empty()) return TakesNone(c, arg);
  auto& store = static_cast<StoreController&>(c);
  const std::vector<StoreItemData>* items = store.horizontalSelector ? &store.horizontalSelector->itemList : nullptr;
  const int i = store.currentItemIndex;
  // The index is checked before StatusOf or the list sees it; a store without a selector counts as
  // showing nothing.
  if (!items || i < 0 || static_cast<size_t>(i) >= items->size()) return "the store shows no item";
  const StoreItemData& item = (*items)[static_cast<size_t>(i)];
  if (item.type != JewelType::Diamond)
    return "no item for sale here: " + item.GetName(Language::EN) + " is not sold for gems";
  // Whether the player can pay is not looked at here.
  if (store.StatusOf(i) == ItemStatus::Bought)
    return "no item for sale here: " + item.GetName(Language::EN) + " is already bought";
  return "";
}

// The carousel shows a skin the player has: the store's PUT ON control.
std::string ItemOwned(Component& c, const std::string& arg) {
  if (!arg.empty()) return TakesNone(c, arg);
  auto& store = static_cast<StoreController&>(c);
  const std::vector<StoreItemData>* items = store.horizontalSelector ? &store.horizontalSelector->itemList : nullptr;
  const int i = store.currentItemIndex;
  if (!items || i < 0 || static_cast<size_t>(i) >= items->size()) return "the store shows no item";
  // Only the status counts, whatever jewel the item is sold for.
  if (store.StatusOf(i) != ItemStatus::Bought) {
    return (*items)[static_cast<size_t>(i)].GetName(Language::EN) + " is not the player's to put on";
  }
  return "";
}

// The store's question (after BUY) is on the screen: its YES and NO controls.
std::string QuestionShown(Component& c, const std::string& arg) {
  if (!arg.empty()) return TakesNone(c, arg);
  const auto& store = static_cast<StoreController&>(c);
  // A missing animator or state reads as no question.
  const Animator::State* state = store.modalBuyAnimator ? store.modalBuyAnimator->CurrentState() : nullptr;
  if (state && (state->name == "In" || state->name == "Open")) return "";
  return "the store asks no question now (BuyItem or BuyLife asks it, when the player can pay)";
}

template <class T>
void On(const char* cls, const char* op, void (T::*method)(const std::string&), const Refuses& refuses) {
  // The cast is unchecked, so cls must name the class T. This overload has no default check: each
  // method with an argument has to bring its own.
  Operations::Register(
      cls, op, [method](Component& c, const std::string& arg) { (static_cast<T&>(c).*method)(arg); }, refuses);
}
template <class T>
void On(const char* cls, const char* op, void (T::*method)(), const Refuses& refuses = TakesNone) {
  Operations::Register(
      cls, op, [method](Component& c, const std::string&) { (static_cast<T&>(c).*method)(); }, refuses);
}
}  // namespace

// A second call overwrites the same names, as when the benchmark builds another game in one
// process.
void RegisterGameOperations() {
  On("MenuController", "StartGameButton", &MenuController::StartGameButton, Panel);
  On("MenuController", "EnablePanel", &MenuController::EnablePanel, Panel);
  On("MenuController", "DisablePanel", &MenuController::DisablePanel, Panel);
  On("RestartController", "RestartGame", &RestartController::RestartGame);
  On("RestartController", "ContinueQuestion", &RestartController::ContinueQuestion);
  On("RestartController", "Spend", &RestartController::Spend);
  On("RestartController", "Cancel", &RestartController::Cancel);
  On("HorizontalSelector", "PreviousClick", &HorizontalSelector::PreviousClick);
  On("HorizontalSelector", "ForwardClick", &HorizontalSelector::ForwardClick);
  On("HorizontalSelector", "UpdateUI", &HorizontalSelector::UpdateUI);
  On("StoreController", "BuyItem", &StoreController::BuyItem, ItemForSale);
  On("StoreController", "BuyLife", &StoreController::BuyLife);
  On("StoreController", "BuyYes", &StoreController::BuyYes, QuestionShown);
  On("StoreController", "BuyNo", &StoreController::BuyNo, QuestionShown);
  On("StoreController", "UseItem", &StoreController::UseItem, ItemOwned);
  On("GiftController", "EnableDailyGifts", &GiftController::EnableDailyGifts);
  On("GiftController", "DisableDailyGifts", &GiftController::DisableDailyGifts);
  On("GiftController", "CollectGift", &GiftController::CollectGift);
  // Dereferencing IntArg relies on OneOf having refused whatever isn't 0 or 1.
  Operations::Register(
      "StoreController", "ChangeJewel",
      [](Component& c, const std::string& arg) { static_cast<StoreController&>(c).ChangeJewel(*IntArg(arg)); },
      OneOf({"(diamonds)", "(rubies)"}));
  Operations::Register(
      "GeneralSettingsPanel", "SetLanguageIndex",
      [](Component& c, const std::string& arg) {
        static_cast<GeneralSettingsPanel&>(c).SetLanguageIndex(*IntArg(arg));
      },
      OneOf({"(EN)", "(PT)"}));
  // The number becomes the enum value directly, so OneOf's range is what bounds it.
  Operations::Register(
      "CreditsController", "GoToApp",
      [](Component& c, const std::string& arg) {
        static_cast<CreditsController&>(c).GoToApp(static_cast<SocialMedia>(*IntArg(arg)));
      },
      OneOf({"(Instagram)", "(Twitter)"}));
}

}  // namespace tf::app
