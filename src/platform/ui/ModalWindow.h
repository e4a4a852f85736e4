// A modal question window: a title, a description and its buttons. Code
// sets the texts and asks it to refresh what it shows.
#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/ui/Text.h"

namespace tf {

class ModalWindow : public Behaviour {
 public:
  const char* ClassName() const override { return "ModalWindow"; }
  std::string titleText;
  std::string descriptionText;
  Handle<Text> titleLabel;
  Handle<Text> descriptionLabel;
  void UpdateUI() {
    if (titleLabel) titleLabel->text = titleText;
    if (descriptionLabel) descriptionLabel->text = descriptionText;
  }
};

}  // namespace tf
