// Every skin in a real window under Xvfb, in the store's picture and on the
// start tile behind the menu, put on through the store's own controls: each
// one looks unlike the plain cube and unlike every other skin, and the magic
// cube shimmers while it waits.
#include <gmock/gmock.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace tf::test {
namespace {

namespace fs = std::filesystem;

constexpr int kSkins = 7;

struct Region {
  int x0, y0, x1, y1;  // pixels, y down
};
constexpr Region kPicture{180, 250, 360, 450};  // the store's picture of the item in view
constexpr Region kOnTile{200, 400, 340, 540};   // the cube on the start tile behind the menu

// The pixels of one region of a screenshot, RGB.
std::vector<std::uint8_t> Cut(const std::string& path, const Region& r) {
  int w = 0, h = 0, n = 0;
  std::vector<std::uint8_t> out;
  if (unsigned char* d = stbi_load(path.c_str(), &w, &h, &n, 3)) {
    for (int y = r.y0; y < r.y1 && y < h; ++y) {
      for (int x = r.x0; x < r.x1 && x < w; ++x) out.insert(out.end(), d + (y * w + x) * 3, d + (y * w + x) * 3 + 3);
    }
    stbi_image_free(d);
  }
  return out;
}

// The share of pixels whose colour differs clearly between two cuts.
double Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  if (a.size() != b.size() || a.empty()) return 0;
  int n = 0;
  for (size_t i = 0; i < a.size(); i += 3) {
    const int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
    n += d > 90 ? 1 : 0;
  }
  return static_cast<double>(n) / static_cast<double>(a.size() / 3);
}

// Pixels of a strong colour (not white, grey or black).
int Colourful(const std::vector<std::uint8_t>& a) {
  int n = 0;
  for (size_t i = 0; i < a.size(); i += 3) {
    const int hi = std::max({a[i], a[i + 1], a[i + 2]}), lo = std::min({a[i], a[i + 1], a[i + 2]});
    n += hi - lo > 90 ? 1 : 0;
  }
  return n;
}

TEST(SkinsWindow, EverySkinLooksLikeItselfInTheStoreAndInTheGame) {
  const fs::path dir = fs::temp_directory_path() / ("tilefall-skins-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto shot = [&](const char* what, int i) {
    return (dir / (std::string(what) + std::to_string(i) + ".png")).string();
  };
  // Everything owned, the plain cube on.
  std::ofstream(dir / "prefs.json")
      << R"({"GameData":"{\"skinIndex\":0,\"maxScore\":0,\"lifeAmount\":0,\"jewelsAmount\":[0,0]}",)"
      << R"("GameDataInitialized":1,"storeItems":"0-1|1-1|2-1|3-1|4-1|5-1|6-1|"})";
  std::string script = "wait 3.6\nclick 270 78\nwait 0.8\n";
  for (int i = 0; i < kSkins; ++i) {
    script += "screenshot " + shot("store", i) +
              "\ncall StoreController.UseItem\nclick 270 100\nwait 0.8\nscreenshot " + shot("menu", i) + "\n";
    if (i == kSkins - 1) script += "wait 0.3\nscreenshot " + shot("later", i) + "\n";
    script += "click 270 78\nwait 0.8\ncall HorizontalSelector.ForwardClick\nwait 0.6\n";
  }
  script += "quit\n";
  std::ofstream(dir / "script.txt") << script;
  const char* bin = std::getenv("TILEFALL_BIN");
  if (!bin) bin = TILEFALL_BIN_PATH;
  const std::string cmd =
      std::string("ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 540x960x24' ") + bin +
      " --seed 3 --size 540x960 --prefs " + (dir / "prefs.json").string() + " --script " +
      (dir / "script.txt").string() + " > " + (dir / "log.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "log.txt").rdbuf();

  std::vector<std::vector<std::uint8_t>> pictures, onTile;
  for (int i = 0; i < kSkins; ++i) {
    pictures.push_back(Cut(shot("store", i), kPicture));
    onTile.push_back(Cut(shot("menu", i), kOnTile));
    ASSERT_FALSE(pictures.back().empty()) << "store screenshot " << i;
    ASSERT_FALSE(onTile.back().empty()) << "menu screenshot " << i;
  }
  EXPECT_LT(Colourful(pictures[0]), 200) << "the plain cube is white";
  for (int i = 1; i < kSkins; ++i) {
    const int picture = Colourful(pictures[static_cast<size_t>(i)]);
    std::cout << "skin " << i << ": " << picture << " coloured pixels in its picture\n";
    EXPECT_GT(picture, 1000) << "skin " << i << "'s picture has colours of its own";
  }
  for (int a = 0; a < kSkins; ++a) {
    for (int b = a + 1; b < kSkins; ++b) {
      const auto sa = static_cast<size_t>(a), sb = static_cast<size_t>(b);
      std::cout << a << "-" << b << ": " << Differing(pictures[sa], pictures[sb]) << " "
                << Differing(onTile[sa], onTile[sb]) << "\n";
      EXPECT_GT(Differing(pictures[sa], pictures[sb]), 0.15) << "the pictures of skins " << a << " and " << b;
      EXPECT_GT(Differing(onTile[sa], onTile[sb]), 0.08) << "skins " << a << " and " << b << " on the tile";
    }
  }
  const std::vector<std::uint8_t> later = Cut(shot("later", kSkins - 1), kOnTile);
  std::cout << "magic cube, 0.3 s apart: " << Differing(onTile[kSkins - 1], later) << "\n";
  EXPECT_GT(Differing(onTile[kSkins - 1], later), 0.002) << "the magic cube's sparkles move while it waits";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tf::test
