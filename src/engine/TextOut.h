// Where the game's text goes: the automation's answers, the state report,
// the lines of the error stream. A small writer of our own rather than
// <ostream>, which would bring the standard streams and their locales into
// the browser's download. Numbers read as the standard streams print them
// by default: integers in decimal, floating point as printf's "%g" (six
// significant digits unless asked for more).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace tf {

class TextOut {
 public:
  virtual ~TextOut() = default;
  virtual void Write(std::string_view text) = 0;
  // Hands on what was written so far (to the pipe a driver reads line by line).
  virtual void Flush() {}

  TextOut& operator<<(std::string_view text) {
    Write(text);
    return *this;
  }
  TextOut& operator<<(const char* text) { return *this << std::string_view(text); }
  TextOut& operator<<(const std::string& text) { return *this << std::string_view(text); }
  TextOut& operator<<(char c) { return *this << std::string_view(&c, 1); }
  TextOut& operator<<(double v);
  TextOut& operator<<(float v) { return *this << static_cast<double>(v); }
  template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
  TextOut& operator<<(T v) {
    static_assert(!std::is_same_v<T, bool> && !std::is_same_v<T, signed char> && !std::is_same_v<T, unsigned char>,
                  "say what a flag or a byte means in words or as a number");
    if constexpr (std::is_signed_v<T>) {
      return WriteSigned(static_cast<long long>(v));
    } else {
      return WriteUnsigned(static_cast<unsigned long long>(v));
    }
  }
  TextOut& operator<<(const void*) = delete;

 private:
  TextOut& WriteSigned(long long v);
  TextOut& WriteUnsigned(unsigned long long v);
};

// Text kept in memory (what a command printed, a test's capture).
class StringOut : public TextOut {
 public:
  void Write(std::string_view text) override { text_.append(text); }
  const std::string& str() const { return text_; }
  // What was written, leaving the writer empty.
  std::string Take();

 private:
  std::string text_;
};

// `v` as "%.*g" prints it with `significant` digits.
std::string NumberText(double v, int significant = 6);
// `v` in decimal with zeros before it up to `width` characters, as "%0*lld" prints it.
std::string ZeroPadded(long long v, int width);

// The process's standard output (flushed on Flush) and its error stream
// (written at once), as stdio has them.
TextOut& StandardOut();
TextOut& ErrorOut();
// Sends the error stream to `to` (nullptr: back to the process's own);
// returns the writer it went to before. For tests that read the game's errors.
TextOut* RedirectErrorOut(TextOut* to);

}  // namespace tf
