#include "app/Operations.h"

#include <stdexcept>

#include "interface/MenuController.h"
#include "interface/Settings.h"
#include "progress/GiftController.h"
#include "progress/StoreController.h"
#include "platform/Engine.h"
#include "progress/RestartController.h"

namespace tf::app {

std::map<std::string, Operation>& Operations::Table() {
  static std::map<std::string, Operation> table;
  return table;
}

void Operations::Register(const std::string& className, const std::string& operation,
                          std::function<void(Component&, const std::string&)> run) {
  Table()[className + "." + operation] = Operation{className, std::move(run)};
}

const Operation* Operations::Find(const std::string& qualifiedName) {
  auto it = Table().find(qualifiedName);
  return it == Table().end() ? nullptr : &it->second;
}

Component* Operations::FirstActive(const std::string& className) {
  Component* found = nullptr;
  Engine::Current().ForEachActiveBehaviour([&](Behaviour& b) {
    if (!found && className == b.ClassName()) found = &b;
  });
  return found;
}

namespace {
// A call's whole-number argument, or a clear error.
int IntArg(const std::string& arg) {
  size_t used = 0;
  int v = 0;
  try {
    v = std::stoi(arg, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (arg.empty() || used != arg.size()) throw std::invalid_argument("needs a whole number, not '" + arg + "'");
  return v;
}

template <class T>
void On(const char* cls, const char* op, void (T::*method)(const std::string&)) {
  Operations::Register(cls, op, [method](Component& c, const std::string& arg) { (static_cast<T&>(c).*method)(arg); });
}
template <class T>
void On(const char* cls, const char* op, void (T::*method)()) {
  Operations::Register(cls, op, [method](Component& c, const std::string&) { (static_cast<T&>(c).*method)(); });
}
}  // namespace

void RegisterGameOperations() {
  On("MenuController", "StartGameButton", &MenuController::StartGameButton);
  On("MenuController", "EnablePanel", &MenuController::EnablePanel);
  On("MenuController", "DisablePanel", &MenuController::DisablePanel);
  On("RestartController", "RestartGame", &RestartController::RestartGame);
  On("RestartController", "ContinueQuestion", &RestartController::ContinueQuestion);
  On("RestartController", "Spend", &RestartController::Spend);
  On("RestartController", "Cancel", &RestartController::Cancel);
  On("HorizontalSelector", "PreviousClick", &HorizontalSelector::PreviousClick);
  On("HorizontalSelector", "ForwardClick", &HorizontalSelector::ForwardClick);
  On("HorizontalSelector", "UpdateUI", &HorizontalSelector::UpdateUI);
  On("StoreController", "BuyItem", &StoreController::BuyItem);
  On("StoreController", "BuyLife", &StoreController::BuyLife);
  On("StoreController", "BuyYes", &StoreController::BuyYes);
  On("StoreController", "BuyNo", &StoreController::BuyNo);
  On("StoreController", "UseItem", &StoreController::UseItem);
  On("GiftController", "EnableDailyGifts", &GiftController::EnableDailyGifts);
  On("GiftController", "DisableDailyGifts", &GiftController::DisableDailyGifts);
  On("GiftController", "CollectGift", &GiftController::CollectGift);
  Operations::Register("StoreController", "ChangeJewel", [](Component& c, const std::string& arg) {
    static_cast<StoreController&>(c).ChangeJewel(IntArg(arg));
  });
  Operations::Register("GeneralSettingsPanel", "SetLanguageIndex", [](Component& c, const std::string& arg) {
    static_cast<GeneralSettingsPanel&>(c).SetLanguageIndex(IntArg(arg));
  });
  Operations::Register("CreditsController", "GoToApp", [](Component& c, const std::string& arg) {
    static_cast<CreditsController&>(c).GoToApp(static_cast<SocialMedia>(IntArg(arg)));
  });
}

}  // namespace tf::app
