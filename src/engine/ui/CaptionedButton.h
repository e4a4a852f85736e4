// A button with a caption: its text is set through the button, which keeps
// the label it owns in step.
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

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
