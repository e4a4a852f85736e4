// The skin rows hold everything a skin needs (titles in both languages, a
// store picture, meshes for every piece, a sound that has a clip, a jump
// style that fits its motion), and every list the game keeps about skins is
// made from them in the same order.
#include "content/Skins.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/Meshes.h"
#include "content/StoreItems.h"
#include "engine/render/Mesh.h"
#include "foundation/MainAssets.h"
#include "foundation/SoundsAssets.h"
#include "progress/GiftController.h"
#include "support/EngineTest.h"

namespace tf::test {
namespace {

using content::SkinDef;
using content::SkinDefs;
using content::SkinMotion;

// Checks the skin rows one by one, then the lists made from them. The constructor registers
// resources and meshes first, because both tests look things up in shared registries: meshes by
// name, clips, store items and skin records. The first test judges each row alone, with two sets
// to catch a name or picture used twice. The second pairs rows with the other lists by position,
// so a row's place in the list is also its skin's index.
class Skins : public EngineTest {
 protected:
  Skins() {
    RegisterResources();
    content::RegisterMeshes();
  }
  static bool HasClip(Sound s) {
    for (const auto& c : SoundsAssets::I().soundClipsList) {
      // An entry for the sound without a clip doesn't count, and the search goes on past it.
      if (c->sound == s && c->audioClip) return true;
    }
    return false;
  }
};

TEST_F(Skins, EveryRowHasTitlesAPictureMeshesASoundAndAJumpStyleThatFitsItsMotion) {
  std::set<std::string> names;
  std::set<std::string> pictures;
  for (const SkinDef& row : SkinDefs()) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(names.insert(row.name).second) << "two rows share a name";
    EXPECT_TRUE(pictures.insert(row.picture).second) << "two rows share a picture";
    for (Language l : {Language::EN, Language::PT}) {
      EXPECT_FALSE(row.title.at(static_cast<size_t>(l)).empty()) << "no title in language " << static_cast<int>(l);
    }
    const MeshData* picture = Meshes::Find(row.picture);
    // Stops the test here, as the next line reads through the pointer; the check for pieces does
    // the same for `front()`.
    ASSERT_NE(picture, nullptr) << "no mesh for the picture " << row.picture;
    EXPECT_FALSE(picture->indices.empty());
    ASSERT_FALSE(row.pieces.empty());
    EXPECT_EQ(row.pieces.front().parent, -1) << "the body hangs from the skin";
    EXPECT_FALSE(row.pieces.front().mesh.empty()) << "the body shows a mesh";
    for (size_t i = 0; i < row.pieces.size(); ++i) {
      const content::SkinPiece& piece = row.pieces[i];
      SCOPED_TRACE(piece.name);
      // Parents are positions in the same list, with -1 for none: piece 2 may hang from -1, 0 or
      // 1. Every parent thus exists by the time its child is reached in one forward pass.
      EXPECT_LT(piece.parent, static_cast<int>(i)) << "a parent comes before its children";
      if (!piece.mesh.empty()) {
        EXPECT_NE(Meshes::Find(piece.mesh), nullptr) << "no mesh " << piece.mesh;
      }
    }
    if (row.sound != Sound::Empty) {
      EXPECT_TRUE(HasClip(row.sound)) << "no clip for its sound";
    }
    // Comparing two conditions checks both directions: a magic skin must change the texture, and a
    // skin that changes it must be magic.
    EXPECT_EQ(row.motion == SkinMotion::Magic, row.jumpType == PlayerJumpType::TextureChange)
        << "only the magic motion changes the texture at a jump";
    // The first row is told apart by its address, which is why the loop takes rows by reference. A
    // later row with price 0 must have the Day currency, and the first row must not, whatever its
    // price.
    EXPECT_EQ(row.currency == JewelType::Day, row.price == 0 && &row != &SkinDefs().front())
        << "the gift's skin alone is free and not for diamonds";
  }
}

TEST_F(Skins, TheStoreTheSkinRecordsAndTheItemStatusesFollowTheRows) {
  const auto& rows = SkinDefs();
  const auto items = content::StoreItems();
  const auto& skins = MainAssets::I().skinsData;
  // Both sizes are asserted before the loop, which uses one index for all three lists.
  ASSERT_EQ(items.size(), rows.size());
  ASSERT_EQ(skins.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(items[i].price, rows[i].price);
    EXPECT_EQ(items[i].GetName(Language::PT), rows[i].title[1]);
    EXPECT_EQ(items[i].sprite->name, rows[i].picture);
    EXPECT_EQ(items[i].type, rows[i].currency);
    EXPECT_EQ(skins[i]->index, static_cast<int>(i));
    EXPECT_EQ(skins[i]->jumpType, rows[i].jumpType);
    EXPECT_EQ(skins[i]->sound, rows[i].sound);
  }
  EXPECT_EQ(MainAssets::I().itemsData, content::DefaultItemsData(static_cast<int>(rows.size())));
  // The calendar's last gift is the one row of the daily gift.
  ASSERT_LT(GiftController::PUMPKIN_INDEX, static_cast<int>(rows.size()));
  EXPECT_EQ(rows[GiftController::PUMPKIN_INDEX].currency, JewelType::Day);
}

}  // namespace
}  // namespace tf::test
