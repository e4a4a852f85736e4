#include "app/Operations.h"

#include "platform/Engine.h"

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

void RegisterGameOperations() {
  // The game's interface operations join this table as their components
  // are built.
}

}  // namespace tf::app
