// The static shadow sheet folded into the ground's shading draws the picture
// the sheet laid as a pass of its own draws: the shade where the map holds
// shadow, and the blob shadows that fall inside it hidden as the sheet's
// depth hides them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/globals.hpp"
#include "engine/shaders.hpp"
#include "presentation/shadows.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"
#include "support/image_compare.hpp"
#include "support/room_picture.hpp"

namespace rr = rt::render;

namespace {

// A tall wall throws its shadow up and left over a coin; a second coin
// stands in the open; a sidewalk lies half in the shadow.
const char* const kRoom = R"(
obj_grass 0 0
obj_shadows 0 0
obj_wall 352 128 scale=1,4 : z2=96
obj_side_walk 250 140 scale=4,1
obj_coin 330 200
obj_coin 250 300
)";

class ShadowSheetFold : public ::testing::Test {
 protected:
  testsupport::RoomPicture room{{.size = 256,
                                 .culling = true,
                                 .lighting = testsupport::RoomView::Lighting::game,
                                 .shader = true}};
  void SetUp() override { ASSERT_TRUE(room.start()); }
  void TearDown() override {
    shadows_fold_allowed(true);
    if (global.shadows >= 0) rr::target_free(global.shadows);
    room.stop();
  }
  Picture draw(bool fold) {
    auto* sh = rt::instance_find<obj_shadows>(0);
    EXPECT_NE(sh, nullptr);
    if (!sh) return {};
    shadows_fold_allowed(fold);
    sh->draw_begin();
    EXPECT_EQ(shader_ground_phase_on(), fold);
    Picture p = room.draw(320, 220);
    EXPECT_FALSE(shader_ground_phase_on()) << "the shadow entity's draw ends the ground phase";
    return p;
  }
  static int differing(const Picture& a, const Picture& b, int over) {
    int n = 0;
    for (int y = 0; y < a.h; ++y)
      for (int x = 0; x < a.w; ++x)
        for (int k = 0; k < 3; ++k)
          if (std::abs(a.at(x, y)[k] - b.at(x, y)[k]) > over) {
            ++n;
            break;
          }
    return n;
  }
};

TEST_F(ShadowSheetFold, FoldedDrawsWhatTheSheetDraws) {
  ASSERT_TRUE(room.enter_body("sheet_fold", kRoom));
  global.u_txtShadow = rr::shader_sampler(shd_shadows, "txtShadow");
  global.u_txtShadow_big_room = rr::shader_sampler(shd_shadows_big_room, "txtShadow");
  const Picture folded = draw(true);
  const Picture laid = draw(false);
  ASSERT_EQ(folded.w, laid.w);
  // A texel edge may fall one pixel over, no more.
  EXPECT_LE(differing(folded, laid, 6), folded.w * folded.h / 500);
  // And the shadow is there at all: without the shadow entity the picture
  // is lighter over a good part of it.
  rt::instance_find<obj_shadows>(0)->visible = false;
  const Picture none = room.draw(320, 220);
  EXPECT_GT(differing(folded, none, 20), folded.w * folded.h / 50);
}

}  // namespace
