// What every reader of stored text must hold for any input: it never
// crashes or hangs, and it accepts only what it would write back the same
// way. The automation's readers (the script, the command line) never crash
// or hang either, and accept only numbers within their limits, refusing the
// rest in one line. Shared by the libFuzzer targets and the replay of their
// corpus.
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
// statuses, its ddMM dates, the preference file, the automation's script
// and command line, and the JSON reader and writer under all of them.
const std::vector<Target>& Targets();

}  // namespace tf::fuzz
