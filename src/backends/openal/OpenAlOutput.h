// Sound through OpenAL (OpenAL Soft on the desktop, Emscripten's OpenAL in
// the browser): one AL source per playing audio source, one buffer per
// clip, the mixer group's gain applied to the source's volume. On the
// desktop the same output can record instead of play: OpenAL Soft's
// loopback device mixes exactly one fixed step's samples after each frame,
// so a recording is the same however busy the machine is, and takes far
// less than real time.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace tf {

class OpenAlOutput : public AudioOutput {
 public:
  static constexpr int RECORDING_RATE = 44100;
  // Headroom: the loudest sample of each block of a clip, so that the sum of
  // what plays can be bounded ahead of time (the sum of the sources'
  // magnitudes bounds the magnitude of their sum, between samples too).
  static constexpr int PEAK_BLOCK = 256;  // samples

  // Null (after one line on standard error) when there is no sound device.
  static std::shared_ptr<OpenAlOutput> Open();
  // An output whose device is opened later, by OpenDevice: a browser lets
  // sound start only in the handler of the page's first gesture (and making
  // its audio context is a long wait at the start). Until then the loops
  // asked for wait for the device, and nothing else is heard.
  static std::shared_ptr<OpenAlOutput> Unopened();
  // Opens the sound device and starts the waiting loops; false (after one
  // line on standard error) when there is none: the game runs muted.
  bool OpenDevice();
  // Records to `wavPath` (stereo, 32-bit float, RECORDING_RATE) in steps of
  // `stepSeconds` of game time; null with the reason in `error` when the
  // file or OpenAL's loopback device cannot be opened.
  static std::shared_ptr<OpenAlOutput> OpenRecorder(const std::string& wavPath, double stepSeconds, std::string& error);
  ~OpenAlOutput() override;
  void Play(AudioSource& source) override;
  void Stop(AudioSource& source) override;
  void SetGain(AudioSource& source) override;
  // Raises a gain held down by what played beside it as far as it fits now;
  // a recorder then mixes the frame's samples and appends them to its file.
  void Update() override;

 private:
  OpenAlOutput() { others_.reserve(64); }
  bool Start(void* device, const int* attributes);
  void* device_ = nullptr;
  void* context_ = nullptr;
  struct Clip {
    unsigned buffer = 0;
    std::vector<float> peaks;  // per block
  };
  struct Playing {
    unsigned id = 0;
    const Clip* clip = nullptr;
    float gain = 0;    // as admitted
    float wanted = 0;  // as asked for
    float pitch = 1;
    bool loop = false;
  };
  // The largest gain up to `wanted` at which `source` keeps the sum of
  // everything playing under the ceiling over the next seconds.
  float Admitted(const AudioSource& source, const Playing& playing, float wanted);
  const Clip& ClipFor(AudioClip& clip);
  void SetAdmittedGain(const AudioSource& source, Playing& playing);
  std::map<const AudioClip*, Clip> buffers_;
  std::map<const AudioSource*, Playing> sources_;
  std::vector<AudioSource*> waiting_;  // loops asked for before the device opened
  struct Other {
    const Playing* playing;
    int offset;  // samples into its clip
  };
  std::vector<Other> others_;  // reserved: admitting a sound allocates nothing

  // The recorder's file, step and progress (frames of samples written);
  // the browser's OpenAL has no loopback device.
  std::FILE* wav_ = nullptr;
  [[maybe_unused]] double step_ = 0;
  [[maybe_unused]] long long steps_ = 0;
  [[maybe_unused]] long long written_ = 0;
  std::vector<float> block_;
  [[maybe_unused]] void* render_ = nullptr;  // alcRenderSamplesSOFT
};

}  // namespace tf
