/*
 * Fills in the services of a desktop run: the window's backend, a sound output, a URL opener and a
 * PNG writer. The caller owns the window, and the host only borrows it through a bare pointer.
 * Both functions set host.sound, so a recorder has to be put in after the window is opened, or the
 * device's output would replace it.
 */
#include "app/WindowHost.h"

#include <cstdlib>

#include "backends/desktop/SpawnUrlOpener.h"
#include "backends/glfw/DesktopBackend.h"
#include "backends/openal/OpenAlOutput.h"
#include "engine/Application.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace tf::app {

namespace {
std::string AssetsDir() {
  // A variable set to an empty string counts as unset.
  if (const char* dir = std::getenv("TILEFALL_ASSETS"); dir && *dir) return dir;
#ifdef TILEFALL_ASSETS_DIR
  return TILEFALL_ASSETS_DIR;
#else
  return "assets";
#endif
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}
}  // namespace

bool OpenWindowHost(const Options& o, std::unique_ptr<PlatformBackend>& window, HostServices& host,
                    std::string& error) {
  std::unique_ptr<DesktopBackend> desktop =
      DesktopBackend::Open(o.width, o.height, o.dt, AssetsDir() + "/fonts/Roboto-Bold.ttf", error);
  if (!desktop) return false;
  // Taken before the move below, which hands over ownership but leaves the backend at the same
  // address.
  host.backend = desktop.get();
  host.sound = OpenAlOutput::Open();
  host.urlOpener = std::make_shared<SpawnUrlOpener>();
  host.writePng = WritePng;
  window = std::move(desktop);
  return true;
}

bool OpenSoundRecorder(const Options& o, double step, HostServices& host, std::string& error) {
  host.sound = OpenAlOutput::OpenRecorder(o.recordSoundPath.value_or(""), step, error);
  return host.sound != nullptr;
}

}  // namespace tf::app
