// The tests run in English whatever the machine's locale: the game picks
// its language from the environment.
#include <cstdlib>

namespace {
const bool englishLocale = [] { return setenv("LC_ALL", "C.UTF-8", 1) == 0; }();
}  // namespace
