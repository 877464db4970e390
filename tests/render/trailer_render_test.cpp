// The promo trailer's captions and closing credits drawn by the head-up
// display through the real GL backend, against reference pictures.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/controller.hpp"
#include "core/trailer.hpp"
#include "engine/globals.hpp"
#include "presentation/hud.hpp"
#include "runtime/files/files.hpp"
#include "runtime/loop.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "support/image_compare.hpp"

namespace fs = std::filesystem;
namespace rr = rt::render;

namespace {

constexpr int kW = 320, kH = 180;

// Each test enters a trailer slot, may adjust the HUD's public fields to pick a moment, then draws
// once into an offscreen target and compares the pixels with a named reference. SetUp and TearDown
// both reset the rooms and the shared `global`, so no trailer state carries over between tests.
class TrailerPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ensure_test_gl());
    std::string tmpl = (fs::temp_directory_path() / "pobbel-trailerpic-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so `tmpl` holds the real folder name only
    // after this call.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    rt::files::set_save_dir(dir_);
    rt::game_shutdown();
    rt::rooms_reset();
    // This wipes every field, so the user, size and scale below have to be set after it.
    global = Global{};
    global.user = 1;
    global.width = kW;
    global.height = kH;
    // Scale relative to a width of 1024: 320 / 1024 = 0.3125.
    global.s = kW / 1024.0;
    target_ = rr::target_create(kW, kH);
  }
  void TearDown() override {
    rr::target_reset();
    rr::target_free(target_);
    rt::game_shutdown();
    rt::rooms_reset();
    global = Global{};
    rt::files::set_save_dir({});
    fs::remove_all(dir_);
  }
  // The trailer running in `slot`, in that slot's room.
  obj_hud& enter(int slot) {
    rt::room_goto(trailer_slot(slot).room);
    // The room change is applied before the controller and HUD are created, so that they are made
    // in the slot's room.
    rt::apply_pending();
    auto* c = rt::instance_create<obj_controller>(0, 0);
    global.trailer = 1;
    c->trailer_room = slot;
    auto* hud = rt::instance_create<obj_hud>(0, 0);
    // Called by hand once `global.trailer` and the controller's `trailer_room` are set, so the HUD
    // starts with both in place.
    hud->room_start();
    return *hud;
  }
  // One draw of the HUD over a dark green ground, lit as the draw pass
  // leaves it.
  Picture draw(obj_hud& hud) {
    rr::target_set(target_);
    rr::clear(0x204020, 1);
    rr::set_depth_test(true);
    rr::set_culling(true);
    rr::set_alpha_test(true);
    rr::light_define_direction(0, -1, -1, -2, 0xFFFFFF);
    rr::light_enable(0, true);
    rr::set_lighting(true);
    rr::set_draw_colour(0xFFFFFF);
    rr::set_draw_alpha(1);
    // Emptied just before the HUD draws, so the texts a test finds in the log come from this one
    // draw.
    rr::draw_log_clear();
    hud.draw();
    Picture p;
    // Read back while `target_` is still the current target; the reset comes after.
    EXPECT_TRUE(grab_picture(p));
    rr::target_reset();
    return p;
  }
  fs::path dir_;
  int target_ = -1;
};

// The second line in full and the third half faded in.
TEST_F(TrailerPicture, CaptionHalfWayThroughItsLastLine) {
  obj_hud& hud = enter(trailer_slot_start);
  // The whole part counts finished lines and the fraction is the next one's fade: 1.5 leaves the
  // last line at half.
  hud.trailer_text_step = 1.5;
  const Picture p = draw(hud);
  // The caption must reach the picture without logging a text draw, unlike the credit below, which
  // logs one.
  EXPECT_TRUE(rr::draw_log().texts.empty());
  EXPECT_TRUE(matches_reference(p, "trailer_caption", {.channel = 8, .bad_fraction = 0.002}));
}

TEST_F(TrailerPicture, TitleOverItsBanner) {
  obj_hud& hud = enter(trailer_slot_ending);
  const Picture p = draw(hud);
  EXPECT_TRUE(matches_reference(p, "trailer_title", {.channel = 8, .bad_fraction = 0.002}));
}

TEST_F(TrailerPicture, MakerLogoWithTheCredit) {
  obj_hud& hud = enter(trailer_slot_ending);
  // Same slot as the title test; only the logo set here makes the HUD draw the credit instead.
  hud.current_logo = bck_company;
  const Picture p = draw(hud);
  // Fatal on a mismatch, because the next line indexes the first entry.
  ASSERT_EQ(rr::draw_log().texts.size(), 1u);
  EXPECT_EQ(rr::draw_log().texts[0].text, hud_trailer_info(false));
  EXPECT_TRUE(matches_reference(p, "trailer_credits", {.channel = 8, .bad_fraction = 0.002}));
}

}  // namespace
