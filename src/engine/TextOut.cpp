#include "engine/TextOut.h"

#include <charconv>
#include <cstdio>

namespace tf {

namespace {

class FileOut : public TextOut {
 public:
  explicit FileOut(std::FILE* file) : file_(file) {}
  void Write(std::string_view text) override {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), file_);
  }
  void Flush() override { std::fflush(file_); }

 private:
  std::FILE* file_;
};

FileOut& ProcessErrors() {
  static FileOut errors(stderr);
  return errors;
}

TextOut* redirectedErrors = nullptr;

}  // namespace

TextOut& TextOut::operator<<(double v) {
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%.*g", 6, v);
  return *this << std::string_view(text, static_cast<size_t>(n));
}

TextOut& TextOut::WriteSigned(long long v) {
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return *this << std::string_view(text, static_cast<size_t>(end - text));
}

TextOut& TextOut::WriteUnsigned(unsigned long long v) {
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return *this << std::string_view(text, static_cast<size_t>(end - text));
}

std::string StringOut::Take() {
  std::string taken;
  taken.swap(text_);
  return taken;
}

std::string NumberText(double v, int significant) {
  // %g at 17 digits of a value near the largest double is at most 24 characters.
  char text[48];
  const int n = std::snprintf(text, sizeof text, "%.*g", significant, v);
  return std::string(text, static_cast<size_t>(n));
}

TextOut& StandardOut() {
  static FileOut out(stdout);
  return out;
}

TextOut& ErrorOut() {
  return redirectedErrors ? *redirectedErrors : ProcessErrors();
}

TextOut* RedirectErrorOut(TextOut* to) {
  TextOut* before = redirectedErrors;
  redirectedErrors = to;
  return before;
}

}  // namespace tf
