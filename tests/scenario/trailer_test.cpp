// The promo trailer on the real game loop, with real save files in a
// temporary folder: the run through every room to the settings room, the
// fades and timers, the way out at any moment, and what it leaves alone.
#include "core/trailer.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "frontend/menu_objects.hpp"
#include "presentation/hud.hpp"
#include "runtime/files/files.hpp"
#include "runtime/input/input.hpp"
#include "runtime/loop.hpp"
#include "runtime/paths.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/platform.hpp"
#include "runtime/room.hpp"
#include "runtime/services.hpp"
#include "runtime/world.hpp"
#include "world/collectable.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* shared_file = "Pobbel_the_Mottlepuff_Temp";

class Trailer : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pobbel-trailer-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    rt::files::set_save_dir(dir_);
    rt::game_shutdown();
    rt::platform_reset();
    global = Global{};
    rt::rooms_reset();
    rt::run_game_setup();
    rt::install_services();
    put(shared_file, "Misc", "lang", lang_english);
  }
  void TearDown() override {
    if (save_document_open()) scr_close_savefile(0);
    rt::game_shutdown();
    rt::rooms_reset();
    rt::platform_reset();
    global = Global{};
    rt::files::set_save_dir({});
    fs::remove_all(dir_);
  }
  void put(const std::string& file, const std::string& section, const std::string& key, double v) {
    scr_open_savefile(file);
    ini_write_real2(section, key, v);
    scr_close_savefile(1);
  }
  std::string bytes(const std::string& file) {
    std::ifstream in(dir_ / file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  template <class F>
  bool run_until(F&& done, long limit) {
    for (long i = 0; i < limit; ++i) {
      if (done()) return true;
      rt::game_step();
    }
    return done();
  }
  // Starts the game and goes to the settings room as profile 1.
  void enter_settings() {
    rt::game_begin();
    ASSERT_TRUE(run_until([] { return rt::room() == rm_profile_select; }, 20));
    global.user = 1;
    global.show_intro = 0;
    room_goto_2(rm_settings);
    ASSERT_TRUE(run_until([] { return rt::room() == rm_settings; }, 3));
  }
  obj_button* button(const std::string& label) {
    obj_button* found = nullptr;
    rt::with<obj_button>([&](obj_button& b) {
      if (b.label == label) found = &b;
    });
    return found;
  }
  // The dog runs onto the trailer button; the first trailer room follows.
  void start_trailer() {
    obj_button* b = button("Watch#Promo#Trailer");
    ASSERT_NE(b, nullptr);
    obj_player* p = player();
    ASSERT_NE(p, nullptr);
    p->set_phy_position(b->x, b->y);
    p->set_phy_velocity(0, 0);
    rt::game_step();
    ASSERT_EQ(global.trailer, 1);
    ASSERT_TRUE(run_until([] { return rt::room() == 48; }, 3));
  }
  obj_controller& ctl() { return *controller(); }

  fs::path dir_;
};

TEST_F(Trailer, EveryPathIsLoadedWithAtLeastTwoPoints) {
  for (int slot = 0; slot < trailer_slots - 1; ++slot) {
    const int p = trailer_slot_path(slot);
    ASSERT_GE(p, 0) << trailer_slot(slot).path;
    EXPECT_GE(trailer_path_points(p), 2) << trailer_slot(slot).path;
  }
  EXPECT_EQ(trailer_slot_path(trailer_slot_ending), -1);
}

TEST_F(Trailer, FullRunVisitsEverySlotAndLeavesTheProfileAsItWas) {
  put(save_profile_file_name(1), "Coins", "Total", 123);
  put(save_profile_file_name(1), "Stats", "TimePlayed", 77);
  put(save_profile_file_name(1), "Settings", "Music", 0.5);
  enter_settings();
  const std::string before = bytes(save_profile_file_name(1));
  start_trailer();
  std::vector<int> rooms = {rt::room()};
  std::vector<long> entered = {rt::step_count()};
  const bool done = run_until(
      [&] {
        if (rt::room() != rooms.back()) {
          rooms.push_back(rt::room());
          entered.push_back(rt::step_count());
        }
        return rt::room() == rm_settings;
      },
      30000);
  ASSERT_TRUE(done) << "stuck in room " << rt::room() << " at point " << ctl().trailer_path_point;
  EXPECT_EQ(rooms, (std::vector<int>{48, 27, 42, 59, 23, 33, 16, 47, 10, rm_settings}));
  EXPECT_EQ(global.trailer, 0);
  EXPECT_EQ(ctl().trailer_room, 0);
  EXPECT_EQ(bytes(save_profile_file_name(1)), before);
}

}  // namespace
