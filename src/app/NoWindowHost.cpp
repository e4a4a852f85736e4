// The window host of a build without one: a window run says so.
#include "app/WindowHost.h"

namespace tf::app {

bool OpenWindowHost(const Options&, std::unique_ptr<PlatformBackend>&, HostServices&, std::string& error) {
  error = "this build has no window (it was built without the window host); run it with --headless";
  return false;
}

bool OpenSoundRecorder(const Options&, double, HostServices&, std::string& error) {
  error = "this build has no sound device to record with (it was built without the window host)";
  return false;
}

}  // namespace tf::app
