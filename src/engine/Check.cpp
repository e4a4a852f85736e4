/*
 * Turns a failed check into a line on standard error and an entry in one process-wide list, which
 * tests can read and clear.
 */
#include "engine/Check.h"

#include <cstring>

#include "engine/TextOut.h"

namespace tf {

namespace {
std::vector<BrokenInvariant>& Reports() {
  static std::vector<BrokenInvariant> reports;
  return reports;
}

// The path from src/ on: the same text on every machine and build folder.
const char* FromSource(const char* file) {
  // strstr stops at the first match, so a folder named src higher up starts the kept text; a path
  // without one stays whole.
  const char* src = std::strstr(file, "src/");
  return src ? src : file;
}
}  // namespace

bool ReportBrokenInvariant(const char* what, const char* condition, const char* file, int line) {
  const std::string where = std::string(FromSource(file)) + ":" + std::to_string(line);
  ErrorOut() << "tilefall: " << what << " (" << condition << " failed at " << where << "); going on\n";
  std::vector<BrokenInvariant>& reports = Reports();
  if (reports.size() >= 16) reports.erase(reports.begin());
  reports.push_back({what, where});
  return true;
}

const std::vector<BrokenInvariant>& BrokenInvariants() {
  return Reports();
}

void ClearBrokenInvariants() {
  Reports().clear();
}

}  // namespace tf
