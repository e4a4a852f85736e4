// The window a run without --headless plays in, with its sound. Which one a
// build has is chosen when it is built: the desktop's GLFW window with OpenAL
// sound (DesktopWindowHost.cpp), or none in a build of the headless game only
// (NoWindowHost.cpp), where opening one fails with the reason.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PlatformBackend.h"
#include "platform/audio/Audio.h"

namespace tf::app {

class WindowHost {
 public:
  virtual ~WindowHost() = default;
  virtual PlatformBackend& Backend() = 0;
  // The sound device's output; null when there is no sound device.
  virtual std::shared_ptr<AudioOutput> Sound() = 0;
  // The frame just drawn (top row first, RGBA), before it is shown.
  virtual void ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
  // Shows the frame just drawn.
  virtual void Present() = 0;
  // Pause notifications since the last call: +1 pause, -1 resume, 0 none.
  virtual int TakePauseChange() = 0;
  virtual bool ShouldClose() const = 0;
};

// Opens the window and then the sound device; empty, with the reason in
// `error`, when there is no window to be had.
std::unique_ptr<WindowHost> OpenWindowHost(int width, int height, std::optional<double> fixedDeltaTime,
                                           const std::string& fontPath, std::string& error);

// Writes a frame read from the window as PNG.
bool WriteWindowPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace tf::app
