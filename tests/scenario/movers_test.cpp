// Spike balls, cars and sharks in a running room: the ball's roll and its
// reversal at walls and wall-family obstacles (and at other balls in the
// one room that asks for it), the car round its loop with its bob and track
// decal, the shark on its slow loop, all held by a pause, and the dog
// killed on touch through the game's own controller.
#include "world/movers.hpp"

#include <cmath>
#include <string>

#include "core/player_hit_box.hpp"
#include "engine/save_store.hpp"
#include "levels/room_data.hpp"
#include "runtime/path_files.hpp"
#include "runtime/paths.hpp"
#include "scenario/dog_test_room.hpp"
#include "world/floors.hpp"

namespace dogtest {
namespace {

class Movers : public DogRoom {
 protected:
  void SetUp() override {
    DogRoom::SetUp();
    std::string errors;
    ASSERT_TRUE(rt::paths_install(std::string(POBBEL_SOURCE_ROOT) + "/data/paths", errors))
        << errors;
    // Away from what the cases place, but near enough that the culling
    // around the dog keeps cars and sharks going.
    dog_x = 400;
    dog_y = 300;
  }
  void place(const std::string& lines) {
    levels::RoomData d;
    std::string error;
    ASSERT_TRUE(levels::parse_room("room rm_movers_test\n" + lines, "test", d, error)) << error;
    ASSERT_TRUE(rt::room_validate(d.record, error)) << error;
    levels::attach_placement_code(d);
    for (auto& p : d.record.placements) extra.push_back(p);
  }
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
};

// ---- spike balls ----

struct BounceCase {
  const char* obstacle;  // a placement line
  double hspeed, vspeed;
  int first_overlap_step;  // the step in which it first overlaps
  double x_at, y_at;       // where it stands after that step
};

TEST_F(Movers, ASpikeBallReversesInTheStepItFirstOverlapsAWallOrObstacle) {
  const BounceCase cases[] = {
      // A wall box from x 200: the ball's right edge (x + 16) passes it at x 186.
      {"obj_wall 200 184", 2, 0, 43, 186, 200},
      {"obj_wall 0 184", -3, 0, 18, 46, 200},
      // Diagonal into a wall below: bottom edge (y + 16) passes 300 at y 286.
      {"obj_wall 160 300 scale=2,1", 2, 2, 43, 186, 286},
      // A wall-family obstacle: the wood pile's left side is at x - 17.
      {"obj_wood_pile 217 200", 2, 0, 43, 186, 200},
  };
  for (const BounceCase& k : cases) {
    place(std::string(k.obstacle) + "\nobj_spike_ball 100 200 : hspeed=" +
          rt::format_number(k.hspeed) + " vspeed=" + rt::format_number(k.vspeed));
    begin();
    obj_spike_ball& b = nth<obj_spike_ball>();
    // The loop's own motion never moves it: the velocity is the ball's own.
    EXPECT_EQ(b.hspeed, 0);
    EXPECT_EQ(b.vspeed, 0);
    steps(k.first_overlap_step - 1);
    EXPECT_EQ(b.x_speed, k.hspeed) << k.obstacle;
    step();
    EXPECT_DOUBLE_EQ(b.x, k.x_at) << k.obstacle;
    EXPECT_DOUBLE_EQ(b.y, k.y_at) << k.obstacle;
    EXPECT_EQ(b.x_speed, -k.hspeed) << k.obstacle;
    EXPECT_EQ(b.y_speed, -k.vspeed) << k.obstacle;
    // And it runs back out.
    step();
    EXPECT_DOUBLE_EQ(b.x, k.x_at - k.hspeed) << k.obstacle;
    EXPECT_EQ(b.x_speed, -k.hspeed) << k.obstacle;
    end_room();
  }
}

TEST_F(Movers, TheBallRollsByItsSpeedAndHoldsStillInAPause) {
  place("obj_spike_ball 100 200 : hspeed=2 vspeed=-3");
  begin();
  obj_spike_ball& b = nth<obj_spike_ball>();
  EXPECT_GE(b.zangle, 0);
  EXPECT_LT(b.zangle, 360);
  const double zangle = b.zangle;
  steps(5);
  EXPECT_DOUBLE_EQ(b.x, 110);
  EXPECT_DOUBLE_EQ(b.y, 185);
  const double turn = 360 / (16 * M_PI);
  EXPECT_NEAR(b.yangle, -5 * 2 * turn, 1e-9);
  EXPECT_NEAR(b.xangle, 5 * -3 * turn, 1e-9);
  global.pause = 1;
  steps(10);
  EXPECT_DOUBLE_EQ(b.x, 110);
  EXPECT_DOUBLE_EQ(b.y, 185);
  EXPECT_NEAR(b.yangle, -5 * 2 * turn, 1e-9);
  global.pause = 0;
  step();
  EXPECT_DOUBLE_EQ(b.x, 112);
  EXPECT_EQ(b.zangle, zangle);
}

TEST_F(Movers, AStillBallStaysAndABallPlacedInAWallTrembles) {
  place(
      "obj_spike_ball 100 200\n"
      "obj_wall 300 184\n"
      "obj_spike_ball 300 200 : hspeed=2");
  begin();
  obj_spike_ball& still = nth<obj_spike_ball>(0);
  obj_spike_ball& stuck = nth<obj_spike_ball>(1);
  EXPECT_FALSE(still.moving());
  EXPECT_EQ(still.my_sound, -1);  // no rolling sound
  for (int i = 1; i <= 6; ++i) {
    step();
    EXPECT_DOUBLE_EQ(still.x, 100);
    // 302, 300, 302, ...: reversed every step.
    EXPECT_DOUBLE_EQ(stuck.x, i % 2 ? 302 : 300) << i;
  }
}

TEST_F(Movers, BallsMeetingReverseOnlyInTheRoomThatAsksForIt) {
  for (const char* room : {"rm_level_15", "rm_level_14"}) {
    rt::rooms()[0].name = room;
    place(
        "obj_spike_ball 100 300 : hspeed=2\n"
        "obj_spike_ball 200 300 : hspeed=-2");
    begin();
    obj_spike_ball& a = nth<obj_spike_ball>(0);
    obj_spike_ball& b = nth<obj_spike_ball>(1);
    steps(17);  // 134 and 166: touching is not overlapping
    EXPECT_EQ(a.x_speed, 2) << room;
    step();
    const bool meet = std::string(room) == "rm_level_15";
    EXPECT_EQ(a.x_speed, meet ? -2 : 2) << room;
    EXPECT_EQ(b.x_speed, meet ? 2 : -2) << room;
    end_room();
  }
}

TEST_F(Movers, LevelOneBallRollsItsLaneAcrossTheLawn) {
  // The level's own ball, (2, 2) from the lawn's west hedge to its south hedge.
  levels::RoomData d;
  std::string error;
  ASSERT_TRUE(levels::load_room_file(std::string(POBBEL_SOURCE_ROOT) + "/data/rooms/rm_level_1.txt",
                                     d, error))
      << error;
  levels::attach_placement_code(d);
  for (auto& p : d.record.placements)
    if (p.type == "obj_spike_ball" || p.type == "obj_wall" || p.type == "obj_wall_hole")
      extra.push_back(p);
  room_w = 1280, room_h = 1024;
  begin();
  obj_spike_ball& b = nth<obj_spike_ball>();
  ASSERT_EQ(b.x_speed, 2);
  ASSERT_EQ(b.y_speed, 2);
  const double lane = b.x - b.y;
  double min_x = 1e9, max_y = -1e9;
  int reversals = 0;
  for (int i = 0; i < 600; ++i) {
    const double before = b.x_speed;
    step();
    if (b.x_speed != before) {
      ++reversals;
      // Both components turn together: the ball keeps to its diagonal.
      EXPECT_EQ(b.y_speed, b.x_speed);
    }
    EXPECT_EQ(b.x - b.y, lane);
    min_x = std::min(min_x, b.x), max_y = std::max(max_y, b.y);
  }
  EXPECT_GE(reversals, 4);
  // It turns at the west hedge (x 352) and at the south hedge (y 608), never in them.
  EXPECT_GE(min_x, 352 + 16 - 2);
  EXPECT_LE(min_x, 352 + 16 + 2);
  EXPECT_GE(max_y, 608 - 16 - 2);
  EXPECT_LE(max_y, 608 - 16 + 2);
}

// ---- cars ----

TEST_F(Movers, TheCarDrivesItsLoopBobsAndHoldsInAPause) {
  place("obj_car 300 200");
  begin();
  obj_car& car = nth<obj_car>();
  EXPECT_EQ(car.path_index, rt::path_find("pth_car_sqaure"));
  EXPECT_EQ(car.image_angle, 180);  // placed unturned
  EXPECT_EQ(car.direction, 180);
  const double expected_z[] = {2, 4, 6, 4, 2, 0, -2, 0, 2, 4, 6, 4, 2, 0, -2, 0};
  double px = car.x, py = car.y;
  for (double z : expected_z) {
    // The turn follows the heading the step sees, before this step's move.
    const double heading = car.direction;
    step();
    EXPECT_EQ(car.z, z);
    EXPECT_EQ(car.path_speed, car_path_speed);
    EXPECT_EQ(car.image_angle, heading);
    EXPECT_NEAR(std::hypot(car.x - px, car.y - py), car_path_speed, 0.5);
    px = car.x, py = car.y;
  }
  double lo = 1e9, hi = -1e9;
  for (int i = 0; i < 200; ++i) {
    step();
    lo = std::min(lo, car.z), hi = std::max(hi, car.z);
  }
  EXPECT_EQ(lo, -2);
  EXPECT_EQ(hi, 6);
  // Round and round: the loop is about 800 long at 6 a step.
  const double len = rt::path_get_length(car.path_index);
  const double pos = car.path_position;
  global.pause = 1;
  const double x = car.x, y = car.y, z = car.z;
  steps(20);
  EXPECT_EQ(car.x, x);
  EXPECT_EQ(car.y, y);
  EXPECT_EQ(car.z, z);
  EXPECT_EQ(car.path_position, pos);
  global.pause = 0;
  step();
  EXPECT_NEAR(car.path_position, std::fmod(pos + 6 / len, 1.0), 1e-9);
}

TEST_F(Movers, TheCarsTrackDecalFollowsItsPathScale) {
  struct Case {
    double scale, dy, decal;
  };
  const Case cases[] = {{1, -36, 7.75}, {0.6, -28.8, 4.96}};
  for (const Case& k : cases) {
    place("obj_car 300 200 : path_scale=" + rt::format_number(k.scale));
    begin();
    const obj_car_tracks& t = nth<obj_car_tracks>();
    EXPECT_NEAR(t.x, 268, 1e-9) << k.scale;
    EXPECT_NEAR(t.y, 200 + k.dy, 1e-9) << k.scale;
    EXPECT_NEAR(t.image_xscale, k.decal, 1e-9) << k.scale;
    EXPECT_NEAR(t.image_yscale, k.decal, 1e-9) << k.scale;
    EXPECT_GE(t.my_model, 0) << k.scale;
    // The loop shrinks with the path scale.
    obj_car& car = nth<obj_car>();
    double far = 0;
    for (int i = 0; i < 200; ++i) {
      step();
      far = std::max(far, std::hypot(car.x - 300, car.y - 200));
    }
    double reach = 0;
    for (int n = 0; n < rt::path_get_number(car.path_index); ++n)
      reach = std::max(reach, std::hypot(rt::path_get_point_x(car.path_index, n),
                                         rt::path_get_point_y(car.path_index, n)));
    EXPECT_NEAR(far, reach * k.scale, 3) << k.scale;
    end_room();
  }
}

// ---- sharks ----

TEST_F(Movers, TheSharkSwimsSlowlyRoundAndHoldsInAPause) {
  place("obj_beach 0 0\nobj_shark 300 300 scale=2");
  begin();
  obj_shark& s = nth<obj_shark>();
  EXPECT_EQ(s.path_index, rt::path_find("pth_shark"));
  double px = s.x, py = s.y;
  for (int i = 0; i < 30; ++i) {
    const double heading = s.direction;
    step();
    EXPECT_NEAR(std::hypot(s.x - px, s.y - py), shark_path_speed, 0.05);
    EXPECT_EQ(s.image_angle, heading);
    px = s.x, py = s.y;
  }
  // A speed set from outside is back to its own on the next step.
  s.path_speed = 5;
  step();
  EXPECT_EQ(s.path_speed, shark_path_speed);
  global.pause = 1;
  const double x = s.x, y = s.y;
  steps(20);
  EXPECT_EQ(s.x, x);
  EXPECT_EQ(s.y, y);
  global.pause = 0;
  step();
  EXPECT_NEAR(std::hypot(s.x - x, s.y - y), shark_path_speed, 0.05);
}

// ---- the dog killed on touch ----

class MoverKills : public DogRoom {
 protected:
  void SetUp() override {
    DogRoom::SetUp();
    std::string errors;
    ASSERT_TRUE(rt::paths_install(std::string(POBBEL_SOURCE_ROOT) + "/data/paths", errors));
    choose_english();
  }
  bool killed_by(const char* type, double dx, double hspeed, bool invincible = false) {
    rt::Placement h;
    h.type = type;
    h.x = 300 + dx;
    h.y = 300;
    return game_over_by(h, invincible, [&] {
      if (auto* b = rt::instance_find<obj_spike_ball>(0)) b->x_speed = hspeed;
    });
  }
};

TEST_F(MoverKills, EachMoverEndsTheRunOnTouch) {
  struct Case {
    const char* type;
    double dx, hspeed;
    bool kills;
  };
  const Case cases[] = {
      {"obj_spike_ball", 10, 0, true},    // a still ball kills too
      {"obj_spike_ball", 60, 0, false},   // out of reach
      {"obj_spike_ball", 60, -20, true},  // rolls into the dog
      {"obj_car", 0, 0, true},           {"obj_shark", 0, 0, true},
  };
  for (const Case& k : cases)
    EXPECT_EQ(killed_by(k.type, k.dx, k.hspeed), k.kills) << k.type << " " << k.dx;
  EXPECT_FALSE(killed_by("obj_spike_ball", 10, 0, true));
}

}  // namespace
}  // namespace dogtest
