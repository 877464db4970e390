// The dog's draw handler on the real renderer: seen from the game's camera
// it lies along its heading, a turn of 180 degrees mirrors it, and from the
// side its legs swing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/player.hpp"
#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "runtime/loop.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"

namespace {

namespace rr = rt::render;
constexpr int kSize = 160;
// The three channels are equal, so the mask test in shot works whatever the order of red and blue.
constexpr uint32_t kBack = 0x202020;

class DogDraw : public ::testing::Test {
 protected:
  int target_ = -1;
  obj_player* dog_ = nullptr;

  // The order matters: models and textures need a GL context, and global is reset before the
  // scripts run because they store their handles in it. A reset afterwards would wipe them.
  void SetUp() override {
    if (!rr::gl_active()) {
      // The last argument 0 keeps a video driver already set in the environment.
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
      rr::InitOptions io;
      io.width = 64, io.height = 64;
      std::string error;
      ASSERT_TRUE(rr::init(io, &error)) << error;
    }
    rt::game_shutdown();
    rt::phys::world().clear();
    global = Global{};
    // The scripts fill the global handles, as start-up has them do.
    for (const char* name :
         {"scr_mod_pobbel_body", "scr_mod_pobbel_back_legs", "scr_mod_pobbel_front_legs"}) {
      const ModelScriptInfo* info = find_model_script(name);
      ASSERT_NE(info, nullptr) << name;
      info->run(info->default_args);
    }
    ASSERT_GE(global.mod_pobbel_body, 0);
    ASSERT_GE(global.mod_pobbel_front_legs, 0);
    global.txt_player =
        rr::texture_load(std::string(POBBEL_SOURCE_ROOT) + "/assets/textures/txt_player.png");
    target_ = rr::target_create(kSize, kSize);
    // The world creates the dog, so the fixture holds a plain pointer and never deletes it.
    dog_ = static_cast<obj_player*>(rt::world().create(rt::type_of<obj_player>(), 0, 0));
  }
  // The GL context stays up; the next SetUp finds it active and skips rr::init.
  void TearDown() override {
    rr::target_free(target_);
    rt::game_shutdown();
    rt::phys::world().clear();
    global = Global{};
  }
  // Which pixels the dog covers, from above (the game's camera) or the side.
  std::vector<bool> shot(double heading, double legs, bool side) {
    // The pose goes in by two ways, the heading through global and the leg angle through the dog
    // itself. The render state is set afresh for each shot, so the order of shots does not matter.
    global.player_direction = heading;
    dog_->leg_rotate = legs;
    rr::target_set(target_);
    rr::set_viewport(0, 0, kSize, kSize);
    rr::clear(kBack, 1);
    rr::clear_depth();
    // Both cameras stand 300 units off with a 14 degree view, so about 74 units fill the 160
    // pixels. The one above aims 300/512 of a unit off the vertical, a slope of 1 in 512.
    if (side)
      rr::set_projection_perspective(0, 300, 14, 0, 0, 14, 0, 0, 1, 14, 1, 100, 600);
    else
      rr::set_projection_perspective(0, 0, 300, 0, -300.0 / 512, 0, 0, -1, 0, 14, 1, 100, 600);
    rr::transform_identity();
    rr::light_define_direction(0, -1, -1, -2, 0xFFFFFF);
    rr::light_enable(0, true);
    rr::set_ambient(0x404040);
    rr::set_lighting(true);
    rr::set_culling(true);
    rr::set_depth_test(true);
    rr::set_depth_write(true);
    rr::set_alpha_test(true);
    rr::set_alpha_test_ref(128);
    rr::set_blending(false);
    dog_->draw();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(rr::read_pixels(rgba, w, h));
    rr::target_reset();
    // extent and overlap_mirrored index the mask by kSize, so the size read back has to be that of
    // the target.
    std::vector<bool> mask(static_cast<size_t>(w) * h);
    for (int i = 0; i < w * h; ++i)
      mask[i] = !(rgba[4 * i] == 0x20 && rgba[4 * i + 1] == 0x20 && rgba[4 * i + 2] == 0x20);
    return mask;
  }
  // Width and height of the box round the covered pixels, both edges included. An empty mask gives
  // -1 - 160 + 1 = -160, which fails the size checks instead of passing them.
  static void extent(const std::vector<bool>& m, int& w, int& h) {
    int x0 = kSize, x1 = -1, y0 = kSize, y1 = -1;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (m[y * kSize + x])
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    w = x1 - x0 + 1, h = y1 - y0 + 1;
  }
  // Shared area over joint area of two masks, the second one mirrored.
  static double overlap_mirrored(const std::vector<bool>& a, const std::vector<bool>& b) {
    int both = 0, any = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Column x of the first mask is set against column 159 - x of the second. Equal shapes
        // give 1, and two empty masks give 0.
        bool p = a[y * kSize + x], q = b[y * kSize + (kSize - 1 - x)];
        both += p && q;
        any += p || q;
      }
    return any ? static_cast<double>(both) / any : 0;
  }
};

TEST_F(DogDraw, FromAboveTheDogLiesAlongItsHeading) {
  int w0, h0, w90, h90;
  std::vector<bool> east = shot(0, 0, false), north = shot(90, 0, false);
  extent(east, w0, h0);
  extent(north, w90, h90);
  // Rules out an empty picture or a mere speck before the proportions are compared.
  EXPECT_GT(w0, 30);
  EXPECT_GT(w0, h0 * 1.3);
  EXPECT_GT(h90, w90 * 1.3);
  EXPECT_NEAR(w0, h90, 3);
  // Turned round, the picture is the mirror image.
  EXPECT_GT(overlap_mirrored(east, shot(180, 0, false)), 0.9);
  // Shows that the 0.9 above means something: a dog that ignored its heading would be compared
  // with its own mirror image and stay below 0.8.
  EXPECT_LT(overlap_mirrored(east, east), 0.8);  // and the dog is no symmetric blob
}

TEST_F(DogDraw, FromTheSideTheLegsSwingAgainstEachOther) {
  // At heading 0 the dog lies along x and this camera looks along y, so the legs are seen in
  // profile.
  std::vector<bool> rest = shot(0, 0, true), fore = shot(0, 10, true), back = shot(0, -10, true);
  int differ_fore = 0, differ_back = 0, differ_each = 0;
  for (int i = 0; i < kSize * kSize; ++i) {
    differ_fore += rest[i] != fore[i];
    differ_back += rest[i] != back[i];
    differ_each += fore[i] != back[i];
  }
  EXPECT_GT(differ_fore, 10);
  EXPECT_GT(differ_back, 10);
  // If the sign of the angle were ignored, fore and back would be the same picture and this count
  // would be 0.
  EXPECT_GT(differ_each, differ_fore);
}

}  // namespace
