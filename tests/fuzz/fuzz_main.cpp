// One libFuzzer target per reader of stored text, chosen when it is built
// (TILEFALL_FUZZ_TARGET names it).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/Checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tf::fuzz::Check check = [] {
    for (const auto& t : tf::fuzz::Targets()) {
      if (std::strcmp(t.name, TILEFALL_FUZZ_TARGET) == 0) return t.check;
    }
    std::abort();
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const std::string fault = check(text); !fault.empty()) {
    std::fprintf(stderr, "%s: %s\n", TILEFALL_FUZZ_TARGET, fault.c_str());
    std::abort();
  }
  return 0;
}
