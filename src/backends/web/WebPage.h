// The page's services for the browser's host: the main loop paced by the
// browser's animation frame, the page's notice line and language, the browser's
// languages and main pointer, links opened in a new tab, and the page being left.
#pragma once

#include <string>
#include <vector>

#include "engine/Application.h"

namespace tf::web {

// Calls `frame` at every animation frame until CancelMainLoop; returns at once.
void RunMainLoop(void (*frame)());
// Runs `task` in a task of its own, after the page's pending work (a long start cut in pieces).
void RunLater(void (*task)());
void CancelMainLoop();
// The page's clock in milliseconds (for sharing a frame's time, never for the game).
double NowMs();
// Shows the text keyed `key` in the game's table of texts on the page's
// notice line (if the page has one), in the language the page shows, with
// `argument` in place of its "{0}"; "" clears the line.
void ShowNotice(const char* key, const std::string& argument = "");
// Takes the page's loading screen away: the game shows its first picture, or
// it stopped before it could (its notice says why).
void EndPageLoading();
// Tells the page the language the player reads ("en", "pt"): the page shows
// its texts in it from now on, the notice on screen included.
void SetPageLanguage(const char* code);
// The font the page fetched before the game started (Module.tilefallFont),
// handed over once; empty when the page has none.
std::vector<unsigned char> PageFont();
// The device's language as the page picks it from the browser's list (any
// Portuguese in it, else the first one); "" without the page.
std::string DeviceLocale();
// Whether the page's main pointer is coarse (a finger on a touch screen).
bool CoarsePointer();
// Calls `left` when the page is hidden for good (pagehide).
void OnPageHide(void (*left)());
// Calls `gesture` once, in the handler of the page's first gesture that
// lets it start its sound (a press of a mouse button or a key, a finger lifted).
void OnFirstGesture(void (*gesture)());
// Calls `hidden` when the page may not run again before it is closed: hidden
// (visibilitychange), left (pagehide) or frozen (freeze). The browser runs
// no animation frame then, so this is the last moment to store anything.
void OnPageAway(void (*hidden)());

class WebUrlOpener : public UrlOpener {
 public:
  void Open(const std::string& url) override;
};

}  // namespace tf::web
