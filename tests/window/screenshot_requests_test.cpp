// Screenshots asked for by a script: every one asked for in a frame is
// written, the last one before "quit" too.
#include <fstream>
#include <iterator>
#include <string>

#include "window/WindowFixture.h"

namespace tf::test::window {
namespace {

using Screenshots = WindowGame;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(Screenshots, EveryScreenshotOfAFrameIsWritten) {
  const std::string script = "wait 0.5\nscreenshot " + Path("a.png") + "\nscreenshot " + Path("b.png") +
                             "\nwait 0.2\nscreenshot " + Path("c.png") + "\nscreenshot " + Path("d.png") + "\nquit\n";
  ASSERT_EQ(Play(script, "ALSOFT_DRIVERS=null", 270, 480), 0) << Log();
  for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
    const Picture shot(Path(name));
    EXPECT_EQ(shot.w, 270) << name;
    EXPECT_EQ(shot.h, 480) << name;
  }
  EXPECT_EQ(Bytes(Path("a.png")), Bytes(Path("b.png"))) << "one frame, one picture";
  EXPECT_EQ(Bytes(Path("c.png")), Bytes(Path("d.png"))) << "one frame, one picture";
}

}  // namespace
}  // namespace tf::test::window
