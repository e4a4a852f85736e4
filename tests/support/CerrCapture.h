// Captures what the game writes to its error stream while it lives. GoogleTest's
// CaptureStderr redirects the file descriptor instead, which the browser
// toolchain's node build cannot do; the game writes only through tf::ErrorOut().
#pragma once

#include <string>

#include "engine/TextOut.h"

namespace tf::test {

class CerrCapture {
 public:
  CerrCapture() : old_(RedirectErrorOut(&text_)) {}
  ~CerrCapture() { RedirectErrorOut(old_); }
  CerrCapture(const CerrCapture&) = delete;
  CerrCapture& operator=(const CerrCapture&) = delete;
  std::string Text() const { return text_.str(); }

 private:
  StringOut text_;
  TextOut* old_;
};

}  // namespace tf::test
