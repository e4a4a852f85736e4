// Captures what the game writes to std::cerr while it lives. GoogleTest's
// CaptureStderr redirects the file descriptor instead, which the browser
// toolchain's node build cannot do; the game writes only through std::cerr.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

namespace tf::test {

class CerrCapture {
 public:
  CerrCapture() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~CerrCapture() { std::cerr.rdbuf(old_); }
  CerrCapture(const CerrCapture&) = delete;
  CerrCapture& operator=(const CerrCapture&) = delete;
  std::string Text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf* old_;
};

}  // namespace tf::test
