/*
 * Puts text onto stdio streams or into strings, and turns numbers into text. The number operators
 * form their characters first and pass them through the string_view operator to the writer's own
 * Write, so a new kind of writer needs no number code. Where error text goes is decided at each
 * ErrorOut call, by one pointer the process shares.
 */
#include "engine/TextOut.h"

#include <charconv>
#include <cstdio>

#include "engine/Decimal.h"

namespace tf {

namespace {

class FileOut : public TextOut {
 public:
  explicit FileOut(std::FILE* file) : file_(file) {}
  void Write(std::string_view text) override {
    // An empty view may hold a null pointer, which is kept away from fwrite.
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

// Borrowed, not owned: a writer set here must live until it is replaced.
TextOut* redirectedErrors = nullptr;

}  // namespace

TextOut& TextOut::operator<<(double v) {
  return *this << decimal::General(v, 6);
}

TextOut& TextOut::WriteSigned(long long v) {
  char text[24];
  // At most 20 characters, sign included; to_chars adds no terminating zero, so the length comes
  // from the end it returns.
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
  return decimal::General(v, significant);
}

std::string ZeroPadded(long long v, int width) {
  char text[24];
  // Negated as unsigned, because the lowest long long has no positive counterpart.
  const char* end = std::to_chars(text, text + sizeof text,
                                  v < 0 ? -static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v))
                        .ptr;
  // The sign counts towards the width and stands before the zeros: -5 at width 4 gives "-005".
  const auto length = static_cast<int>(end - text) + (v < 0 ? 1 : 0);
  std::string out = v < 0 ? "-" : "";
  if (length < width) out.append(static_cast<size_t>(width - length), '0');
  return out.append(text, static_cast<size_t>(end - text));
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
