/*
 * Holds the fixed table of skins and derives other lists from it. The table is built once, on the
 * first call for it, and the other functions read it by reference. A row's position is its
 * identity: MakeSkins numbers its records by it, and DefaultItemsData writes entries keyed by the
 * same kind of index. Moving or inserting a row therefore renumbers the rows after it, so a new
 * skin is safest at the end.
 */
#include "content/Skins.h"

#include <stdexcept>

namespace tf::content {

const std::vector<SkinDef>& SkinDefs() {
  // With a half size of 0.78 this gives 0.6864 + 0.012 = 0.6984. The four glints sit at this
  // distance along +z, +x, -z and -x, each turned a further 90 degrees about y to match its side.
  constexpr float g = SKIN_HALF_SIZE * 0.88f + 0.012f;  // a glint just off the magic cube's face
  // Prices against the gems a run brings: about 0.6 diamonds a second.
  static const std::vector<SkinDef> rows = {
      {"Cube",
       {"CUBE", "CUBO"},
       0,
       JewelType::Diamond,
       "item_cube",
       {0.97f, 0.97f, 1, 1},
       PlayerJumpType::Regular,
       Sound::Empty,
       SkinMotion::Still,
       {{"Body", "skin_Cube", {0, 0, 0}}}},
      {"Chicken",
       {"CHICKEN", "GALINHA"},
       60,
       JewelType::Diamond,
       "item_chicken",
       {1, 0.95f, 0.85f, 1},
       PlayerJumpType::Regular,
       Sound::SkinChicken,
       SkinMotion::Animated,
       {{"Body", "skin_Chicken_Body", {0, -0.1f, -0.06f}},
        {"Head", "skin_Chicken_Head", {0, 0.52f, 0.42f}, 0},
        {"WingLeft", "skin_Chicken_WingLeft", {0.56f, 0.08f, 0.02f}, 0},
        {"WingRight", "skin_Chicken_WingRight", {-0.56f, 0.08f, 0.02f}, 0},
        {"LegLeft", "skin_Chicken_Leg", {0.22f, -0.38f, 0.08f}, 0},
        {"LegRight", "skin_Chicken_Leg", {-0.22f, -0.38f, 0.08f}, 0}}},
      {"Dirt",
       {"DIRT BLOCK", "BLOCO DE TERRA"},
       90,
       JewelType::Diamond,
       "item_dirt",
       {0.55f, 0.38f, 0.22f, 1},
       PlayerJumpType::Spinning,
       Sound::SkinDirt,
       SkinMotion::Still,
       {{"Body", "skin_Dirt", {0, 0, 0}}}},
      {"Rubiks",
       {"PUZZLE CUBE", "CUBO MÁGICO"},
       140,
       JewelType::Diamond,
       "item_rubiks",
       {0.2f, 0.45f, 0.95f, 1},
       PlayerJumpType::SideSpinning,
       Sound::SkinRubiks,
       SkinMotion::Still,
       {{"Body", "skin_Rubiks", {0, 0, 0}}}},
      // The slime's body squashes about its foot.
      {"Slime",
       {"SLIME", "GOSMA"},
       180,
       JewelType::Diamond,
       "item_slime",
       {0.42f, 0.86f, 0.36f, 1},
       PlayerJumpType::Regular,
       Sound::SkinSlime,
       SkinMotion::Animated,
       {{"Body", "skin_Slime", {0, -0.72f, 0}}}},
      // The daily gift's skin: store item GiftController::PUMPKIN_INDEX.
      {"Pumpkin",
       {"PUMPKIN", "ABÓBORA"},
       0,
       JewelType::Day,
       "item_pumpkin",
       {1, 0.55f, 0.08f, 1},
       PlayerJumpType::Spinning,
       Sound::SkinPumpkin,
       SkinMotion::Still,
       {{"Body", "skin_Pumpkin", {0, -0.05f, 0}}}},
      {"MagicCube",
       {"MAGIC CUBE", "CUBO ENCANTADO"},
       300,
       JewelType::Diamond,
       "item_magic",
       {0.62f, 0.4f, 0.95f, 1},
       PlayerJumpType::TextureChange,
       Sound::Empty,
       SkinMotion::Magic,
       {{"Body", "skin_MagicCube", {0, 0, 0}},
        {"Sparkles", "", {0, 0, 0}},
        {"Sparkle0", "skin_Sparkle", {0.98f, 0.55f, -0.3f}, 1},
        {"Sparkle1", "skin_Sparkle", {-0.9f, 0.72f, -0.45f}, 1},
        {"Sparkle2", "skin_Sparkle", {0.25f, 1.02f, -0.85f}, 1},
        {"Sparkle3", "skin_Sparkle", {-0.5f, -0.2f, -1.02f}, 1},
        {"Sparkle4", "skin_Sparkle", {0.92f, -0.35f, 0.62f}, 1},
        {"Glint0", "skin_Glint", {0, 0, g}},
        {"Glint1", "skin_Glint", {g, 0, 0}, -1, {0, 90, 0}},
        {"Glint2", "skin_Glint", {0, 0, -g}, -1, {0, 180, 0}},
        {"Glint3", "skin_Glint", {-g, 0, 0}, -1, {0, 270, 0}}}},
  };
  return rows;
}

// Searches the rows in order for an exact, case-sensitive match on the object name, not the store
// title: "Chicken" is found, "CHICKEN" throws. The returned reference points into the static
// table, so it stays valid after the call.
const std::vector<SkinPiece>& SkinPieces(const std::string& skin) {
  for (const SkinDef& row : SkinDefs()) {
    if (row.name == skin) return row.pieces;
  }
  throw std::out_of_range("no skin named " + skin);
}

// Each call makes new records, so callers that must share state have to share one returned list. A
// record's number is its row index: Cube is 0, Chicken 1, Pumpkin 5.
std::vector<std::shared_ptr<SkinData>> MakeSkins() {
  std::vector<std::shared_ptr<SkinData>> list;
  const std::vector<SkinDef>& rows = SkinDefs();
  for (size_t i = 0; i < rows.size(); ++i) {
    list.push_back(std::make_shared<SkinData>(SkinData{static_cast<int>(i), rows[i].jumpType, rows[i].sound}));
  }
  return list;
}

// Writes an "index-flag|" entry per item, with flag 1 for item 0 alone. A count of 3 gives
// "0-1|1-0|2-0|", including the closing bar; zero or a negative count gives an empty string.
std::string DefaultItemsData(int itemCount) {
  std::string text;
  for (int i = 0; i < itemCount; ++i) text += std::to_string(i) + "-" + (i == 0 ? "1" : "0") + "|";
  return text;
}

}  // namespace tf::content
