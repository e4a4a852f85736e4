// The window host of a build of the headless game only (the ARM64 build that
// checks the simulation under emulation, for one): there is no window.
#include "app/host/WindowHost.h"

namespace tf::app {

std::unique_ptr<WindowHost> OpenWindowHost(int, int, std::optional<double>, const std::string&, std::string& error) {
  error = "this build has no window (it was built without the window host); run it with --headless";
  return nullptr;
}

bool WriteWindowPng(const std::string&, int, int, const std::vector<std::uint8_t>&) { return false; }

}  // namespace tf::app
