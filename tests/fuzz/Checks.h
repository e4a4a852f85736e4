// What every reader of stored text must hold for any input: it never
// crashes or hangs, and it accepts only what it would write back the same
// way. Shared by the libFuzzer targets and the replay of their corpus.
#pragma once

#include <string>
#include <vector>

namespace tf::fuzz {

// "" when the reader behaved, otherwise what it did wrong.
using Check = std::string (*)(const std::string& text);

struct Target {
  const char* name;  // also the corpus folder's name
  Check check;
};

// The game's progress record, the store's statuses, the gift calendar's
// statuses, its ddMM dates, and the preference file.
const std::vector<Target>& Targets();

}  // namespace tf::fuzz
