// The skins, one row each in store order: every list the game keeps about
// skins (the store's items and pictures, the skin records, the run's skin
// objects and their meshes) is made from these rows.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "foundation/GameTypes.h"
#include "foundation/SkinData.h"

namespace tf::content {

// Skins stand a little larger than the cube's collider, so that a player
// reads their shapes at the camera's distance: half the plain cube's edge.
inline constexpr float SKIN_HALF_SIZE = 0.78f;

// One piece of a skin: an object named `name` showing mesh `mesh` ("" for
// none), hung at `pivot` and turned by `eulerAngles` in the space of its
// parent (the skin, or the piece at index `parent`), so that an animation
// can turn, lift or squash it about there.
struct SkinPiece {
  std::string name;
  std::string mesh;
  Vector3 pivot;
  int parent = -1;
  Vector3 eulerAngles{0, 0, 0};
};

// How a skin moves between jumps.
enum class SkinMotion {
  Still,     // the plain RegularSkinController
  Animated,  // walks and plays its jump (CustomSkinController with an Animator)
  Magic,     // changes its material at every jump (the TextureChange style)
};

struct SkinDef {
  std::string name;                  // its object in the run and its pieces' table ("Chicken")
  std::array<std::string, 2> title;  // the store's title, by Language
  int price = 0;
  JewelType currency = JewelType::Diamond;  // Diamond: for sale; Day: the daily gift's
  std::string picture;                      // the store's sprite, a mesh of the whole skin at rest
  Color tint;                               // the picture's tint
  PlayerJumpType jumpType = PlayerJumpType::Regular;
  Sound sound = Sound::Empty;  // put on and landing sound (Empty for none)
  SkinMotion motion = SkinMotion::Still;
  std::vector<SkinPiece> pieces;  // parents before their children; the first is the body
};

const std::vector<SkinDef>& SkinDefs();

// The pieces of the skin named `skin`; throws std::out_of_range for a name
// no row has (a content mistake, found by the content's tests).
const std::vector<SkinPiece>& SkinPieces(const std::string& skin);

std::vector<std::shared_ptr<SkinData>> MakeSkins();
// Every item for sale but the plain cube, which every player owns.
std::string DefaultItemsData(int itemCount);

}  // namespace tf::content
