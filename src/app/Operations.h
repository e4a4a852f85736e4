// The public operations of interface components that the automation's
// "call Class.Operation [ARG]" reaches, as the controls bound in the scene
// would call them.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Function.h"

namespace tf::app {

struct Operation {
  std::string className;
  // Runs on the component; the argument is "" when the call gave none.
  Function<void(Component&, const std::string& argument)> run;
  // Whether the operation can take this argument on this component now:
  // "" when it can, else why not (a control the scene does not show for it,
  // a value no control passes). Null: it takes any.
  Function<std::string(Component&, const std::string& argument)> refuses;
};

class Operations {
 public:
  static void Register(const std::string& className, const std::string& operation,
                       Function<void(Component&, const std::string&)> run,
                       Function<std::string(Component&, const std::string&)> refuses = nullptr);
  // Why `op` cannot take `argument` on `target` ("" when it can).
  static std::string Refusal(const Operation& op, Component& target, const std::string& argument);
  // "Class.Operation" -> the operation, or null when none has that name.
  static const Operation* Find(const std::string& qualifiedName);
  // The first active component of that class, in creation order.
  static Component* FirstActive(const std::string& className);

 private:
  static std::map<std::string, Operation>& Table();
};

// Registers the game's operations (once per process).
void RegisterGameOperations();

}  // namespace tf::app
