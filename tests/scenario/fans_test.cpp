// Fans and their wind in a running room with real Box2D: puffs fly, fade and
// die; walls and wind blockers stop them only once they are clear of their
// fan and only when the fan says so; the dog is blown downwind; a pause
// freezes the whole draught; the running sound starts only when asked.
#include "world/fans.hpp"

#include <cmath>
#include <map>
#include <string>

#include "engine/audio_layer.hpp"
#include "levels/room_data.hpp"
#include "runtime/audio/audio.hpp"
#include "runtime/random.hpp"
#include "scenario/dog_test_room.hpp"

namespace dogtest {
namespace {

class Fans : public DogRoom {
 protected:
  void place(const std::string& lines) {
    levels::RoomData d;
    std::string error;
    ASSERT_TRUE(levels::parse_room("room rm_fans_test\n" + lines, "test", d, error)) << error;
    ASSERT_TRUE(rt::room_validate(d.record, error)) << error;
    levels::attach_placement_code(d);
    for (auto& p : d.record.placements) extra.push_back(p);
  }
  void end_room() {
    rt::game_shutdown();
    rt::phys::world().clear();
    extra.clear();
  }
  obj_fan& fan() {
    obj_fan* f = rt::instance_find<obj_fan>(0);
    EXPECT_NE(f, nullptr);
    return *f;
  }
  // The puffs by id, as they stand.
  static std::map<int, obj_wind*> puffs() {
    std::map<int, obj_wind*> m;
    rt::with<obj_wind>([&](obj_wind& w) { m[w.id] = &w; });
    return m;
  }
  // Steps until the puff is gone; how many steps it lived on, and its last x.
  int steps_until_gone(int id, double& last_x, int limit = 200) {
    for (int i = 1; i <= limit; ++i) {
      if (obj_wind* w = rt::find<obj_wind>(id)) last_x = w->x;
      step();
      if (!rt::find<obj_wind>(id)) return i;
    }
    return -1;
  }
};

TEST_F(Fans, PuffsLeaveEverySecondStepAndFlyFadeAndDie) {
  rt::random_set_seed(3);
  dog_x = 100, dog_y = 700;  // out of the draught
  place("obj_fan 950 200\n");
  begin();
  EXPECT_EQ(rt::instance_number<obj_wind>(), 0);
  step();
  auto first = puffs();
  ASSERT_EQ(first.size(), 1u);
  obj_wind& w = *first.begin()->second;
  const int id = w.id;
  // Released round the fan, toward its back (-x at turn 0).
  EXPECT_LE(std::fabs(w.x - 950), 16);
  EXPECT_LE(std::fabs(w.y - 200), 16);
  EXPECT_EQ(w.direction, 180);
  EXPECT_EQ(w.check_collide, 1);
  EXPECT_EQ(w.image_xscale, 3);
  EXPECT_EQ(w.image_yscale, 0.5);
  const double x0 = w.x, y0 = w.y;
  step();
  EXPECT_EQ(rt::instance_number<obj_wind>(), 1);
  step();
  EXPECT_EQ(rt::instance_number<obj_wind>(), 2);
  obj_wind* p = rt::find<obj_wind>(id);
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(p->x, x0 - 20, 1e-9);
  EXPECT_NEAR(p->y, y0, 1e-9);
  EXPECT_EQ(p->hspeed, 0);            // the loop's own motion stays out of it
  EXPECT_NEAR(p->alpha, 0.15, 1e-9);  // made before its first step, so stepped three times
  steps(20);
  // Full after about ten steps, and held there (sums of 0.05 fall a hair
  // short of 0.5, so one more step of it lands at 0.55).
  const double full = p->alpha;
  EXPECT_GE(full, 0.5 - 1e-9);
  EXPECT_LE(full, 0.55 + 1e-9);
  steps(10);
  EXPECT_EQ(p->alpha, full);
  // It lives about 90 steps in all and flies about 900 units.
  double last_x = 0;
  const int more = steps_until_gone(id, last_x);
  const int life = 33 + more;
  EXPECT_GE(life, 88);
  EXPECT_LE(life, 92);
  EXPECT_NEAR(x0 - last_x, 10.0 * (life - 1), 10.5);
  // A steady stream: one puff per two steps, each about 90 steps long.
  EXPECT_NEAR(rt::instance_number<obj_wind>(), 45, 2);
  // The blades turn 9 degrees a step and stay below a full turn.
  EXPECT_GE(fan().rotate, 0);
  EXPECT_LT(fan().rotate, 360);
  EXPECT_EQ(std::fmod(fan().rotate, 9), 0);
}

TEST_F(Fans, WallsAndBlockersStopPuffsOnceClearOfTheFanUnlessItLetsThemPass) {
  struct Case {
    const char* barrier;  // a room line across the draught, left of the fan at x 900
    double check_collide;
    bool stopped;
  };
  const Case cases[] = {
      // 100 units off: reached in its first 30 steps, so every puff passes.
      {"obj_wall 768 100 scale=1,10", 1, false},
      {"obj_wind_block 768 100 scale=1,10", 1, false},
      // 500 units off: reached after 30 steps.
      {"obj_wall 368 100 scale=1,10", 1, true},
      {"obj_wind_block 368 100 scale=1,10", 1, true},
      {"obj_invisible_wall 368 100 scale=1,10", 1, true},
      {"obj_wall 368 100 scale=1,10", 0, false},
      {"obj_wind_block 368 100 scale=1,10", 0, false},
  };
  for (const Case& c : cases) {
    dog_x = 100, dog_y = 700;
    place(std::string(c.barrier) +
          "\nobj_fan 900 260 : check_collide=" + rt::format_number(c.check_collide) + "\n");
    begin();
    steps(120);
    // Where the stream ends, past the barrier or not.
    double leftmost = 1e9;
    rt::with<obj_wind>([&](obj_wind& w) { leftmost = std::min(leftmost, w.x); });
    if (c.stopped)
      EXPECT_GT(leftmost, 368 - 10) << c.barrier << " " << c.check_collide;
    else
      EXPECT_LT(leftmost, 300) << c.barrier << " " << c.check_collide;
    end_room();
  }
}

TEST_F(Fans, TheDogIsBlownDownwindAndHeldAtSpeedByASidewaysDraught) {
  struct Case {
    double angle;
    bool sideways;  // the puffs move along x
  };
  for (const Case c : {Case{0, true}, Case{180, true}, Case{90, false}}) {
    rt::random_set_seed(5);
    // The dog stands 150 units downwind of the fan, in the middle of the stream.
    const double fx = 512, fy = 384;
    const double dir = (c.angle + 180) * 3.14159265358979323846 / 180;
    dog_x = fx + 150 * std::cos(dir);
    dog_y = fy - 150 * std::sin(dir);
    place("obj_fan 512 384 angle=" + rt::format_number(c.angle) + "\n");
    begin();
    const double x0 = dog().phy_x(), y0 = dog().phy_y();
    bool held = false;
    for (int i = 0; i < 40; ++i) {
      step();
      if (c.sideways && std::fabs(dog().phy_vx()) >= 1.9 - 1e-6) held = true;
    }
    const double dx = dog().phy_x() - x0, dy = dog().phy_y() - y0;
    const double along = dx * std::cos(dir) - dy * std::sin(dir);
    EXPECT_GT(along, c.sideways ? 40 : 1) << c.angle;
    if (c.sideways) {
      EXPECT_TRUE(held) << c.angle;
      EXPECT_LT(std::fabs(dy), 2) << c.angle;
    } else {
      // Pushed by force only: the x speed is never held, the dog keeps its x.
      EXPECT_LT(std::fabs(dx), 0.5) << c.angle;
      EXPECT_LT(along, 40) << c.angle;
    }
    end_room();
  }
}

TEST_F(Fans, APauseFreezesBladesAndPuffsAndReleasesNone) {
  rt::random_set_seed(9);
  dog_x = 100, dog_y = 700;
  place("obj_fan 900 200\n");
  begin();
  steps(15);
  const auto before = puffs();
  ASSERT_FALSE(before.empty());
  const int oldest = before.begin()->first;
  struct Kept {
    double x, y, alpha;
  };
  std::map<int, Kept> kept;
  for (auto& [id, w] : before) kept[id] = {w->x, w->y, w->alpha};
  const double rotate = fan().rotate;
  global.pause = 1;
  steps(40);
  const auto during = puffs();
  EXPECT_EQ(during.size(), before.size());
  for (auto& [id, w] : during) {
    ASSERT_TRUE(kept.count(id));
    EXPECT_EQ(w->x, kept[id].x);
    EXPECT_EQ(w->y, kept[id].y);
    EXPECT_EQ(w->alpha, kept[id].alpha);
  }
  EXPECT_EQ(fan().rotate, rotate);
  global.pause = 0;
  // The oldest puff, 15 steps old at the pause, still has its 75 or so to go.
  double last_x = 0;
  const int rest = steps_until_gone(oldest, last_x);
  EXPECT_GE(rest, 72);
  EXPECT_LE(rest, 78);
  EXPECT_NE(fan().rotate, rotate);
}

TEST_F(Fans, TheRunningSoundStartsOnlyWhenAskedAndOnlyOnce) {
  rt::audio::stop_all();
  global.audio_volume = 1;
  dog_x = 100, dog_y = 700;
  place("obj_fan 900 200\n");
  begin();
  steps(10);
  // Nothing but a closing card asks, so a room without cards stays silent.
  EXPECT_EQ(fan().my_sound, -1);
  EXPECT_FALSE(rt::audio::is_playing(rt::audio::find(sound_name(snd_fan))));
  fan().event_user(0);
  const int hum = fan().my_sound;
  ASSERT_GE(hum, 0);
  EXPECT_TRUE(rt::audio::instance_playing(hum));
  EXPECT_EQ(rt::audio::instance_sound(hum), rt::audio::find(sound_name(snd_fan)));
  fan().event_user(0);
  EXPECT_EQ(fan().my_sound, hum);
  rt::audio::stop_all();
  end_room();

  global.audio_volume = 0;
  place("obj_fan 900 200\n");
  begin();
  fan().event_user(0);
  EXPECT_EQ(fan().my_sound, -1);
}

TEST_F(Fans, AFanBlocksTheDogUnlessTheGhostCheatWasOnAtItsCreation) {
  for (double ghost : {0.0, 1.0}) {
    dog_x = 400, dog_y = 384;
    // Blowing toward +x, so the draught does not hold the dog back.
    place("obj_fan 500 384 angle=180\n");
    global.cheat_ghost = ghost;
    begin();
    for (int i = 0; i < 60; ++i) {
      dog().set_phy_velocity(4, 0);
      step();
    }
    if (ghost == 1)
      EXPECT_GT(dog().phy_x(), 520);
    else
      EXPECT_LT(dog().phy_x(), 494);  // the guard's face, less the dog's girth
    end_room();
  }
  global.cheat_ghost = 0;
}

}  // namespace
}  // namespace dogtest
