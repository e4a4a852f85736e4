/*
 * Keeps a list of the live windows and copies a window's texts into its labels, splitting the
 * description over several when it has them. The constructor and destructor keep the list in step,
 * so it holds no window past its life. UpdateUI must be called after the texts change, as nothing
 * here watches them.
 */
#include "engine/ui/ModalWindow.h"

#include "engine/Engine.h"

namespace tf {

namespace {
// Characters, not bytes: a UTF-8 continuation byte does not count.
size_t Length(const std::string& s, size_t from, size_t to) {
  size_t n = 0;
  for (size_t i = from; i < to; ++i) n += (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

std::vector<ModalWindow*>& Windows() {
  static std::vector<ModalWindow*> windows = [] {
    std::vector<ModalWindow*> v;
    v.reserve(16);
    return v;
  }();
  return windows;
}
}  // namespace

ModalWindow::ModalWindow() : engine_(&Engine::Current()) {
  Windows().push_back(this);
}

ModalWindow::~ModalWindow() {
  std::erase(Windows(), this);
}

const std::vector<ModalWindow*>& ModalWindow::All() {
  return Windows();
}

std::vector<std::string> ModalWindow::BreakLines(const std::string& text, size_t lines) {
  std::vector<std::string> out;
  if (lines == 0) return out;
  size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  // Each pass shares out what is left, so an uneven break is evened over the later lines. "aa bb
  // cc dd" in 2 lines wants 11 / 2 = 5 characters; the spaces lie at 2, 5 and 8, so it breaks at 5
  // into "aa bb" and "cc dd".
  for (size_t left = lines; left > 1 && start < text.size(); --left) {
    // The break nearest to an equal share of what is left.
    const size_t want = Length(text, start, text.size()) / left;
    size_t best = std::string::npos, bestMiss = 0;
    for (size_t i = text.find(' ', start); i != std::string::npos; i = text.find(' ', i + 1)) {
      const size_t have = Length(text, start, i);
      const size_t miss = have > want ? have - want : want - have;
      if (best == std::string::npos || miss < bestMiss) {
        best = i;
        bestMiss = miss;
      }
      // Later spaces can only miss by more.
      if (have > want) break;
    }
    if (best == std::string::npos) break;
    size_t end = best;
    while (end > start && text[end - 1] == ' ') --end;
    out.push_back(text.substr(start, end - start));
    start = best;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

void ModalWindow::UpdateUI() {
  if (titleLabel) titleLabel->text = titleText;
  if (descriptionLabel) descriptionLabel->text = descriptionText;
  if (descriptionLines.empty()) return;
  const std::vector<std::string> parts = BreakLines(descriptionText, descriptionLines.size());
  for (size_t i = 0; i < descriptionLines.size(); ++i) {
    // Labels beyond the last part are blanked, or they would keep an older text.
    if (descriptionLines[i]) descriptionLines[i]->text = i < parts.size() ? parts[i] : std::string();
  }
}

}  // namespace tf
