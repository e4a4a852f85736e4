// The desktop's window host: the GLFW window and OpenAL sound.
#include "app/host/WindowHost.h"

#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/OpenAlOutput.h"

namespace tf::app {

namespace {

// Owns the window and shares the sound output, passing frame and pause calls straight to the
// window. The reference from Backend() lasts only as long as this object, while a holder of
// Sound() can keep the output alive beyond it.
class DesktopWindowHost : public WindowHost {
 public:
  DesktopWindowHost(std::unique_ptr<DesktopBackend> window, std::shared_ptr<OpenAlOutput> sound)
      : window_(std::move(window)), sound_(std::move(sound)) {}
  PlatformBackend& Backend() override { return *window_; }
  std::shared_ptr<AudioOutput> Sound() override { return sound_; }
  void ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) override {
    window_->ReadFrame(rgba, width, height);
  }
  void Present() override { window_->Present(); }
  int TakePauseChange() override { return window_->TakePauseChange(); }
  bool ShouldClose() const override { return window_->ShouldClose(); }

 private:
  std::unique_ptr<DesktopBackend> window_;
  // Declared after the window, so on destruction this share of the output is let go first.
  std::shared_ptr<OpenAlOutput> sound_;  // null without a sound device
};

}  // namespace

std::unique_ptr<WindowHost> OpenWindowHost(int width, int height, std::optional<double> fixedDeltaTime,
                                           const std::string& fontPath, std::string& error) {
  auto window = DesktopBackend::Open(width, height, fixedDeltaTime, fontPath, error);
  // Returns before the sound device is touched when the window fails.
  if (!window) return nullptr;
  std::shared_ptr<OpenAlOutput> sound = OpenAlOutput::Open();
  // A null sound is passed on as it is: a missing device does not make the opening fail.
  return std::make_unique<DesktopWindowHost>(std::move(window), std::move(sound));
}

bool WriteWindowPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  return DesktopBackend::WritePng(path, width, height, rgba);
}

}  // namespace tf::app
