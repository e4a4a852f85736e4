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

  // Null (after one line on standard error) when there is no sound device.
  static std::shared_ptr<OpenAlOutput> Open();
  // Records to `wavPath` (stereo, 32-bit float, RECORDING_RATE) in steps of
  // `stepSeconds` of game time; null with the reason in `error` when the
  // file or OpenAL's loopback device cannot be opened.
  static std::shared_ptr<OpenAlOutput> OpenRecorder(const std::string& wavPath, double stepSeconds, std::string& error);
  ~OpenAlOutput() override;
  void Play(AudioSource& source) override;
  void Stop(AudioSource& source) override;
  void SetGain(AudioSource& source) override;
  // A recorder mixes the frame's samples here and appends them to its file.
  void Update() override;

 private:
  OpenAlOutput() = default;
  bool Start(void* device, const int* attributes);
  unsigned Buffer(AudioClip& clip);
  void* device_ = nullptr;
  void* context_ = nullptr;
  std::map<const AudioClip*, unsigned> buffers_;
  std::map<const AudioSource*, unsigned> sources_;

  // The recorder's file, step and progress (frames of samples written).
  std::FILE* wav_ = nullptr;
  double step_ = 0;
  long long steps_ = 0;
  long long written_ = 0;
  std::vector<float> block_;
  void* render_ = nullptr;  // alcRenderSamplesSOFT
};

}  // namespace tf
