// Fire pipes and their flames in a running room with real Box2D: turning
// and the lagging bands' width, the jets from one or both ends, the blink
// of a pipe set to go out, parked through a pause, the culling that keeps a
// far pipe dark but counting, walls that stop flames unless the pipe lets
// them pass, the fire sound, and a flame ending the run.
#include "world/fire.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "core/player_hit_box.hpp"
#include "engine/audio_layer.hpp"
#include "engine/save_store.hpp"
#include "levels/room_data.hpp"
#include "runtime/audio/audio.hpp"
#include "runtime/random.hpp"
#include "scenario/dog_test_room.hpp"

namespace dogtest {
namespace {

constexpr double kPi = 3.14159265358979323846;

class Fire : public DogRoom {
 protected:
  void place(const std::string& lines) {
    levels::RoomData d;
    std::string error;
    ASSERT_TRUE(levels::parse_room("room rm_fire_test\n" + lines, "test", d, error)) << error;
    ASSERT_TRUE(rt::room_validate(d.record, error)) << error;
    levels::attach_placement_code(d);
    for (auto& p : d.record.placements) extra.push_back(p);
  }
  void end_room() {
    rt::game_shutdown();
    rt::phys::world().clear();
    extra.clear();
  }
  obj_fire_pipe& pipe(int n = 0) {
    obj_fire_pipe* p = rt::instance_find<obj_fire_pipe>(n);
    EXPECT_NE(p, nullptr);
    return *p;
  }
  static int flames() { return rt::instance_number<obj_fire>(); }
  // The flames made in the coming step.
  std::vector<obj_fire*> new_flames() {
    std::vector<int> before;
    rt::with<obj_fire>([&](obj_fire& f) { before.push_back(f.id); });
    step();
    std::vector<obj_fire*> made;
    rt::with<obj_fire>([&](obj_fire& f) {
      if (std::find(before.begin(), before.end(), f.id) == before.end()) made.push_back(&f);
    });
    return made;
  }
};

TEST_F(Fire, PipesTurnAtTheirRateAndTheirBandsWidenWithIt) {
  struct Case {
    double angle, turn, glow_width;
  };
  const Case cases[] = {{30, 0, 32}, {0, 1, 32}, {0, 2, 32}, {0, 3, 48},
                        {0, 5, 80},  {0, 6, 96}, {0, 13, 96}};
  for (const Case& c : cases) {
    dog_x = 100, dog_y = 700;
    place("obj_fire_pipe 512 300 angle=" + rt::format_number(c.angle) +
          " : turn=" + rt::format_number(c.turn) + "\n");
    begin();
    EXPECT_EQ(pipe().glow_width, c.glow_width) << c.turn;
    double expect = c.angle;
    for (int i = 0; i < 100; ++i) {
      step();
      expect += expect < 360 ? c.turn : c.turn - 360;
      ASSERT_NEAR(pipe().image_angle, expect, 1e-9) << c.turn << " step " << i;
    }
    EXPECT_LT(pipe().image_angle, 360 + c.turn);
    end_room();
  }
}

TEST_F(Fire, JetsLeaveOneOrBothEndsFlyEightUnitsAStepGrowAndBurnOut) {
  rt::random_set_seed(11);
  for (double one_sided : {0.0, 1.0}) {
    dog_x = 100, dog_y = 700;
    place("obj_fire_pipe 512 300 angle=90 : one_sided=" + rt::format_number(one_sided) + "\n");
    begin();
    const std::vector<obj_fire*> made = new_flames();
    ASSERT_EQ(made.size(), one_sided == 1 ? 1u : 2u);
    // Front flame 11 units up the screen (turn 90), the back one down.
    const obj_fire& front = *made[0];
    EXPECT_NEAR(front.x, 512, 1e-9);
    EXPECT_NEAR(front.y, 300 - 11, 1e-9);
    EXPECT_EQ(front.direction, 90);
    EXPECT_NEAR(front.image_yscale, 0.0666, 1e-12);
    // The quad faces along or against its flight, tilted up to 30 degrees.
    const double tilt = std::remainder(front.image_angle - 90, 360);
    EXPECT_TRUE(std::fabs(tilt) <= 30 || std::fabs(tilt) >= 150) << tilt;
    if (one_sided == 0) {
      EXPECT_NEAR(made[1]->y, 300 + 11, 1e-9);
      EXPECT_EQ(made[1]->direction, 270);
      EXPECT_NEAR(made[1]->image_yscale, 0.05, 1e-12);
    }
    const int id = front.id;
    for (int k = 1; k <= 9; ++k) {
      step();
      obj_fire* f = rt::find<obj_fire>(id);
      ASSERT_NE(f, nullptr) << k;
      EXPECT_NEAR(f->y, 300 - 11 - 8 * k, 1e-9);
      EXPECT_NEAR(f->x, 512, 1e-9);
      EXPECT_NEAR(f->image_yscale, 0.0666 + 0.010666 * k, 1e-9);
      EXPECT_NEAR(f->image_xscale, 2 * f->image_yscale, 1e-12);
      EXPECT_EQ(f->hspeed, 0);
      EXPECT_EQ(f->vspeed, 0);
    }
    step();
    EXPECT_EQ(rt::find<obj_fire>(id), nullptr);  // ten steps, then out
    // A steady jet: ten flames a side in the air.
    EXPECT_EQ(flames(), one_sided == 1 ? 10 : 20);
    end_room();
  }
}

// Level 5's pipe goes out on its first step; another starts half a phase
// later. The flame-on timer is armed from the flame-off one within the same
// timer pass and starts counting in the next: dark 90 steps, lit 90.
TEST_F(Fire, ABlinkingPipeGoesOutAndComesBackEveryNinetySteps) {
  struct Case {
    int timer;
    int first_out;  // the step its first dark phase begins
  };
  for (const Case c : {Case{1, 1}, Case{45, 45}}) {
    dog_x = 100, dog_y = 700;
    place("obj_fire_pipe 512 300 : alarm_flame_off=" + std::to_string(c.timer) + "\n");
    begin();
    for (int s = 1; s <= 400; ++s) {
      const std::vector<obj_fire*> made = new_flames();
      const int t = s - c.first_out;
      const bool out = t >= 0 && t % 180 < 90;
      ASSERT_EQ(pipe().toggled, out ? 1 : 0) << "step " << s;
      ASSERT_EQ(made.empty(), out) << "step " << s;
    }
    end_room();
  }
  // Without the timer the pipe never stops.
  place("obj_fire_pipe 512 300\n");
  begin();
  for (int s = 0; s < 400; ++s) ASSERT_FALSE(new_flames().empty());
}

TEST_F(Fire, APauseParksTheBlinkAndFreezesPipeAndFlames) {
  dog_x = 100, dog_y = 700;
  place("obj_fire_pipe 512 300 : alarm_flame_off=1 turn=3\n");
  begin();
  steps(100);  // lit again since step 91
  ASSERT_EQ(pipe().toggled, 0);
  const double angle = pipe().image_angle;
  global.pause = 1;
  // The timers count once more as the pause begins: the oldest flames burn out.
  step();
  std::vector<std::pair<int, double>> kept;
  rt::with<obj_fire>([&](obj_fire& f) { kept.push_back({f.id, f.y + 1000 * f.x}); });
  ASSERT_EQ(kept.size(), 18u);
  for (int i = 1; i < 50; ++i) {
    step();
    ASSERT_EQ(pipe().image_angle, angle);
    ASSERT_EQ(flames(), static_cast<int>(kept.size()));
  }
  for (auto& [id, where] : kept) {
    obj_fire* f = rt::find<obj_fire>(id);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->y + 1000 * f->x, where);
  }
  global.pause = 0;
  // The dark phase due at step 181 comes 50 steps later.
  for (int s = 151; s <= 240; ++s) {
    step();
    ASSERT_EQ(pipe().toggled, s >= 231 ? 1 : 0) << "step " << s;
  }
}

TEST_F(Fire, AFarPipeIsHiddenAndThrowsNothingButKeepsTurningAndCounting) {
  dog_x = 100, dog_y = 100;
  room_w = 2000;
  place("obj_fire_pipe 800 100 : alarm_flame_off=1 turn=2\n");
  begin();
  make_shadow_map();
  steps(10);
  // 700 units away: beyond 450 x radio + 100 on a wide screen.
  EXPECT_FALSE(pipe().visible);
  const double angle = pipe().image_angle;
  for (int s = 11; s <= 200; ++s) {
    step();
    ASSERT_EQ(flames(), 0) << s;
    ASSERT_EQ(pipe().toggled, s <= 90 || s >= 181 ? 1 : 0) << s;
  }
  EXPECT_NEAR(std::fmod(pipe().image_angle - angle + 720 - 2 * 190, 360), 0, 1e-9);
  // Brought near the dog it is drawn and burns again once lit.
  pipe().x = 300;
  rt::world().touch(&pipe());
  steps(100);
  EXPECT_TRUE(pipe().visible);
  EXPECT_GT(flames(), 0);
}

TEST_F(Fire, WallsStopFlamesUnlessThePipeLetsThemPass) {
  for (double may : {1.0, 0.0}) {
    rt::random_set_seed(2);
    dog_x = 100, dog_y = 700;
    // A wall 40 units to the right across the jet, and a clear left side.
    place("obj_wall 552 200 scale=1,6\nobj_fire_pipe 512 300 : may_hide_walls=" +
          rt::format_number(may) + "\n");
    begin();
    double right = 0, left = 1e9;
    for (int i = 0; i < 30; ++i) {
      step();
      rt::with<obj_fire>([&](obj_fire& f) {
        right = std::max(right, f.x);
        left = std::min(left, f.x);
      });
    }
    EXPECT_LT(512 - left, 100);  // 11 + 9 x 8 = 83 at most
    EXPECT_GT(512 - left, 80);
    if (may == 1)
      EXPECT_LT(right, 552 + 8) << "flames die as they reach the wall";
    else
      EXPECT_GT(right, 552 + 32) << "flames fly over the wall";
    end_room();
  }
}

TEST_F(Fire, ARoundRockPutsOutTheFlamesItMeets) {
  rt::random_set_seed(4);
  // Near enough for the rock to be awake; out of the jets' reach.
  dog_x = 450, dog_y = 550;
  // A rock 40 units right of the pipe, in the jet; the left jet runs free.
  place("obj_rock_round 552 300\nobj_fire_pipe 512 300\n");
  begin();
  double right = 0, left = 1e9;
  for (int i = 0; i < 30; ++i) {
    step();
    rt::with<obj_fire>([&](obj_fire& f) {
      right = std::max(right, f.x);
      left = std::min(left, f.x);
    });
  }
  EXPECT_GT(512 - left, 80);
  EXPECT_LT(right, 552 + 12);
}

TEST_F(Fire, TheFireSoundFollowsTheBlinkAndStaysSilentWhenEffectsAre) {
  rt::audio::stop_all();
  global.audio_volume = 1;
  dog_x = 100, dog_y = 700;
  place("obj_fire_pipe 512 300 : alarm_flame_off=20\n");
  begin();
  const int snd = pipe().my_sound;
  ASSERT_GE(snd, 0);
  EXPECT_EQ(rt::audio::instance_sound(snd), rt::audio::find(sound_name(snd_fire)));
  EXPECT_TRUE(rt::audio::instance_playing(snd));
  steps(20);  // out
  EXPECT_TRUE(rt::audio::instance_paused(snd));
  steps(90);  // lit again, the same sound
  EXPECT_EQ(pipe().my_sound, snd);
  EXPECT_FALSE(rt::audio::instance_paused(snd));
  // A card stops it during the dark phase; closing it leaves the pipe silent
  // until the flame-on timer starts a new one.
  steps(90);
  ASSERT_EQ(pipe().toggled, 1);
  audio_stop_sound_2(snd_fire);
  pipe().my_sound = -1;
  pipe().event_user(0);
  EXPECT_EQ(pipe().my_sound, -1);
  steps(90);
  ASSERT_EQ(pipe().toggled, 0);
  ASSERT_GE(pipe().my_sound, 0);
  EXPECT_NE(pipe().my_sound, snd);
  EXPECT_TRUE(rt::audio::instance_playing(pipe().my_sound));
  rt::audio::stop_all();
  end_room();

  global.audio_volume = 0;
  place("obj_fire_pipe 512 300 : alarm_flame_off=1\n");
  begin();
  steps(100);
  EXPECT_EQ(pipe().my_sound, -1);
  EXPECT_FALSE(rt::audio::is_playing(rt::audio::find(sound_name(snd_fire))));
}

// With the game's controller in the room, so the run really ends.
class FireKills : public Fire {
 protected:
  void SetUp() override {
    Fire::SetUp();
    scr_open_savefile("Pobbel_the_Mottlepuff_Temp");
    ini_write_real2("Misc", "lang", lang_english);
    scr_close_savefile(1);
  }
  bool killed(const std::string& lines, bool invincible = false) {
    rt::Placement ctrl;
    ctrl.type = "obj_controller";
    extra.push_back(ctrl);
    place(lines);
    rt::RoomRecord& r = rt::rooms()[0];
    (void)r;
    begin();
    global.pause = 0;
    global.cheat_invincible = invincible ? 1 : 0;
    global.show_intro = 0;
    global.audio_volume = 0;
    bool over = false;
    for (int i = 0; i < 20 && !over; ++i) {
      step();
      over = global.pause == 1 && controller() && controller()->pause_type == pause_game_over;
    }
    end_room();
    return over;
  }
};

TEST_F(FireKills, AFlameEndsTheRunEvenOverAWallThatDoesNotStopIt) {
  dog_x = 300, dog_y = 300;
  // The jet reaches about 100 units: 60 off it burns, 160 off it does not.
  EXPECT_TRUE(killed("obj_fire_pipe 240 300\n"));
  EXPECT_FALSE(killed("obj_fire_pipe 140 300\n"));
  EXPECT_FALSE(killed("obj_fire_pipe 240 300\n", true));
  // A low wall between: it stops the jet unless the pipe lets flames pass.
  EXPECT_FALSE(killed("obj_wall 262 200 scale=0.5,6\nobj_fire_pipe 240 300\n"));
  EXPECT_TRUE(killed("obj_wall 262 200 scale=0.5,6\nobj_fire_pipe 240 300 : may_hide_walls=0\n"));
}

}  // namespace
}  // namespace dogtest
