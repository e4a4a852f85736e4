#include "app/Operations.h"

#include "interface/MenuController.h"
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
}

}  // namespace tf::app
