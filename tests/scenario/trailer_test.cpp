// The promo trailer on the real game loop, with real save files in a
// temporary folder: the run through every room to the settings room, the
// fades and timers, the way out at any moment, and what it leaves alone.
#include "core/trailer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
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
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/services.hpp"
#include "runtime/world.hpp"
#include "support/menu_session.hpp"
#include "world/collectable.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* shared_file = "Pobbel_the_Mottlepuff_Temp";

class Trailer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.start("pobbel-trailer"));
    dir_ = game_.dir();
    put(shared_file, "Misc", "lang", lang_english);
  }
  void TearDown() override { game_.stop(); }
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
    // As the logo intro leaves it once it is over.
    global.show_intro = 0;
    global.zoom_out = 0;
    room_goto_2(rm_settings);
    ASSERT_TRUE(run_until([] { return rt::room() == rm_settings; }, 3));
  }
  obj_button* button(const std::string& label) {
    // Culled ones too: the dog may stand far from it.
    for (rt::Entity* e : rt::world().instances())
      if (auto* b = dynamic_cast<obj_button*>(e); b && b->alive() && b->label == label) return b;
    return nullptr;
  }
  // The dog runs onto the trailer button; the first trailer room follows.
  void start_trailer() {
    obj_button* b = button("Watch#Promo#Trailer");
    ASSERT_NE(b, nullptr);
    obj_player* p = player();
    ASSERT_NE(p, nullptr);
    // Held there until the culling around the dog has woken the button.
    for (int i = 0; i < 30 && global.trailer == 0; ++i) {
      p->set_phy_position(b->x, b->y);
      p->set_phy_velocity(0, 0);
      rt::game_step();
    }
    ASSERT_EQ(global.trailer, 1);
    ASSERT_TRUE(run_until([] { return rt::room() == 48; }, 3));
  }
  obj_controller& ctl() { return *controller(); }
  obj_hud* hud() { return rt::instance_find<obj_hud>(0); }
  // Jumps the running trailer to a slot, as if the slots before it were done.
  void jump_to(int slot) {
    ctl().trailer_room = slot;
    ctl().trailer_path = trailer_slot_path(slot);
    const int room = static_cast<int>(ctl().trailer_rooms[slot]);
    room_goto_2(room);
    ASSERT_TRUE(run_until([&] { return rt::room() == room; }, 3));
  }
  void tap_key(int code) {
    rt::input::key_event(code, true);
    rt::game_step();
    rt::input::key_event(code, false);
    rt::game_step();
  }
  std::vector<std::string> drawn() {
    rt::render::draw_log_clear();
    rt::game_step();
    std::vector<std::string> v;
    for (const auto& t : rt::render::draw_log().texts) v.push_back(t.text);
    return v;
  }

  testsupport::MenuSession game_;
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
  // Every room's first frame is drawn under the black overlay at 0.9.
  std::vector<double> first_alpha;
  bool card = false;
  long steps_in_room = 0;
  const bool done = run_until(
      [&] {
        if (rt::room() != rooms.back()) {
          rooms.push_back(rt::room());
          steps_in_room = 0;
        }
        if (steps_in_room++ == 1 && rt::room() != rm_settings)
          first_alpha.push_back(ctl().trailer_fade_alpha);
        card = card || global.pause == 1;
        return rt::room() == rm_settings;
      },
      30000);
  ASSERT_TRUE(done) << "stuck in room " << rt::room() << " at point " << ctl().trailer_path_point;
  EXPECT_EQ(rooms, (std::vector<int>{48, 27, 42, 59, 23, 33, 16, 47, 10, rm_settings}));
  EXPECT_EQ(first_alpha, std::vector<double>(9, 0.9));
  EXPECT_FALSE(card);
  EXPECT_EQ(global.trailer, 0);
  EXPECT_EQ(ctl().trailer_room, 0);
  EXPECT_EQ(global.zoom_out, 0);
  EXPECT_EQ(bytes(save_profile_file_name(1)), before);
}

// What a trailer room holds as it comes to life: its food indices, sorted,
// and which of its trailer-only and play-only placements made an instance.
struct RoomLoad {
  std::vector<double> foods;
  int trailer_only = 0, trailer_only_made = 0;
  int play_only = 0, play_only_made = 0;
  int food_variants = 0;
};

RoomLoad room_load(int room) {
  RoomLoad l;
  const rt::RoomRecord& r = rt::rooms()[room];
  std::vector<bool> made(r.placements.size(), false);
  for (rt::Entity* e : rt::world().instances()) {
    if (!e->alive()) continue;
    if (e->placement >= 0 && e->placement < static_cast<int>(made.size())) made[e->placement] = true;
    if (auto* f = dynamic_cast<obj_collectable*>(e)) l.foods.push_back(f->food);
  }
  std::sort(l.foods.begin(), l.foods.end());
  for (std::size_t i = 0; i < r.placements.size(); ++i) {
    const rt::Placement& p = r.placements[i];
    if (p.trailer_only) ++l.trailer_only, l.trailer_only_made += made[i];
    if (p.play_only) ++l.play_only, l.play_only_made += made[i];
    for (const rt::Setting& st : p.settings)
      if (p.type == "obj_collectable" && st.field == "food" && st.has_trailer) ++l.food_variants;
  }
  return l;
}

bool holds(const std::vector<double>& foods, double food) {
  return std::find(foods.begin(), foods.end(), food) != foods.end();
}

// The trailer shows the level variants made for it: levels 16, 22, 31 and
// 48 load their trailer foods and entities, not those of play.
TEST_F(Trailer, RoomsLoadTheirTrailerVariants) {
  enter_settings();
  start_trailer();
  std::map<int, RoomLoad> seen;
  const std::vector<int> wanted = {16 + level_room_offset, 22 + level_room_offset,
                                   31 + level_room_offset, 48 + level_room_offset};
  int last = -1;
  ASSERT_TRUE(run_until(
      [&] {
        if (rt::room() != last) {
          last = rt::room();
          if (std::find(wanted.begin(), wanted.end(), last) != wanted.end())
            seen[last] = room_load(last);
        }
        return rt::room() == rm_settings;
      },
      30000));
  ASSERT_EQ(seen.size(), wanted.size());
  for (int room : wanted) {
    SCOPED_TRACE(room);
    const RoomLoad& l = seen[room];
    EXPECT_GT(l.trailer_only + l.play_only + l.food_variants, 0) << "the room has no variant";
    EXPECT_EQ(l.foods.size(), 4u);
    EXPECT_EQ(l.trailer_only_made, l.trailer_only);
    EXPECT_EQ(l.play_only_made, 0);
  }
  // The foods the trailer's dog has already eaten are not in its rooms.
  EXPECT_FALSE(holds(seen[16 + level_room_offset].foods, food_hot_dog));
  EXPECT_FALSE(holds(seen[22 + level_room_offset].foods, food_sandwich));
  EXPECT_FALSE(holds(seen[31 + level_room_offset].foods, food_hot_dog));
  // Played, the same rooms load their play variants.
  global.user = 1;
  for (int room : wanted) {
    SCOPED_TRACE(room);
    room_goto_2(room);
    ASSERT_TRUE(run_until([&] { return rt::room() == room; }, 3));
    const RoomLoad l = room_load(room);
    EXPECT_EQ(l.trailer_only_made, 0);
    EXPECT_EQ(l.play_only_made, l.play_only);
    if (l.food_variants > 0) EXPECT_NE(l.foods, seen[room].foods);
  }
}

TEST_F(Trailer, EachRoomStartsFromItsTableOnThePathsFirstPoint) {
  enter_settings();
  start_trailer();
  for (int slot = 0; slot < trailer_slots - 1; ++slot) {
    if (slot > 0) jump_to(slot);
    const TrailerSlotRecord& t = trailer_slot(slot);
    const int p = trailer_slot_path(slot);
    obj_player* dog = player();
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->phy_x(), trailer_path_x(p, 0)) << t.path;
    EXPECT_EQ(dog->phy_y(), trailer_path_y(p, 0)) << t.path;
    EXPECT_EQ(ctl().trailer_path_point, 1);
    EXPECT_EQ(ctl().mouse_x_in_room, trailer_path_x(p, 1));
    EXPECT_EQ(ctl().mouse_y_in_room, trailer_path_y(p, 1));
    EXPECT_EQ(global.coins_level, t.coins);
    EXPECT_EQ(dog->food, t.food);
    EXPECT_EQ(global.seconds, t.time);
    EXPECT_EQ(ctl().trailer_fade_alpha, 1);
    EXPECT_EQ(global.zoom_out, 0);
  }
}

// A back key ends the trailer wherever it is: the voice-over stops, the
// camera comes down, the settings room follows, and the next trailer starts
// from its first room.
TEST_F(Trailer, BackKeyEndsItAtAnyMoment) {
  struct Moment {
    int slot;
    int steps;
  };
  for (Moment m : {Moment{0, 5}, Moment{3, 40}, Moment{trailer_slot_ending, 200}}) {
    SCOPED_TRACE(m.slot);
    TearDown();
    SetUp();
    enter_settings();
    start_trailer();
    if (m.slot > 0) jump_to(m.slot);
    for (int i = 0; i < m.steps; ++i) rt::game_step();
    const int voice = trailer_slot(m.slot).voice;
    if (m.slot != trailer_slot_ending) EXPECT_TRUE(audio_is_playing_2(voice));
    rt::input::key_event(27, true);
    rt::game_step();
    EXPECT_EQ(global.trailer, 1);
    rt::input::key_event(27, false);
    rt::game_step();
    EXPECT_EQ(rt::room(), rm_settings);
    EXPECT_EQ(global.trailer, 0);
    EXPECT_EQ(global.zoom_out, 0);
    EXPECT_EQ(ctl().trailer_room, 0);
    EXPECT_EQ(ctl().trailer_path_point, 0);
    EXPECT_EQ(ctl().trailer_path, trailer_slot_path(0));
    // The closing room's sting is not a voice-over and plays on.
    if (m.slot != trailer_slot_ending) EXPECT_FALSE(audio_is_playing_2(voice));
    for (int i = 0; i < 20; ++i) rt::game_step();
    start_trailer();
    EXPECT_EQ(ctl().trailer_room, 0);
  }
}

TEST_F(Trailer, ClosingRoomRisesTheCameraHoldsTheDogAndEndsInItsStep365) {
  enter_settings();
  start_trailer();
  jump_to(trailer_slot_ending);
  EXPECT_EQ(global.zoom_out, 256);
  EXPECT_TRUE(rt::instance_number<obj_button>() == 0);
  obj_player* dog = player();
  ASSERT_NE(dog, nullptr);
  const double x = dog->phy_x(), y = dog->phy_y();
  long steps = 0;
  double alpha_364 = -1, alpha_359 = -1;
  while (rt::room() == rm_trailer_ending && steps < 400) {
    rt::game_step();
    ++steps;
    if (steps == 3) EXPECT_TRUE(audio_is_playing_2(snd_title));
    if (steps == 359) alpha_359 = ctl().trailer_fade_alpha;
    if (steps == 364) {
      alpha_364 = ctl().trailer_fade_alpha;
      EXPECT_EQ(dog->phy_x(), x);
      EXPECT_EQ(dog->phy_y(), y);
    }
  }
  EXPECT_EQ(steps, 365);
  EXPECT_EQ(alpha_359, 0);
  EXPECT_EQ(alpha_364, 1);
  EXPECT_EQ(rt::room(), rm_settings);
  EXPECT_EQ(global.trailer, 0);
  EXPECT_EQ(global.zoom_out, 0);
}

// A game over is ignored: no card, the run goes on; a back key after it
// still ends the trailer.
TEST_F(Trailer, HazardTouchOpensNoCard) {
  enter_settings();
  start_trailer();
  for (int i = 0; i < 5; ++i) rt::game_step();
  scr_gameover(1);
  for (int i = 0; i < 5; ++i) {
    rt::game_step();
    EXPECT_EQ(global.pause, 0);
  }
  EXPECT_EQ(global.trailer, 1);
  EXPECT_EQ(rt::room(), 48);
  tap_key(27);
  EXPECT_EQ(rt::room(), rm_settings);
  EXPECT_EQ(global.trailer, 0);
}

TEST_F(Trailer, NoVoiceOverWithTheEffectsMuted) {
  put(save_profile_file_name(1), "Settings", "FX", 0);
  enter_settings();
  start_trailer();
  for (int i = 0; i < 5; ++i) rt::game_step();
  EXPECT_FALSE(audio_is_playing_2(snd_trailer_start));
}

// The first room shows only the captions, the later lines fading in; the
// other level rooms show the usual display with the table's values.
TEST_F(Trailer, CaptionsThenTheUsualDisplay) {
  enter_settings();
  start_trailer();
  obj_hud* h = hud();
  ASSERT_NE(h, nullptr);
  std::vector<double> at;
  for (int step = 1; step <= 185; ++step) {
    const std::vector<std::string> texts = drawn();
    EXPECT_EQ(rt::room(), 48);
    EXPECT_TRUE(texts.empty()) << step << ": " << texts.front();
    if (step == 89 || step == 100 || step == 169 || step == 185) at.push_back(h->trailer_text_step);
  }
  EXPECT_EQ(at, (std::vector<double>{0, 1, 1, 2}));
  jump_to(trailer_slot_snow);
  bool coins = false;
  for (const std::string& t : drawn()) coins = coins || t.rfind("8/", 0) == 0;
  EXPECT_TRUE(coins);
}

// The closing room: the title for 180 steps, then the maker's logo and the
// credit line fade in with the maker's sting.
TEST_F(Trailer, ClosingLogosInEitherLanguage) {
  for (double lang : {lang_english, lang_spanish}) {
    SCOPED_TRACE(lang);
    TearDown();
    SetUp();
    put(shared_file, "Misc", "lang", lang);
    enter_settings();
    start_trailer();
    jump_to(trailer_slot_ending);
    obj_hud* h = hud();
    ASSERT_NE(h, nullptr);
    const std::string credit = hud_trailer_info(lang == lang_spanish);
    EXPECT_EQ(h->str_trailer_info, credit);
    bool company_seen = false;
    for (int step = 1; step <= 230; ++step) {
      const std::vector<std::string> texts = drawn();
      const bool shows_credit = texts.size() == 1 && texts[0] == credit;
      if (step < 180) {
        EXPECT_EQ(h->current_logo, bck_title) << step;
        EXPECT_TRUE(texts.empty()) << step;
      }
      if (step == 194) {
        EXPECT_EQ(h->current_logo, bck_company);
        EXPECT_TRUE(audio_is_playing_2(snd_company));
      }
      company_seen = company_seen || shows_credit;
    }
    EXPECT_TRUE(company_seen);
    EXPECT_EQ(h->image_alpha, 1);
  }
}

}  // namespace
