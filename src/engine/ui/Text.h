// A text label on a canvas (UTF-8).
#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace tf {

enum class TextAlignment { Left, Center, Right };

class Text : public Behaviour {
 public:
  const char* ClassName() const override { return "Text"; }
  std::string text;  // UTF-8
  float fontSize = 36;
  Color color{1, 1, 1, 1};
  TextAlignment alignment = TextAlignment::Center;
  // A rim of this colour around the letters, `outlineWidth` canvas units
  // wide, so that the text reads over any colour; none when 0.
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;
};

}  // namespace tf
