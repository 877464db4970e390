#pragma once
// A room for the dog's scenarios: a steering driver standing in for the
// controller's step (it remaps the pads and runs the steering entry, before
// the dog's own step), the dog, and what a test adds. Real loop, real Box2D,
// real input backends fed through the scripted-input path.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/controller.hpp"
#include "core/culling.hpp"
#include "core/gamepad_layouts.hpp"
#include "core/player.hpp"
#include "core/steering.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "runtime/files/files.hpp"
#include "runtime/input/input.hpp"
#include "runtime/input/script.hpp"
#include "runtime/loop.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/platform.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/services.hpp"
#include "runtime/world.hpp"
#include "support/temp_dir.hpp"

namespace dogtest {

// The controller's steering fields, driven as its step would.
inline obj_controller& steering_state() {
  static obj_controller c;
  return c;
}

// A controller stand-in, so the culling around the dog keeps it awake.
struct obj_steer_driver_dogtest : obj_par_contr {
  void begin_step() override {
    global.odd_step = global.odd_step == 1 ? 0 : 1;
    global.gamepad_devices = scr_gamepad_last() + 1;
    scr_remap_gamepads();
  }
  void step() override { scr_controller_steering(steering_state()); }
};
inline const bool driver_registered =
    rt::register_type<obj_steer_driver_dogtest, obj_par_contr>("obj_steer_driver_dogtest");

class DogRoom : public ::testing::Test {
 protected:
  std::vector<rt::Placement> extra;
  double dog_x = 512, dog_y = 384;
  double room_w = 1024, room_h = 768;

  std::filesystem::path save_dir;

  void SetUp() override {
    // Pointer mode and the like are written to the shared file: keep it here.
    save_dir = testsupport::make_temp_dir("pobbel-dogroom");
    ASSERT_FALSE(save_dir.empty());
    rt::files::set_save_dir(save_dir);
    rt::game_shutdown();
    rt::rooms_reset();
    rt::platform_reset();
    rt::install_services();
    rt::phys::world().clear();
    rt::phys::world().setup(0, 0, 5, 30);
    rt::phys::world().set_paused(false);
    ASSERT_TRUE(rt::input::init());
    rt::input::reset();
    rt::input::pump_events();
    rt::input::set_window_size(1024, 768);
    rt::input::set_overlay_size(1024, 768);
    pad_query() = input_pad_query();
    gamepad_latch() = GamepadLatch{};
    global = Global{};
    global.show_intro = 0;
    global.width = 1024;
    global.height = 768;
    global.ratio = 1024.0 / 768.0;
    global.s = 1;
    steering_state() = obj_controller{};
    steering_state().fov_h = 60;
    steering_state().fov_v = 45;
  }
  void TearDown() override {
    rt::game_shutdown();
    rt::phys::world().clear();
    rt::input::reset();
    dog_type_aliases_clear();
    pad_query() = input_pad_query();
    rt::platform_reset();
    global = Global{};
    rt::files::set_save_dir({});
    std::filesystem::remove_all(save_dir);
  }
  // Builds room 0 with the driver, the dog and the extras, and enters it.
  void begin() {
    rt::RoomRecord& r = rt::rooms()[0];
    r.width = room_w;
    r.height = room_h;
    rt::Placement driver;
    driver.type = "obj_steer_driver_dogtest";
    rt::Placement dog;
    dog.type = "obj_player";
    dog.x = dog_x;
    dog.y = dog_y;
    r.placements = {driver, dog};
    for (auto& p : extra) r.placements.push_back(p);
    rt::game_begin();
  }
  // Script lines for the coming step (step number 0), then the step.
  void step(const std::string& lines = "") {
    if (!lines.empty()) {
      std::vector<rt::input::ScriptEvent> events;
      std::string error;
      ASSERT_TRUE(rt::input::parse_script(lines, events, error)) << error;
      for (const auto& e : events) rt::input::apply_script_event(e);
    }
    rt::game_step();
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  obj_player& dog() {
    obj_player* p = player();
    EXPECT_NE(p, nullptr);
    return *p;
  }
  obj_controller& c() { return steering_state(); }
  // A shadow map, so the culling proper runs.
  void make_shadow_map() { global.shadows = rt::render::target_create(16, 16); }
  // A language chosen before, so no language card opens at start.
  void choose_english() {
    scr_open_savefile("Pobbel_the_Mottlepuff_Temp");
    ini_write_real2("Misc", "lang", lang_english);
    scr_close_savefile(1);
  }
  // The game's controller, the dog at (300, 300) and `hazard`; true when the
  // game-over card is up after a few steps. `ready` runs as the room begins.
  bool game_over_by(const rt::Placement& hazard, bool invincible,
                    const std::function<void()>& ready = {}) {
    rt::game_shutdown();
    rt::phys::world().clear();
    rt::RoomRecord& r = rt::rooms()[0];
    rt::Placement ctrl, pup;
    ctrl.type = "obj_controller";
    pup.type = "obj_player";
    pup.x = 300;
    pup.y = 300;
    r.placements = {ctrl, pup, hazard};
    rt::game_begin();
    if (ready) ready();
    global.pause = 0;                              // the level's HUD does this as the room starts
    global.cheat_invincible = invincible ? 1 : 0;  // start-up switched the cheats off
    global.show_intro = 0;
    global.audio_volume = 0;
    steps(3);
    return global.pause == 1 && controller() && controller()->pause_type == pause_game_over;
  }
};

}  // namespace dogtest
