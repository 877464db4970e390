// Room posters through the game's renderer: the whole room from above with
// the world's ground under every part of it, and the player's first view
// once the start card has closed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "levels/room_data.hpp"
#include "levels/room_poster.hpp"
#include "runtime/render/renderer.hpp"

namespace fs = std::filesystem;

namespace {

// A hedge room wider than two poster tiles, its dog in the first.
const char* const room_text =
    "room rm_level_1\nsize 1280 640\n"
    "obj_grass 0 0\nobj_hud 0 0\nobj_player 96 96\nobj_arrow 0 0\n"
    "obj_couch 1152 512 : level=1\n"
    "obj_collectable 300 300 : food=1\nobj_collectable 600 300 : food=3\n"
    "obj_collectable 900 300 : food=0\nobj_collectable 1100 300 : food=2\n"
    "obj_coin 160 96\nobj_coin 192 96\n"
    "grid 32 0 0\nkey # obj_wall\n"
    "|########################################|\n"
    "|#......................................#|\n"
    "|#......................................#|\n"
    "|#......................................#|\n"
    "|#......................................#|\n"
    "|#..........................#############|\n"
    "|#......................................#|\n"
    "|#......................................#|\n"
    "|#......................................#|\n"
    "|#......................................#|\n"
    "|#......................................#|\n"
    "|#......................................#|\n"
    "|#......................................#|\n"
    "|#......................................#|\n"
    "|#......................................#|\n"
    "|#......................................#|\n"
    "|#......................................#|\n"
    "|#......................................#|\n"
    "|#......................................#|\n"
    "|########################################|\n"
    "end\n";

// GoogleTest builds a new fixture for each test, so a test may change room_ or write into dir_
// without the other seeing it.
class RoomPoster : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string t = (fs::temp_directory_path() / "pobbel-poster-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's, so it needs the string's own writable
    // buffer, and t holds the real path only after this call. The assert ends SetUp on failure,
    // and the test body is then skipped.
    ASSERT_NE(mkdtemp(t.data()), nullptr);
    dir_ = t;
    std::string error;
    ASSERT_TRUE(levels::parse_room(room_text, "rm.txt", room_, error)) << error;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  levels::RoomData room_;
};

// A decoded picture with four bytes to a pixel, rows one after another from the top.
struct Png {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  // No bounds check: x must be below w and y below h. In a picture 320 wide, (160, 100) starts at
  // byte (100 * 320 + 160) * 4 = 128640. The cast makes the product std::size_t rather than int.
  const uint8_t* at(int x, int y) const { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; }
  // The sum of the first three channels, 0 to 765, with alpha left out; the tests' floor of 60 is
  // an average of 20 a channel.
  int brightness(int x, int y) const { return at(x, y)[0] + at(x, y)[1] + at(x, y)[2]; }
};

TEST_F(RoomPoster, WholeRoomFromAboveAndTheFirstScreen) {
  const std::string whole = (dir_ / "whole.png").string();
  std::string error;
  ASSERT_TRUE(levels::poster_render(room_, whole, 0.25, error)) << error;
  Png p;
  ASSERT_TRUE(rt::render::read_png(whole, p.px, p.w, p.h));
  // 0.25 pixels to a room unit: 1280 by 640 becomes 320 by 160. The samples below, 32 pixels
  // apart, are thus 128 room units apart.
  EXPECT_EQ(p.w, 320);
  EXPECT_EQ(p.h, 160);
  // The ground lies under the far tiles as under the dog's.
  for (int y = 16; y < p.h; y += 32)
    for (int x = 16; x < p.w; x += 32)
      EXPECT_GT(p.brightness(x, y), 60) << "black at " << x << ", " << y;
  // Grass is green.
  const uint8_t* g = p.at(160, 100);
  EXPECT_GT(g[1], g[0]);
  EXPECT_GT(g[1], g[2]);

  const std::string first = (dir_ / "first.png").string();
  // This call takes the picture's size in pixels, where poster_render takes a scale.
  ASSERT_TRUE(levels::poster_first_screen(room_, first, 1280, 720, error)) << error;
  Png f;
  ASSERT_TRUE(rt::render::read_png(first, f.px, f.w, f.h));
  EXPECT_EQ(f.w, 1280);
  EXPECT_EQ(f.h, 720);
  EXPECT_GT(f.brightness(900, 500), 60);
}

TEST_F(RoomPoster, ARoomTheGameDoesNotHaveIsRefused) {
  // SetUp has already parsed the room under a valid name, so the changed name is the only
  // difference from the room drawn above.
  room_.record.name = "rm_nowhere";
  std::string error;
  EXPECT_FALSE(levels::poster_render(room_, (dir_ / "x.png").string(), 0.25, error));
  EXPECT_NE(error.find("no room of the game is named 'rm_nowhere'"), std::string::npos) << error;
}

}  // namespace
