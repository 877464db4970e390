// A restart of the whole game (what a save import ends in) frees what the
// last game start built before it builds it again: the same meshes and
// textures are alive at the same moment of every run.
#include <gtest/gtest.h>

#include "core/controller.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "runtime/loop.hpp"
#include "runtime/render/mesh.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "support/game_session.hpp"

namespace {

class GameRestart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.start("pobbel-restart"));
    scr_open_savefile(save_shared_file);
    ini_write_real2("Misc", "lang", lang_english);
    scr_close_savefile(1);
  }
  void TearDown() override { game_.stop(); }
  // Steps until the profile select has run a few steps.
  bool in_profile_select() {
    for (int i = 0; i < 30 && rt::room() != rm_profile_select; ++i) rt::game_step();
    if (rt::room() != rm_profile_select) return false;
    for (int i = 0; i < 5; ++i) rt::game_step();
    return true;
  }
  testsupport::GameSession game_;
};

TEST_F(GameRestart, EachRunHoldsTheSameMeshesAndTextures) {
  rt::game_begin();
  ASSERT_TRUE(in_profile_select());
  const int meshes = rt::render::mesh_count_alive();
  const int textures = rt::render::texture_count_alive();
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    rt::game_restart();
    rt::game_step();
    ASSERT_TRUE(in_profile_select());
    EXPECT_EQ(rt::render::mesh_count_alive(), meshes);
    EXPECT_EQ(rt::render::texture_count_alive(), textures);
    EXPECT_GE(global.mod_pobbel_body, 0);
    EXPECT_TRUE(rt::render::texture_exists(global.txt_bomb));
  }
}

}  // namespace
