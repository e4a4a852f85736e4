// The host of a run in a window: the window with its renderer, the sound
// device (muted when there is none) and the system's URL opener. A build
// without a window host (the ARM64 and node builds) says so instead.
#pragma once

#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Session.h"

namespace tf::app {

// Fills `host` for a window run, or returns false with the reason in `error`.
// `window` keeps the backend alive for the session.
bool OpenWindowHost(const Options& options, std::unique_ptr<PlatformBackend>& window, HostServices& host,
                    std::string& error);

// Puts a recorder of the sound in `host` (OpenAL's loopback device writing
// options.recordSoundPath, `step` seconds a frame), or returns false with
// the reason in `error`.
bool OpenSoundRecorder(const Options& options, double step, HostServices& host, std::string& error);

}  // namespace tf::app
