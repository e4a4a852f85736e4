// A button with a caption: its text is set through the button, which keeps
// the label it owns in step.
#pragma once

#include <string>

#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace tf {

class CaptionedButton : public Button {
 public:
  const char* ClassName() const override { return "CaptionedButton"; }
  Handle<Text> caption;
  void SetCaption(const std::string& text) {
    if (caption) caption->text = text;
  }
};

}  // namespace tf
