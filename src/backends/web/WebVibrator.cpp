#include "backends/web/WebVibrator.h"

#include <emscripten.h>

namespace tf {

// The loader goes through the closure compiler, which renames every property
// it is not told of: the page's names are quoted so that they survive it.
// clang-format off
bool WebVibrator::Available() {
  return EM_ASM_INT({ return window['tilefallVibrator'] && window['tilefallVibrator']['available']() ? 1 : 0; }) != 0;
}

void WebVibrator::Once(std::int64_t milliseconds) {
  EM_ASM({ if (window['tilefallVibrator']) window['tilefallVibrator']['once']($0); }, static_cast<double>(milliseconds));
}

void WebVibrator::Pattern(const std::vector<std::int64_t>& pattern, int repeat) {
  EM_ASM({ window['tilefallPattern'] = []; });
  for (std::int64_t d : pattern) EM_ASM({ window['tilefallPattern'].push($0); }, static_cast<double>(d));
  EM_ASM({ if (window['tilefallVibrator']) window['tilefallVibrator']['pattern'](window['tilefallPattern'], $0); }, repeat);
}

void WebVibrator::Cancel() {
  EM_ASM({ if (window['tilefallVibrator']) window['tilefallVibrator']['cancel'](); });
}
// clang-format on

}  // namespace tf
