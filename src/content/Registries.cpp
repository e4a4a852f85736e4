// The three registries as resources: their authored values.
#include <memory>
#include <utility>

#include "content/Content.h"
#include "content/Meshes.h"
#include "content/Skins.h"
#include "content/StoreItems.h"
#include "content/Synth.h"
#include "engine/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticleBurst.h"
#include "foundation/CanvasPooledObject.h"
#include "foundation/MainAssets.h"
#include "foundation/ParticlesAssets.h"
#include "foundation/SoundPooledObject.h"
#include "foundation/SoundsAssets.h"
#include "progress/GiftController.h"

namespace tf {

namespace {

// Builds the three asset objects that the rest of the game reads through: pictures, prizes, skins
// and sound levels; the interface bursts; and the sounds and music. Each builder receives an empty
// root object, adds its asset component to it and fills that in. Bursts and the sound player are
// made as pooled templates, and the asset keeps a pointer to the template's pooled component.
// Audio clips are given functions that synthesize their samples, so building the registry makes no
// sound data. RegisterResources ties each builder to its resource name and has to run before a
// scene that uses these assets is built.
std::shared_ptr<Sprite> MakeSprite(const char* name, float w = 96, float h = 96) {
  return std::make_shared<Sprite>(Sprite{name, {w, h}});
}

void BuildMainAssets(GameObject& root) {
  auto diamond = MakeSprite("diamond");
  auto ruby = MakeSprite("ruby");
  // The skin gift's picture is the skin it gives, as the store shows it.
  auto giftSkin = content::StoreItems().at(GiftController::PUMPKIN_INDEX).sprite;
  // The diamond and ruby sprites are shared: the jewel list and the prize list point to the same
  // two objects, so a change to one shows in both.
  auto& assets = root.AddComponent<MainAssets>(
      std::vector<ImageData>{{diamond, JewelType::Diamond}, {ruby, JewelType::Ruby}},
      std::vector<PrizeData>{{diamond, GiftType::Diamond}, {ruby, GiftType::Ruby}, {giftSkin, GiftType::Skin}});
  assets.skinsData = content::MakeSkins();
  // Needs skinsData filled in first, since the number of skins is its argument.
  assets.itemsData = content::DefaultItemsData(static_cast<int>(assets.skinsData.size()));
  assets.gameSettings = std::make_shared<GameSettings>();
  assets.soundSettings = std::make_shared<SoundSettings>(SoundSettings{
      .playerJump = 0.85f,
      .playerLand = 0.8f,
      .playerTurn = 0.85f,
      .playerDie = 0.9f,
      .pickRuby = 0.85f,
      .pickDiamond = 0.85f,
      .buttonPushIn = 0.6f,
      .buttonPushOut = 0.6f,
      .newHighScore = 0.8f,
      .useItem = 0.7f,
      .buyItem = 0.8f,
      .storeChange = 0.5f,
      .customSkin = 0.7f,
      .gameMusic = 0.68f,
      .hardcoreMusic = 0.68f,
      .jewelsParticles = 0.6f,
      .starsParticles = 0.6f,
  });
  // One material per magic texture, kept in the order of the source list, with its colour under
  // "_BaseColor".
  for (const content::MagicTexture& m : content::MagicTextures()) {
    auto material = std::make_shared<Material>(m.name);
    material->SetColor("_BaseColor", m.color);
    assets.magicCubeTextures.push_back(material);
  }
}

// An interface burst: `count` pictures of `sprite` flying out of `at`
// (canvas units from the middle of the screen); the copy goes back to its
// pool once they have faded.
struct BurstLook {
  const char* sprite;
  // Serves as both the sprite's own size and the rectangle of each piece, so the two match.
  Vector2 pieceSize;
  Color color;
  int count;
  Vector2 at;
  float spread;  // degrees of the fan, centred upwards
  float speed;
  float gravity;
};

// The builder captures the look and the sprite by value, so it doesn't depend on the caller's
// locals. All the pieces of a burst share one sprite.
CanvasPooledObject* MakeBurstTemplate(const char* name, const BurstLook& look) {
  auto sprite = MakeSprite(look.sprite, look.pieceSize.x, look.pieceSize.y);
  GameObject& t = CreateTemplate(name, [look, sprite](GameObject& root) {
    root.AddComponent<RectTransform>().anchoredPosition = look.at;
    auto& pooled = root.AddComponent<CanvasPooledObject>();
    for (int i = 0; i < look.count; ++i) {
      GameObject& piece = root.AddChild("Piece");
      piece.AddComponent<RectTransform>().sizeDelta = look.pieceSize;
      auto& image = piece.AddComponent<Image>();
      image.sprite = sprite;
      image.color = look.color;
      // The flying pictures must not catch presses meant for the controls beneath them.
      image.raycastTarget = false;
    }
    auto& burst = root.AddComponent<UiParticleBurst>();
    burst.spread = look.spread;
    burst.speed = look.speed;
    burst.gravity = look.gravity;
    // The callback holds the pooled component added in this same call, so a finished burst sends
    // back the object it sits on.
    CanvasPooledObject* self = &pooled;
    burst.onFinished = [self] { self->ReturnToPool(); };
  });
  return t.GetComponent<CanvasPooledObject>();
}

void BuildParticlesAssets(GameObject& root) {
  // The stars ring the score of a new best; the jewels of a gift or a
  // purchase spring up over the prize and the store's item.
  const BurstLook stars{"star", {74, 74}, {1, 0.86f, 0.25f, 1}, 16, {0, 470}, 360, 820, 500};
  const BurstLook diamonds{"diamond", {58, 72}, {1, 1, 1, 1}, 12, {0, 200}, 150, 1250, 1900};
  // Rubies keep the diamonds' piece size, place, 150 degree fan (75 to each side of straight up)
  // and gravity; only the picture, count and speed differ.
  BurstLook rubies = diamonds;
  rubies.sprite = "ruby";
  rubies.count = 9;
  rubies.speed = 1100;
  root.AddComponent<ParticlesAssets>(std::vector<InterfaceParticle>{
      {InterfaceParticleType::Diamonds, MakeBurstTemplate("DiamondsBurst", diamonds)},
      {InterfaceParticleType::Stars, MakeBurstTemplate("StarsBurst", stars)},
      {InterfaceParticleType::Ruby, MakeBurstTemplate("RubyBurst", rubies)},
  });
}

void BuildSoundsAssets(GameObject& root) {
  auto& assets = root.AddComponent<SoundsAssets>();
  GameObject& soundObject = CreateTemplate("SoundObject", [](GameObject& o) {
    o.AddComponent<AudioSource>();
    o.AddComponent<SoundPooledObject>();
  });
  assets.soundObject = soundObject.GetComponent<SoundPooledObject>();
  // Starts at 1, so the sound with value 0 gets no clip. JewelsParticles must stay the highest
  // value and the values must have no holes: a sound added after it would be left out.
  for (int s = 1; s <= static_cast<int>(Sound::JewelsParticles); ++s) {
    auto clip = std::make_shared<SoundAudioClip>();
    clip->sound = static_cast<Sound>(s);
    const auto sound = static_cast<Sound>(s);
    // The length and rate are set now, while the samples come from the function, which holds its
    // own copy of the sound and so outlives this pass of the loop.
    clip->audioClip = std::make_shared<AudioClip>(AudioClip{"sound" + std::to_string(s),
                                                            content::SoundLength(sound),
                                                            content::SAMPLE_RATE,
                                                            {},
                                                            [sound] { return content::SynthesizeSound(sound); },
                                                            {},
                                                            {}});
    assets.soundClipsList.push_back(clip);
  }
  auto hardcore = std::make_shared<AudioClip>(AudioClip{"hardcore",
                                                        content::MusicLength(Music::Hardcore),
                                                        content::SAMPLE_RATE,
                                                        {},
                                                        [] { return content::SynthesizeMusic(Music::Hardcore); },
                                                        [] { return content::MusicInPieces(Music::Hardcore); },
                                                        {}});
  // The game music is asked for first, while the game loads; making the
  // hardcore loop then as well keeps its first phase from stalling a run.
  std::weak_ptr<AudioClip> later = hardcore;
  auto game = std::make_shared<AudioClip>(AudioClip{"game",
                                                    content::MusicLength(Music::Game),
                                                    content::SAMPLE_RATE,
                                                    {},
                                                    [later] {
                                                      // Samples() is called for its effect and its result
                                                      // is dropped. The weak pointer means the game clip
                                                      // doesn't keep the hardcore clip alive; if that one
                                                      // is gone, only the game music is made.
                                                      if (auto h = later.lock()) h->Samples();
                                                      return content::SynthesizeMusic(Music::Game);
                                                    },
                                                    [] { return content::MusicInPieces(Music::Game); },
                                                    {}});
  // The entries share the two clips made above, so the hardcore clip prepared by the game music's
  // function is the very one that is listed here.
  for (const auto& [music, clip] : {std::pair{Music::Game, game}, std::pair{Music::Hardcore, hardcore}}) {
    auto entry = std::make_shared<MusicAudioClip>();
    entry->music = music;
    entry->audioClip = clip;
    assets.musicAudioClips.push_back(entry);
  }
  // Music and effects get separate mixers, each with its own "Master" group, so one can be
  // adjusted without the other.
  assets.musicMixer = std::make_shared<AudioMixer>("Music");
  assets.musicMixer->AddGroup("Master");
  assets.sfxMixer = std::make_shared<AudioMixer>("Sfx");
  assets.sfxMixer->AddGroup("Master");
}

}  // namespace

// InstallContent calls this before it sets the build list, because the game scene reads all three
// assets while it is being built.
void RegisterResources() {
  Resources::Register(MainAssets::RESOURCE_NAME, BuildMainAssets);
  Resources::Register(ParticlesAssets::RESOURCE_NAME, BuildParticlesAssets);
  Resources::Register(SoundsAssets::RESOURCE_NAME, BuildSoundsAssets);
}

}  // namespace tf
