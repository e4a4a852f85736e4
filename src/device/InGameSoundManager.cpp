#include "device/InGameSoundManager.h"

#include <stdexcept>
#include <string>

#include "engine/GameObject.h"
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
  // Until the settings panel publishes its mixer, effects go to the
  // registry's own effects mixer.
  auto sfx = PublishedMixers::Sfx();
  source->outputAudioMixerGroup = Master(sfx ? sfx : SoundsAssets::I().sfxMixer);
  source->Play();
  if (!source->clip) throw std::logic_error("no clip for sound " + std::to_string(static_cast<int>(sound)));
  SoundPooledObject* self = &obj;
  BehaviourExtensions::CallWithDelay(
      obj, [self] { self->ReturnToPool(); }, source->clip->length);
}

void InGameSoundManager::PlayMusic(Music music, float volume) {
  if (!MainAssets::I().gameSettings->shouldPlayMusic) return;
  StopMusic();
  AudioSource* source = nullptr;
  SoundPooledObject& obj = TakeSoundObject(source);
  source->clip = GetMusicClip(music);
  source->loop = true;
  source->volume = volume;
  auto published = PublishedMixers::Music();
  source->outputAudioMixerGroup = published ? Master(published) : GetAudioMixer();
  source->Play();
  currentMusic = &obj;
  currentMusicId = music;
}

void InGameSoundManager::StopMusic() {
  if (SoundPooledObject* m = currentMusic.Get(); m && m->gameObject().activeInHierarchy()) m->ReturnToPool();
}

std::optional<Music> InGameSoundManager::PlayingMusic() {
  if (SoundPooledObject* m = currentMusic.Get(); m && m->gameObject().activeInHierarchy()) return currentMusicId;
  return std::nullopt;
}

}  // namespace tf
