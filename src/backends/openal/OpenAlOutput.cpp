#include "backends/openal/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/TextOut.h"

namespace tf {

namespace {

#ifndef __EMSCRIPTEN__
// The canonical 44-byte header of a float .wav file holding `frames` stereo frames.
void WriteWavHeader(std::FILE* f, long long frames) {
  const auto data = static_cast<std::uint32_t>(frames * 2 * 4);
  auto u32 = [f](std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [f](unsigned v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  std::fseek(f, 0, SEEK_SET);
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + data);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(3);  // IEEE float
  u16(2);
  u32(OpenAlOutput::RECORDING_RATE);
  u32(OpenAlOutput::RECORDING_RATE * 2 * 4);
  u16(2 * 4);
  u16(32);
  std::fwrite("data", 1, 4, f);
  u32(data);
  std::fseek(f, 0, SEEK_END);
}
#endif

}  // namespace

bool OpenAlOutput::Start(void* device, const int* attributes) {
  auto* d = static_cast<ALCdevice*>(device);
  ALCcontext* context = alcCreateContext(d, attributes);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(d);
    return false;
  }
  device_ = device;
  context_ = context;
  alListener3f(AL_POSITION, 0, 0, 0);
  return true;
}

std::shared_ptr<OpenAlOutput> OpenAlOutput::Open() {
  std::shared_ptr<OpenAlOutput> out = Unopened();
  return out->OpenDevice() ? out : nullptr;
}

std::shared_ptr<OpenAlOutput> OpenAlOutput::Unopened() {
  return std::shared_ptr<OpenAlOutput>(new OpenAlOutput());
}

bool OpenAlOutput::OpenDevice() {
  if (context_) return true;
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    ErrorOut() << "tilefall: no sound device; the game runs muted\n";
    return false;
  }
#ifdef __EMSCRIPTEN__
  const ALCint* attributes = nullptr;  // the page limits its output itself
#else
  // Coinciding effects and music never pass full scale: OpenAL Soft's
  // limiter holds the sum under it.
  const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
#endif
  if (!Start(device, attributes)) {
    ErrorOut() << "tilefall: the sound device could not start; the game runs muted\n";
    return false;
  }
#ifdef __EMSCRIPTEN__
  // Web Audio sums without a limit: a limiter goes between the context's
  // gain and the speakers (a compressor with a hard knee just under full
  // scale, its attack as quick as the browser allows). Made in a gesture's
  // handler, the context may start at once.
  // clang-format off
  EM_ASM({
    var ctx = (typeof AL !== 'undefined') ? AL.currentCtx : null;
    if (!ctx || !ctx.audioCtx || !ctx.gain || ctx.limiter) return;
    var ac = ctx.audioCtx;
    var limiter = ac.createDynamicsCompressor();
    limiter.threshold.value = -2;
    limiter.knee.value = 0;
    limiter.ratio.value = 20;
    limiter.attack.value = 0.001;
    limiter.release.value = 0.1;
    ctx.gain.disconnect();
    ctx.gain.connect(limiter);
    limiter.connect(ac.destination);
    ctx.limiter = limiter;
    // For the page (window.tilefall.audioState) and its tests, under names the loader's minifier keeps.
    Module['tilefallAudioContext'] = ac;
    Module['tilefallLimiter'] = limiter;
    if (ac.state !== 'running') ac.resume().catch(function() {});
  });
  // clang-format on
#endif
  std::vector<AudioSource*> waiting;
  waiting.swap(waiting_);
  for (AudioSource* source : waiting) Play(*source);
  return true;
}

std::shared_ptr<OpenAlOutput> OpenAlOutput::OpenRecorder(const std::string& wavPath, double stepSeconds,
                                                         std::string& error) {
#ifdef __EMSCRIPTEN__
  (void)wavPath;
  (void)stepSeconds;
  error = "the browser build cannot record its sound";
  return nullptr;
#else
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    error = "OpenAL has no loopback device (ALC_SOFT_loopback) to record the sound with";
    return nullptr;
  }
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  void* render = reinterpret_cast<void*>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  ALCdevice* device = open ? open(nullptr) : nullptr;
  if (!device || !render) {
    error = "OpenAL's loopback device could not be opened";
    return nullptr;
  }
  std::FILE* f = std::fopen(wavPath.c_str(), "wb");
  if (!f) {
    alcCloseDevice(device);
    error = "cannot write the sound recording " + wavPath;
    return nullptr;
  }
  std::shared_ptr<OpenAlOutput> out(new OpenAlOutput());
  // What a stereo device plays, limiter included; without HRTF, whatever
  // the user's configuration says.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               RECORDING_RATE,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT,
                               ALC_TRUE,
                               0};
  if (!out->Start(device, attributes)) {
    std::fclose(f);
    error = "OpenAL's loopback device could not start";
    return nullptr;
  }
  out->wav_ = f;
  out->step_ = stepSeconds;
  out->render_ = render;
  // A step of up to a second, reserved once: recording allocates nothing per frame.
  out->block_.resize(static_cast<size_t>(std::ceil(stepSeconds * RECORDING_RATE) + 2) * 2);
  WriteWavHeader(f, 0);
  return out;
#endif
}

OpenAlOutput::~OpenAlOutput() {
  if (context_) {
    for (auto& [source, p] : sources_) alDeleteSources(1, &p.id);
    for (auto& [clip, c] : buffers_) alDeleteBuffers(1, &c.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
  }
  if (wav_) std::fclose(wav_);
}

void OpenAlOutput::Update() {
  for (auto& [source, p] : sources_) {
    if (p.gain < p.wanted) SetAdmittedGain(*source, p);
  }
#ifndef __EMSCRIPTEN__
  if (!wav_) return;
  // Whole samples per step, the fractions carried: after n steps exactly
  // round(n * step * rate) frames are written.
  ++steps_;
  const auto total = std::llround(static_cast<double>(steps_) * step_ * RECORDING_RATE);
  const auto frames =
      static_cast<ALCsizei>(std::min<long long>(total - written_, static_cast<long long>(block_.size() / 2)));
  if (frames <= 0) return;
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(render_)(static_cast<ALCdevice*>(device_), block_.data(), frames);
  std::fwrite(block_.data(), sizeof(float), static_cast<size_t>(frames) * 2, wav_);
  written_ += frames;
  // The header is kept right at every step, so the file is whole even if
  // the game is killed.
  WriteWavHeader(wav_, written_);
#endif
}

const OpenAlOutput::Clip& OpenAlOutput::ClipFor(AudioClip& clip) {
  auto it = buffers_.find(&clip);
  if (it != buffers_.end()) return it->second;
  const std::vector<float>& samples = clip.Samples();
  std::vector<std::int16_t> pcm(samples.size());
  Clip made;
  made.peaks.assign((samples.size() + PEAK_BLOCK - 1) / PEAK_BLOCK, 0.0f);
  for (size_t i = 0; i < samples.size(); ++i) {
    pcm[i] = static_cast<std::int16_t>(std::clamp(samples[i], -1.0f, 1.0f) * 32000.0f);
    float& peak = made.peaks[i / PEAK_BLOCK];
    peak = std::max(peak, std::abs(static_cast<float>(pcm[i])) / 32768.0f);
  }
  alGenBuffers(1, &made.buffer);
  alBufferData(made.buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
               clip.frequency);
  return buffers_.emplace(&clip, std::move(made)).first->second;
}

namespace {

// The ceiling of the output: -1 dBFS. The bound adds every sound's loudest
// sample near each moment, far above what their sum reaches, which keeps
// the peaks between samples under -1 dBTP too. Each sound reaches a channel through the centre pan, at
// most its centre-pan share of its gain: 0.59 in OpenAL Soft, 0.71 in the
// browser's equal-power panner.
constexpr float kCeiling = 0.891f;
#ifdef __EMSCRIPTEN__
constexpr float kCentrePan = 0.71f;
#else
constexpr float kCentrePan = 0.59f;
#endif
// How far ahead the sum is bounded: longer than any effect.
constexpr double kHorizon = 2.0;  // seconds

float PeakAt(const std::vector<float>& peaks, double sample, bool loop) {
  if (peaks.empty()) return 0;
  const auto block = static_cast<long long>(sample) / OpenAlOutput::PEAK_BLOCK;
  const auto n = static_cast<long long>(peaks.size());
  auto at = [&](long long b) -> float {
    if (loop) return peaks[static_cast<size_t>(((b % n) + n) % n)];
    return b >= 0 && b < n ? peaks[static_cast<size_t>(b)] : 0.0f;
  };
  // The sample may fall anywhere in its block: the neighbours count too.
  return std::max({at(block - 1), at(block), at(block + 1)});
}

}  // namespace

float OpenAlOutput::Admitted(const AudioSource& source, const Playing& self, float wanted) {
  if (!self.clip || wanted <= 0) return std::max(wanted, 0.0f);
  const int rate = source.clip ? source.clip->frequency : RECORDING_RATE;
  ALint selfOffset = 0;
  if (self.id) alGetSourcei(self.id, AL_SAMPLE_OFFSET, &selfOffset);
  // Where every other playing source stands, asked once.
  others_.clear();
  for (const auto& [other, p] : sources_) {
    if (other == &source || !p.clip || p.gain <= 0) continue;
    ALint offset = 0, state = 0;
    alGetSourcei(p.id, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) continue;
    alGetSourcei(p.id, AL_SAMPLE_OFFSET, &offset);
    others_.push_back({&p, offset});
  }
  float gain = wanted;
  const auto blocks = static_cast<int>(kHorizon * rate / PEAK_BLOCK);
  for (int b = 0; b < blocks; ++b) {
    const double ahead = static_cast<double>(b) * PEAK_BLOCK;
    const double at = selfOffset + ahead * self.pitch;
    if (!self.loop && at > static_cast<double>(self.clip->peaks.size()) * PEAK_BLOCK) break;
    const float mine = PeakAt(self.clip->peaks, at, self.loop);
    if (mine <= 0) continue;
    float others = 0;
    for (const Other& o : others_)
      others += o.playing->gain * PeakAt(o.playing->clip->peaks, o.offset + ahead * o.playing->pitch, o.playing->loop);
    gain = std::min(gain, (kCeiling / kCentrePan - others) / mine);
  }
  return std::clamp(gain, 0.0f, wanted);
}

void OpenAlOutput::Play(AudioSource& s) {
  if (!s.clip) return;
  if (!context_) {
    if (s.loop && std::find(waiting_.begin(), waiting_.end(), &s) == waiting_.end()) waiting_.push_back(&s);
    return;
  }
  Playing& p = sources_[&s];
  if (p.id == 0) {
    alGenSources(1, &p.id);
  } else {
    alSourceStop(p.id);
  }
  const Clip& clip = ClipFor(*s.clip);
  alSourcei(p.id, AL_BUFFER, 0);
  alSourcei(p.id, AL_BUFFER, static_cast<ALint>(clip.buffer));
  p.clip = &clip;
  p.pitch = std::clamp(s.pitch, 0.5f, 2.0f);
  p.loop = s.loop;
  p.gain = 0;
  p.wanted = HeardGain(s);
  p.gain = Admitted(s, p, p.wanted);
  alSourcef(p.id, AL_GAIN, p.gain);
  alSourcef(p.id, AL_PITCH, p.pitch);
  alSourcei(p.id, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
  // The distance to the listener is in the gain (HeardGain); OpenAL mixes
  // the source at the listener, as the game's sounds have no direction.
  alSourcei(p.id, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(p.id, AL_POSITION, 0, 0, 0);
  alSourcef(p.id, AL_MAX_DISTANCE, s.maxDistance);
  alSourcePlay(p.id);
}

void OpenAlOutput::SetGain(AudioSource& s) {
  auto it = sources_.find(&s);
  if (it == sources_.end()) return;
  it->second.wanted = HeardGain(s);
  SetAdmittedGain(s, it->second);
}

void OpenAlOutput::SetAdmittedGain(const AudioSource& s, Playing& p) {
  // Going down is always safe; going up has to fit beside the rest.
  p.gain = p.wanted <= p.gain ? p.wanted : std::max(p.gain, Admitted(s, p, p.wanted));
  alSourcef(p.id, AL_GAIN, p.gain);
}

void OpenAlOutput::Stop(AudioSource& s) {
  waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), &s), waiting_.end());
  auto it = sources_.find(&s);
  if (it == sources_.end()) return;
  alSourceStop(it->second.id);
  alDeleteSources(1, &it->second.id);
  sources_.erase(it);
}

}  // namespace tf
