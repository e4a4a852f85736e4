// Audio sources, the listener, and the output they play through. The
// desktop and browser builds play through OpenAL; headless runs and tests
// use an output that records what was played.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace tf {

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

class AudioSource : public Behaviour {
 public:
  const char* ClassName() const override { return "AudioSource"; }
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  float pitch = 1;  // playback rate: 2 an octave up
  bool loop = false;
  float spatialBlend = 0;  // 0 two-dimensional, 1 fully positional
  float maxDistance = 500;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  float dopplerLevel = 1;
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

  void Play();
  void Stop();
  // Tells the output of a new `volume` while the source plays (fades).
  void ApplyVolume();
  bool isPlaying() const { return playing_; }
  void OnDisable() override { Stop(); }

 private:
  bool playing_ = false;
};

// Where sounds are heard from (on the camera). The newest one is current.
class AudioListener : public Component {
 public:
  const char* ClassName() const override { return "AudioListener"; }
  AudioListener();
  static AudioListener* Current();
};

// Keeps its object where the current listener is, so that what plays on
// it (or below it) is heard from right beside the player, however far the
// camera has travelled. Follows once a frame, after the updates, and
// whenever asked.
class AudioListenerFollower : public Behaviour {
 public:
  const char* ClassName() const override { return "AudioListenerFollower"; }
  void LateUpdate() override { Follow(); }
  void Follow();
};

// The gain a source plays with at its distance from the listener: the
// two-dimensional part whole, the positional part fading linearly to
// nothing at the source's maximum distance (or as 1/distance for a
// logarithmic roll-off).
float HeardGain(const AudioSource& source);

// Where sources play. One output is current for the process.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Play(AudioSource& source) = 0;
  virtual void Stop(AudioSource& source) = 0;
  // The volume of a playing source has changed.
  virtual void SetGain(AudioSource&) {}
  // Once a frame, after it (a recording output mixes the frame's sound here).
  virtual void Update() {}

  static AudioOutput& Current();
  static void Use(std::shared_ptr<AudioOutput> output);
};

// Plays nothing (headless runs).
class NullAudioOutput : public AudioOutput {
 public:
  void Play(AudioSource&) override {}
  void Stop(AudioSource&) override {}
};

// Plays nothing and keeps a log of what it was asked to play.
class RecordingAudioOutput : public AudioOutput {
 public:
  struct Played {
    std::string clip;
    float volume;
    float pitch;
    bool loop;
    float spatialBlend;
    float maxDistance;
    AudioRolloffMode rolloff;
    float doppler;
    std::string group;
    float heard;  // the gain it starts with where it stands (HeardGain)
  };
  void Play(AudioSource& source) override;
  void Stop(AudioSource& source) override;
  void SetGain(AudioSource& source) override;
  std::vector<Played> played;
  int stopped = 0;
  // The volumes a fade set, in order: (clip, volume).
  std::vector<std::pair<std::string, float>> gains;
  void Clear() {
    played.clear();
    gains.clear();
    stopped = 0;
  }
};

}  // namespace tf
