// Shared asset data that authored records refer to: sprites, materials
// (named colours such as "_BaseColor" and a texture name), audio clips and
// mixers with named groups. The renderer and the audio backend attach
// their own resources to these by name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Function.h"
#include "engine/Math.h"

namespace tf {

struct Sprite {
  std::string name;
  Vector2 size{100, 100};  // pixels at the canvas reference resolution
  Color tint{1, 1, 1, 1};  // the picture's own colour, under the image's
};

class Material {
 public:
  explicit Material(std::string materialName) : name(std::move(materialName)) {}
  std::string name;
  std::string texture;  // generated texture's name, "" for none
  void SetColor(const std::string& property, const Color& c) { colors_[property] = c; }
  Color GetColor(const std::string& property) const;
  bool HasColor(const std::string& property) const { return colors_.count(property) > 0; }

 private:
  std::map<std::string, Color> colors_;
};

// Samples made a piece at a time, so that a host can spread a long
// synthesis over frames: each Step() does a bounded piece of the work and
// is true once the samples are made; Take() then hands them over.
class SampleMaker {
 public:
  virtual ~SampleMaker() = default;
  virtual bool Step() = 0;
  virtual std::vector<float> Take() = 0;
};

struct AudioClip {
  std::string name;
  float length = 0;  // seconds
  int frequency = 44100;
  std::vector<float> samples;  // mono, in [-1, 1]
  // Makes the samples the first time an audio device asks for them, so runs
  // without sound never synthesise anything.
  Function<std::vector<float>()> synthesize;
  // The same samples in pieces, for a host that makes them between frames
  // (none: they are made whole).
  Function<std::unique_ptr<SampleMaker>()> inPieces;
  std::unique_ptr<SampleMaker> making;  // the pieces under way

  // The samples, finishing a making under way.
  const std::vector<float>& Samples() {
    if (samples.empty() && making) {
      while (!making->Step()) {
      }
      samples = making->Take();
      making.reset();
    }
    if (samples.empty() && synthesize) samples = synthesize();
    return samples;
  }
  // Makes one piece (all of it for a clip without pieces); true once the
  // samples are there.
  bool MakePiece() {
    if (!samples.empty()) return true;
    if (!making && inPieces) making = inPieces();
    if (!making || making->Step()) Samples();
    return !samples.empty();
  }
};

struct AudioMixerGroup {
  std::string name;
  float volume = 1;  // linear gain
};

class AudioMixer {
 public:
  explicit AudioMixer(std::string mixerName) : name(std::move(mixerName)) {}
  std::string name;
  AudioMixerGroup& AddGroup(const std::string& groupName);
  // Groups whose path matches `subPath` ("Master" matches the group "Master").
  std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(const std::string& subPath) const;
  // The first of those, or null; allocates nothing.
  std::shared_ptr<AudioMixerGroup> FindFirstMatchingGroup(const char* subPath) const;

 private:
  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
};

}  // namespace tf
