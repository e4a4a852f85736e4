// Linked into the page's loader (em++ --js-library): what Emscripten's own
// libraries would add that the page never uses.
mergeInto(LibraryManager.library, {
  // The main loop's helper object exports its own full screen, pointer lock,
  // canvas size and context making on Module; the page asks the browser for
  // full screen itself and the game makes its context through html5.h, so
  // none of them (nor what they pull in) is kept.
  $Browser__postset: '',
});
