#include "device/InGameSoundManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/Check.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "foundation/BehaviourExtensions.h"
#include "foundation/MainAssets.h"
#include "foundation/ObjectPool.h"
#include "foundation/PublishedMixers.h"
#include "foundation/SoundsAssets.h"

namespace tf {

namespace {
Handle<SoundPooledObject> currentMusic;
Music currentMusicId = Music::Game;
// The track fading out, if any: the next one starts once it is silent.
Handle<SoundPooledObject> fadingOut;

bool Fading() {
  const SoundPooledObject* f = fadingOut.Get();
  return f && f->gameObject().activeInHierarchy();
}

// The variation's own generator, never the game's shared one: a seed's run
// takes the same course with sound on, off or recorded.
constexpr std::uint32_t kVariationSeed = 0x2F6B93A1u;
std::uint32_t variation = kVariationSeed;

// A value in [-1, 1].
float VariationValue() {
  variation ^= variation << 13;
  variation ^= variation >> 17;
  variation ^= variation << 5;
  return static_cast<float>(variation >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

std::shared_ptr<AudioMixerGroup> Master(const std::shared_ptr<AudioMixer>& mixer) {
  auto group = mixer->FindFirstMatchingGroup(InGameSoundManager::MASTER);
  if (!group) throw std::logic_error("the mixer '" + mixer->name + "' has no group \"Master\"");
  return group;
}

// The sound objects play where their pool keeps them; the pool keeps them
// at the listener, so an effect sounds the same wherever the cube has slid
// to (their positional half would otherwise fade out with the distance
// from where the run began).
void KeepPoolAtListener(SoundPooledObject& obj) {
  ObjectPool* pool = obj.Pool();
  if (!pool) return;
  auto* follower = pool->GetComponent<AudioListenerFollower>();
  if (!follower) follower = &pool->gameObject().AddComponent<AudioListenerFollower>();
  follower->Follow();
}

SoundPooledObject& TakeSoundObject(AudioSource*& source) {
  SoundPooledObject& obj = SoundsAssets::I().soundObject->GetPooledInstance<SoundPooledObject>();
  source = obj.GetComponent<AudioSource>();
  if (!source) throw std::logic_error("the sound object has no audio source");
  KeepPoolAtListener(obj);
  return obj;
}

// Both fades step once a frame, at its end; the track is whole or silent
// after MUSIC_FADE seconds of game time.
Routine FadeOutAndReturn(SoundPooledObject* obj, AudioSource* source) {
  const float from = source->volume;
  for (float t = 0; t < InGameSoundManager::MUSIC_FADE;) {
    co_await WaitForEndOfFrame();
    t += Time::deltaTime();
    source->volume = from * std::max(0.0f, 1 - t / InGameSoundManager::MUSIC_FADE);
    source->ApplyVolume();
  }
  obj->ReturnToPool();
}

Routine StartAndFadeIn(AudioSource* source) {
  const float to = source->volume;
  while (Fading()) co_await WaitForEndOfFrame();
  source->volume = 0;
  source->Play();
  for (float t = 0; t < InGameSoundManager::MUSIC_FADE;) {
    co_await WaitForEndOfFrame();
    t += Time::deltaTime();
    source->volume = to * std::min(1.0f, t / InGameSoundManager::MUSIC_FADE);
    source->ApplyVolume();
  }
}
}  // namespace

std::shared_ptr<AudioClip> InGameSoundManager::GetAudioClip(Sound sound) {
  for (const auto& c : SoundsAssets::I().soundClipsList) {
    if (c->sound == sound) return c->audioClip;
  }
  return nullptr;
}

std::shared_ptr<AudioClip> InGameSoundManager::GetMusicClip(Music music) {
  for (const auto& c : SoundsAssets::I().musicAudioClips) {
    if (c->music == music) return c->audioClip;
  }
  return nullptr;
}

std::shared_ptr<AudioMixerGroup> InGameSoundManager::GetAudioMixer() {
  return Master(SoundsAssets::I().musicMixer);
}

bool InGameSoundManager::IsVaried(Sound sound) {
  switch (sound) {
    case Sound::PlayerTurn:
    case Sound::PlayerJump:
    case Sound::PlayerLand:
    case Sound::PickDiamond:
    case Sound::PickRuby: return true;
    default: return false;
  }
}

void InGameSoundManager::ResetForNewProcess() {
  variation = kVariationSeed;
  fadingOut = nullptr;
}

void InGameSoundManager::PlaySound(Sound sound, float volume) {
  if (!MainAssets::I().gameSettings->shouldPlaySfx) return;
  AudioSource* source = nullptr;
  SoundPooledObject& obj = TakeSoundObject(source);
  source->clip = GetAudioClip(sound);
  source->maxDistance = 100;
  source->spatialBlend = 0.5f;
  source->volume = volume;
  source->rolloffMode = AudioRolloffMode::Linear;
  source->dopplerLevel = 0;
  // An object that once carried music still loops: an effect plays once.
  source->loop = false;
  source->pitch = 1;
  // The sounds heard every second or so are never quite the same twice.
  if (IsVaried(sound)) {
    source->pitch = std::exp2(VARIED_CENTS * VariationValue() / 1200.0f);
    source->volume = volume * std::pow(10.0f, VARIED_DECIBELS * VariationValue() / 20.0f);
  }
  // Until the settings panel publishes its mixer, effects go to the
  // registry's own effects mixer.
  auto sfx = PublishedMixers::Sfx();
  source->outputAudioMixerGroup = Master(sfx ? sfx : SoundsAssets::I().sfxMixer);
  source->Play();
  SoundPooledObject* self = &obj;
  TF_CHECK(source->clip, "a sound without its clip") {
    self->ReturnToPool();
    return;
  }
  // A lower pitch plays the clip for longer.
  BehaviourExtensions::CallWithDelay(
      obj, [self] { self->ReturnToPool(); }, source->clip->length / source->pitch);
}

void InGameSoundManager::PlayMusic(Music music, float volume) {
  if (!MainAssets::I().gameSettings->shouldPlayMusic) return;
  StopMusic();
  AudioSource* source = nullptr;
  SoundPooledObject& obj = TakeSoundObject(source);
  source->clip = GetMusicClip(music);
  source->loop = true;
  source->volume = volume;
  source->pitch = 1;
  auto published = PublishedMixers::Music();
  source->outputAudioMixerGroup = published ? Master(published) : GetAudioMixer();
  // One track at a time: this one starts when the one it replaces is silent.
  obj.StartRoutine(StartAndFadeIn(source));
  currentMusic = &obj;
  currentMusicId = music;
}

void InGameSoundManager::StopMusic() {
  SoundPooledObject* m = currentMusic.Get();
  // The object is let go of at once: it may carry an effect before the
  // music is started again.
  currentMusic = nullptr;
  if (!m || !m->gameObject().activeInHierarchy()) return;
  AudioSource* source = m->GetComponent<AudioSource>();
  if (!source || !source->isPlaying()) {
    // Stopped before its start (it waited for another track's fade).
    m->ReturnToPool();
    return;
  }
  // A fade-in under way stops where it stands.
  m->StopAllRoutines();
  fadingOut = m;
  m->StartRoutine(FadeOutAndReturn(m, source));
}

std::optional<Music> InGameSoundManager::PlayingMusic() {
  if (SoundPooledObject* m = currentMusic.Get(); m && m->gameObject().activeInHierarchy()) return currentMusicId;
  return std::nullopt;
}

}  // namespace tf
