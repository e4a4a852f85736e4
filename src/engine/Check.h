// Broken invariants of the code's own making (a switch meeting a value it
// has no case for, a lookup in an authored list without its entry): a
// player must never meet one as an error on the screen, so TF_CHECK logs
// what broke and where on standard error, keeps the report for tests, and
// the caller takes the safe path it names (return a neutral value, skip the
// step). Outside input (files, scripts, flags) is not checked this way: it
// gets its own messages where it is read.
//
//   TF_CHECK(tile != nullptr, "a tile type without a template", return);
#pragma once

#include <string>
#include <vector>

namespace tf {

struct BrokenInvariant {
  std::string what;   // the check's own words
  std::string where;  // file:line
};

// Logs and keeps one report (the last 16 are kept).
void ReportBrokenInvariant(const char* what, const char* condition, const char* file, int line);
// The reports since the last clear, oldest first.
const std::vector<BrokenInvariant>& BrokenInvariants();
void ClearBrokenInvariants();

}  // namespace tf

#define TF_CHECK(condition, what, safePath)                                \
  do {                                                                     \
    if (!(condition)) {                                                    \
      ::tf::ReportBrokenInvariant((what), #condition, __FILE__, __LINE__); \
      safePath;                                                            \
    }                                                                      \
  } while (false)
