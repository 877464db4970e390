// Static obstacles in a running room with real Box2D: who blocks the dog and
// who loses the body to the ghost cheat, the pyramid's shadow box and
// shading at its turns, stacked hay bales, the wind mill's blades and hum,
// random fire wood piles, the sky scraper's fixed range, sheds, and what
// the culling shows.
#include "world/obstacles.hpp"

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "core/player_hit_box.hpp"
#include "engine/audio_layer.hpp"
#include "levels/room_data.hpp"
#include "runtime/audio/audio.hpp"
#include "runtime/files/base64.hpp"
#include "runtime/options.hpp"
#include "runtime/render/matrix.hpp"
#include "runtime/sim.hpp"
#include "scenario/dog_test_room.hpp"
#include "support/sim_save_dir.hpp"
#include "world/walls.hpp"

namespace dogtest {
namespace {

struct P3 {
  double x, y, z;
};
P3 apply(const rt::render::Mat4& m, double x, double y, double z) {
  auto row = [&](int r) { return m.at(r, 0) * x + m.at(r, 1) * y + m.at(r, 2) * z + m.at(r, 3); };
  return {row(0), row(1), row(2)};
}

class Obstacles : public DogRoom {
 protected:
  // Placements written as room-file lines, checked against the types' fields.
  void place(const std::string& lines) {
    levels::RoomData d;
    std::string error;
    ASSERT_TRUE(levels::parse_room("room rm_obstacles_test\n" + lines, "test", d, error)) << error;
    ASSERT_TRUE(rt::room_validate(d.record, error)) << error;
    levels::attach_placement_code(d);
    for (auto& p : d.record.placements) extra.push_back(p);
  }
  // Ends the room so the next case starts clean.
  void end_room() {
    rt::game_shutdown();
    rt::phys::world().clear();
    extra.clear();
  }
  template <class T>
  T& nth(int n = 0) {
    T* e = rt::instance_find<T>(n);
    EXPECT_NE(e, nullptr);
    return *e;
  }
  static bool active(const rt::Entity& e) {
    return e.body >= 0 && rt::phys::world().exists(e.body) && rt::phys::world().active(e.body);
  }
  // Pushes the dog along +x from `x0` for two seconds; where it ends.
  double run_right(double x0, double y) {
    dog().set_phy_position(x0, y);
    for (int i = 0; i < 60; ++i) {
      dog().set_phy_velocity(4, 0);
      step();
    }
    return dog().phy_x();
  }
};

// ---- the pyramid ----

struct PyramidCase {
  double angle;
  bool shadow;      // gets a rect shadow
  bool door_shade;  // the door block's shade shows
};

TEST_F(Obstacles, PyramidShadowBoxAndShadingLieOverTheTurnedFootprint) {
  const PyramidCase cases[] = {{0, true, false},   {90, true, false},  {180, true, true},
                               {270, true, true},  {45, false, false}, {-90, true, true},
                               {-180, true, true}, {360, true, false}, {89.7, true, false}};
  const double s = 3, px = 400, py = 300;
  for (const PyramidCase& pc : cases) {
    place("obj_pyramid 400 300 scale=3 angle=" + rt::format_number(pc.angle));
    begin();
    const obj_pyramid& p = nth<obj_pyramid>();
    EXPECT_TRUE(p.mask.none) << pc.angle;
    EXPECT_EQ(p.door_shade_shown(), pc.door_shade) << pc.angle;
    ASSERT_EQ(rt::instance_number<obj_rect_shadow>(), pc.shadow ? 1 : 0) << pc.angle;
    if (pc.shadow) {
      // The model's footprint (-8..9 of its units) under its own transform.
      double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
      for (double cx : {-8.0, 9.0})
        for (double cy : {-8.0, 9.0}) {
          P3 c = apply(p.my_matrix, cx, cy, 0);
          l = std::min(l, c.x), r = std::max(r, c.x), t = std::min(t, c.y), b = std::max(b, c.y);
        }
      const obj_rect_shadow& rs = nth<obj_rect_shadow>();
      const double tol = 0.05 * s;  // a turn off the whole degree moves corners a little
      EXPECT_NEAR(rs.x, l, tol) << pc.angle;
      EXPECT_NEAR(rs.y, t, tol) << pc.angle;
      EXPECT_NEAR(rs.x2 - rs.x, 17 * s, 1e-9) << pc.angle;
      EXPECT_NEAR(rs.y2 - rs.y, 17 * s, 1e-9) << pc.angle;
      EXPECT_EQ(rs.z2, 32);
      // The tier shade stays unturned and starts at the footprint's corner,
      // so it sits away from the light (+x, +y) at every turn.
      P3 shade_lo = apply(p.my_matrix2, -8, -8, 0);
      EXPECT_NEAR(shade_lo.x, l, tol) << pc.angle;
      EXPECT_NEAR(shade_lo.y, t, tol) << pc.angle;
      P3 shade_x = apply(p.my_matrix2, 1, 0, 0);
      EXPECT_NEAR(shade_x.x - apply(p.my_matrix2, 0, 0, 0).x, s, 1e-5);
      EXPECT_NEAR(shade_x.y, apply(p.my_matrix2, 0, 0, 0).y, 1e-5);
    }
    // The body over the footprint blocks the dog on its left side.
    if (pc.shadow) {
      EXPECT_LT(run_right(px - 80, py), px - 8 * s - 11) << pc.angle;
    }
    end_room();
  }
}

TEST(PyramidPivot, QuarterTurnsShiftTheFootprint) {
  const struct {
    double turn, xo, yo;
  } cases[] = {{0, 0, 0},      {90, 0, -1},  {180, -1, -1}, {270, -1, 0}, {-90, -1, 0},
               {-180, -1, -1}, {450, 0, -1}, {90.4, 0, -1}, {45, 0, 0}};
  for (const auto& c : cases) {
    double xo = 9, yo = 9;
    pyramid_pivot(c.turn, xo, yo);
    EXPECT_EQ(xo, c.xo) << c.turn;
    EXPECT_EQ(yo, c.yo) << c.turn;
  }
}

// ---- hay bales ----

TEST_F(Obstacles, ABaleOnTheGroundBlocksAndAStackedOneHasNoBody) {
  place("obj_hay_bale 400 300 angle=0\nobj_hay_bale 400 300 angle=90 : z=24 dark=1\n");
  begin();
  const obj_hay_bale& low = nth<obj_hay_bale>(0);
  const obj_hay_bale& high = nth<obj_hay_bale>(1);
  EXPECT_TRUE(active(low));
  EXPECT_FALSE(active(high));
  EXPECT_EQ(high.dark, 1);
  // Both shells: the outer one 3 % larger and half a turn round, at the bale's height.
  for (const obj_hay_bale* b : {&low, &high}) {
    P3 inner = apply(b->my_matrix, -10.3, -5.15, 3.09);
    P3 outer = apply(b->my_matrix2, 10, 5, 3);
    EXPECT_NEAR(inner.x, outer.x, 1e-4);
    EXPECT_NEAR(inner.y, outer.y, 1e-4);
    EXPECT_NEAR(inner.z, outer.z, 1e-4);
    EXPECT_NEAR(apply(b->my_matrix, 0, 0, 0).z, b->z, 1e-9);
  }
  EXPECT_LT(run_right(300, 300), 400 - 28 - 11);
  end_room();

  // Alone at z 24 there is nothing to stop the dog.
  place("obj_hay_bale 400 300 : z=24\n");
  begin();
  EXPECT_GT(run_right(300, 300), 440);
}

TEST_F(Obstacles, TheBaleIgnoresThePlacedScale) {
  place("obj_hay_bale 400 300 scale=3\n");
  begin();
  P3 c = apply(nth<obj_hay_bale>().my_matrix, 10, 0, 0);
  EXPECT_NEAR(c.x, 410, 1e-4);
  EXPECT_LT(run_right(300, 300), 400 - 28 - 11);
  EXPECT_GT(dog().phy_x(), 400 - 28 - 14);  // stopped by a bale of its own size
}

// ---- the wind mill ----

TEST_F(Obstacles, WindMillBladesTurnThreeDegreesAStepAboutTheHub) {
  place("obj_wind_mill 400 300 scale=0.5,2\nobj_wind_mill 600 300 : turn=30\n");
  begin();
  obj_wind_mill& m = nth<obj_wind_mill>(0);
  EXPECT_EQ(m.turn, 0);
  EXPECT_EQ(nth<obj_wind_mill>(1).turn, 30);  // a placed turn only sets the start
  // The hub stands at 80 x the vertical scale; a blade point turns about x.
  P3 hub = apply(m.blade_matrix(), 0, 0, 0);
  EXPECT_NEAR(hub.x, 400, 1e-4);
  EXPECT_NEAR(hub.y, 300, 1e-4);
  EXPECT_NEAR(hub.z, 160, 1e-4);
  steps(30);
  EXPECT_EQ(m.turn, 90);
  P3 tip = apply(m.blade_matrix(), 0, 10, 0);
  EXPECT_NEAR(tip.x, 400, 1e-4);
  EXPECT_NEAR(tip.y, 300, 1e-3);
  EXPECT_NEAR(std::fabs(tip.z - 160), 20, 1e-3);
  steps(89);
  EXPECT_EQ(m.turn, 357);
  step();
  EXPECT_EQ(m.turn, 360);
  step();
  EXPECT_EQ(m.turn, 0);
  step();
  EXPECT_EQ(m.turn, 3);
  global.pause = 1;
  steps(5);
  EXPECT_EQ(m.turn, 3);
}

TEST_F(Obstacles, WindMillHumsWhereItStandsUnlessEffectsAreSilent) {
  rt::audio::stop_all();  // mills of other cases
  place("obj_wind_mill 400 300\n");
  begin();
  const int hum = nth<obj_wind_mill>().my_sound;
  ASSERT_GE(hum, 0);
  EXPECT_TRUE(rt::audio::instance_playing(hum));
  EXPECT_EQ(rt::audio::instance_sound(hum), rt::audio::find(sound_name(snd_wind_mill)));
  steps(200);  // it loops
  EXPECT_TRUE(rt::audio::instance_playing(hum));
  rt::audio::stop_instance(hum);
  end_room();

  global.audio_volume = 0;
  place("obj_wind_mill 400 300\n");
  begin();
  EXPECT_EQ(nth<obj_wind_mill>().my_sound, -1);
  EXPECT_FALSE(rt::audio::is_playing(rt::audio::find(sound_name(snd_wind_mill))));
}

// ---- fire wood piles ----

TEST_F(Obstacles, FireWoodPilesLieAtRandomAndTheGhostCheatClearsThem) {
  place("obj_fire_wood_pile 400 300\nobj_fire_wood_pile 400 300\n");
  begin();
  const obj_fire_wood_pile& a = nth<obj_fire_wood_pile>(0);
  const obj_fire_wood_pile& b = nth<obj_fire_wood_pile>(1);
  EXPECT_NE(a.image_angle, b.image_angle);
  EXPECT_NE(a.image_xscale, b.image_xscale);
  for (const obj_fire_wood_pile* p : {&a, &b}) {
    EXPECT_GE(p->image_angle, 0);
    EXPECT_LT(p->image_angle, 360);
    for (double sc : {p->image_xscale, p->image_yscale}) {
      EXPECT_GE(sc, 0.9);
      EXPECT_LT(sc, 1.1);
    }
    EXPECT_TRUE(active(*p));
    EXPECT_TRUE(p->mask.none);
  }
  EXPECT_LT(run_right(300, 300), 400 - 15 - 11);
  end_room();

  global.cheat_ghost = 1;
  place("obj_fire_wood_pile 400 300\nobj_fire_wood_pile 400 300\n");
  begin();
  EXPECT_FALSE(active(nth<obj_fire_wood_pile>(0)));
  EXPECT_FALSE(active(nth<obj_fire_wood_pile>(1)));
  EXPECT_GT(run_right(300, 300), 440);
}

// ---- footprints ----

struct FootprintCase {
  const char* type;
  double scale;
  double left;  // the body's left edge on the row through its origin, model units
};
// The rock and the mansion have slanted sides on that row; the dog slides off them.

TEST_F(Obstacles, BodiesCoverTheModelsFootprintsAtThePlacedScale) {
  const FootprintCase cases[] = {{"obj_asian_building", 0.5, -102.4},
                                 {"obj_barn", 0.5, -81},
                                 {"obj_obelisk", 1, -16},
                                 {"obj_police_station", 0.25, -230},
                                 {"obj_pyramid", 3, -8},
                                 {"obj_sky_scraper", 0.5, -88},
                                 {"obj_small_shed", 1, -36},
                                 {"obj_wind_mill", 2, -17.2},
                                 {"obj_wood_pile", 1.5, -15.875},
                                 {"obj_hay_bale", 1, -28.12}};
  for (const FootprintCase& fc : cases) {
    place(std::string(fc.type) + " 600 300 scale=" + rt::format_number(fc.scale));
    begin();
    const double edge = 600 + fc.left * (std::string(fc.type) == "obj_hay_bale" ? 1 : fc.scale);
    const double x = run_right(edge - 60, 300);
    EXPECT_NEAR(x, edge - 12, 1.5) << fc.type;
    end_room();
  }
}

// ---- the ghost cheat over every type ----

struct GhostCase {
  const char* type;
  bool toggled;  // the cheat's switch reaches it later
};

TEST_F(Obstacles, GhostCheatAtCreationAndTheSwitchThatReachesOnlySome) {
  const GhostCase cases[] = {
      {"obj_asian_building", false}, {"obj_barn", true},         {"obj_big_rock", true},
      {"obj_hay_bale", true},        {"obj_obelisk", false},     {"obj_police_station", false},
      {"obj_pyramid", false},        {"obj_sky_scraper", false}, {"obj_small_shed", true},
      {"obj_wind_mill", true},       {"obj_wood_pile", true},    {"obj_fire_wood_pile", true}};
  std::string lines;
  for (const GhostCase& g : cases) lines += std::string(g.type) + " 400 300 scale=0.5\n";
  lines += "obj_mansion 400 300\n";
  global.cheat_ghost = 1;
  place(lines);
  begin();
  auto each_case = [&](auto&& check) {
    for (const GhostCase& g : cases) {
      const rt::TypeInfo* t = rt::type_by_name(g.type);
      ASSERT_NE(t, nullptr) << g.type;
      rt::Entity* e = rt::world().nearest(t, 400, 300);
      ASSERT_NE(e, nullptr) << g.type;
      check(g, *e);
    }
  };
  each_case([&](const GhostCase& g, rt::Entity& e) {
    EXPECT_TRUE(e.body >= 0 && rt::phys::world().exists(e.body)) << g.type;
    EXPECT_FALSE(active(e)) << g.type;
  });
  EXPECT_TRUE(active(nth<obj_mansion>()));
  scr_toggle_wall_phy_active(1);
  each_case([&](const GhostCase& g, rt::Entity& e) { EXPECT_EQ(active(e), g.toggled) << g.type; });
  scr_toggle_wall_phy_active(0);
  each_case([&](const GhostCase& g, rt::Entity& e) { EXPECT_FALSE(active(e)) << g.type; });
  EXPECT_TRUE(active(nth<obj_mansion>()));
}

// ---- the sky scraper, sheds ----

TEST_F(Obstacles, SkyScraperTakesItsRangeAfterPlacement) {
  place(
      "obj_sky_scraper 400 300 : extended_range=300\n"
      "obj_asian_building 900 300 : extended_range=300\n");
  begin();
  EXPECT_EQ(nth<obj_sky_scraper>().extended_range, 100);
  EXPECT_TRUE(nth<obj_sky_scraper>().mask.none);
  EXPECT_EQ(nth<obj_asian_building>().extended_range, 300);  // others keep a placed value
  EXPECT_FALSE(nth<obj_asian_building>().mask.none);
}

TEST_F(Obstacles, AnOpenedShedShowsItsDoorAndOnlyItsPlacementLetsTheDogIn) {
  place(
      "obj_small_shed 400 200 body_off : opened=1\n"
      "obj_small_shed 400 500\n"
      "obj_small_shed 700 500 : opened=1\n");
  begin();
  const obj_small_shed& open = nth<obj_small_shed>(0);
  const obj_small_shed& closed = nth<obj_small_shed>(1);
  const obj_small_shed& open_shut = nth<obj_small_shed>(2);
  global.mod_small_shed = 11;
  global.mod_small_shed_opened = 12;
  EXPECT_EQ(open.obstacle_model(), 12);
  EXPECT_EQ(closed.obstacle_model(), 11);
  EXPECT_EQ(open_shut.obstacle_model(), 12);
  EXPECT_FALSE(active(open));
  EXPECT_TRUE(active(closed));
  EXPECT_TRUE(active(open_shut));  // opening the door alone does not clear the way
  EXPECT_GT(run_right(300, 200), 400);
  EXPECT_LT(run_right(300, 500), 400 - 36 - 11);
}

// ---- culling ----

TEST_F(Obstacles, CullingShowsMembersWithinTheirRangeAndSendsTheMansionToSleep) {
  room_w = 4096;
  dog_x = 200;
  // Point-measured members at their range from the dog and one unit beyond;
  // the asian building measured from its image's edge (128 units out).
  place(
      "obj_barn 730 100\nobj_barn 731 600\n"
      "obj_obelisk 650 100\nobj_obelisk 651 600\n"
      "obj_asian_building 898 100\nobj_asian_building 899 600\n"
      "obj_mansion 910 100\nobj_mansion 911 600\n");
  begin();
  make_shadow_map();
  scr_player_culling(dog());
  auto seen = [](const rt::Entity& e) { return e.visible; };
  EXPECT_TRUE(seen(nth<obj_barn>(0)));
  EXPECT_FALSE(seen(nth<obj_barn>(1)));
  EXPECT_TRUE(seen(nth<obj_obelisk>(0)));
  EXPECT_FALSE(seen(nth<obj_obelisk>(1)));
  EXPECT_TRUE(seen(nth<obj_asian_building>(0)));
  EXPECT_FALSE(seen(nth<obj_asian_building>(1)));
  // Members stay awake wherever the dog is.
  EXPECT_TRUE(nth<obj_barn>(1).active());
  // The mansion sleeps beyond 450 + 180 + its 80.
  int mansions = 0;
  for (rt::Entity* e : rt::world().instances()) {
    if (!e->alive() || !rt::is_a<obj_mansion>(*e)) continue;
    ++mansions;
    EXPECT_EQ(e->active(), e->x <= 910) << e->x;
  }
  EXPECT_EQ(mansions, 2);
  rt::render::target_free(global.shadows);
  global.shadows = -1;
}

// ---- the hum under the controller's cards ----

constexpr int kLevelRoom = 12;  // level 1

// A couch, the dog, a wind mill and two obstacles outside: a level of our own.
void place_mill_level() {
  rt::RoomRecord& r = rt::rooms()[kLevelRoom];
  r.hook = nullptr;
  rt::Placement couch;
  couch.type = "obj_couch";
  couch.x = 400;
  couch.y = 100;
  couch.settings.push_back({"level", 1});
  rt::Placement dog;
  dog.type = "obj_player";
  dog.x = 200;
  dog.y = 400;
  rt::Placement mill;
  mill.type = "obj_wind_mill";
  mill.x = 300;
  mill.y = 400;
  // Beyond the room's left edge: a family member, and a pile that is none.
  rt::Placement barn;
  barn.type = "obj_barn";
  barn.x = -200;
  barn.y = 400;
  rt::Placement pile;
  pile.type = "obj_fire_wood_pile";
  pile.x = -100;
  pile.y = 600;
  r.placements = {couch, dog, mill, barn, pile};
}

class MillUnderCards : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { rt::add_game_setup(place_mill_level); }
  void SetUp() override {
    // The other cases leave their test room in room 0, where the game starts.
    rt::rooms_reset();
    ASSERT_TRUE(save_.start("pobbel_obstacles"));
  }
  void TearDown() override { save_.stop(); }
  // The game from its start into the level, `steps` steps of the script;
  // the hum of the room's mill, -1 when there is none.
  int run(long steps, const std::string& script) {
    save_.run_room(kLevelRoom, steps, script);
    obj_wind_mill* m = rt::instance_find<obj_wind_mill>(0);
    return m ? m->my_sound : -1;
  }
  static std::string tap_key(int step, int code) { return testsupport::tap_key(step, code); }
  static bool hum_playing() { return rt::audio::is_playing(rt::audio::find("snd_wind_mill")); }
  testsupport::SimSaveDir save_;
};

// The level start card pauses the hum and starting play resumes it; the
// blades stand still meanwhile. Leaving the level stops it.
TEST_F(MillUnderCards, TheCardsPauseTheHumAndTheRoomEndStopsIt) {
  int hum = run(3, "");
  ASSERT_EQ(global.pause, 1);
  ASSERT_GE(hum, 0);
  EXPECT_TRUE(rt::audio::instance_paused(hum));
  const double turn = rt::instance_find<obj_wind_mill>(0)->turn;
  // The controller's room start took the body of the family member outside.
  auto body_on = [](const rt::Entity* e) {
    return e && e->body >= 0 && rt::phys::world().active(e->body);
  };
  EXPECT_FALSE(body_on(rt::instance_find<obj_barn>(0)));
  EXPECT_TRUE(body_on(rt::instance_find<obj_fire_wood_pile>(0)));
  hum = run(10, "");
  EXPECT_TRUE(rt::audio::instance_paused(hum));
  EXPECT_EQ(rt::instance_find<obj_wind_mill>(0)->turn, turn);

  std::string script = tap_key(14, 13);  // Enter starts play
  hum = run(20, script);
  EXPECT_EQ(global.pause, 0);
  EXPECT_TRUE(rt::audio::instance_playing(hum));
  EXPECT_FALSE(rt::audio::instance_paused(hum));
  EXPECT_GT(rt::instance_find<obj_wind_mill>(0)->turn, turn);

  // The pause menu, down to "Exit Level", Enter: off to the level select.
  script += tap_key(20, 80) + tap_key(50, 40) + tap_key(53, 40) + tap_key(64, 13);
  run(70, script);
  EXPECT_EQ(rt::room(), rm_level_select);
  EXPECT_FALSE(hum_playing());
}

}  // namespace
}  // namespace dogtest
