// Culling around the dog in a running room: the screen-shaped box, the
// types kept active anywhere, their distance rules, wall drawing, floors
// by their rectangles, the pass's cadence and the missing shadow map.
#include "scenario/dog_test_room.hpp"

namespace dogtest {
namespace {

struct obj_thing_dogtest : rt::Entity {};
struct obj_keeper_dogtest : obj_par_contr {};
struct obj_wallpiece_dogtest : obj_par_wall {};
struct obj_pipe_dogtest : rt::Entity {};
struct obj_road_dogtest : rt::Entity {};
struct obj_floor_dogtest : rt::Entity {};
const bool registered = [] {
  rt::register_type<obj_thing_dogtest, rt::Entity>("obj_thing_dogtest",
                                                   {.mask = rt::Mask::sized(2, 2, 1, 1)});
  rt::register_type<obj_keeper_dogtest, obj_par_contr>("obj_keeper_dogtest");
  rt::register_type<obj_wallpiece_dogtest, obj_par_wall>(
      "obj_wallpiece_dogtest",
      {.mask = rt::Mask::sized(32, 32),
       .fields = {rt::field("extended_range", &obj_wallpiece_dogtest::extended_range)}});
  rt::register_type<obj_pipe_dogtest, rt::Entity>("obj_pipe_dogtest",
                                                  {.mask = rt::Mask::sized(2, 2, 1, 1)});
  rt::register_type<obj_road_dogtest, rt::Entity>("obj_road_dogtest",
                                                  {.mask = rt::Mask::sized(2, 2, 1, 1)});
  // A floor piece: its image runs right and down from its origin.
  rt::register_type<obj_floor_dogtest, rt::Entity>("obj_floor_dogtest",
                                                   {.mask = rt::Mask::sized(32, 32)});
  return true;
}();

class Culling : public DogRoom {
 protected:
  void SetUp() override {
    DogRoom::SetUp();
    room_w = 4000;
    room_h = 4000;
    dog_x = 2000;
    dog_y = 2000;
    dog_type_alias("obj_fire_pipe", &rt::type_of<obj_pipe_dogtest>());
    dog_type_alias("obj_brick_road", &rt::type_of<obj_road_dogtest>());
    dog_type_alias("obj_tile", &rt::type_of<obj_floor_dogtest>());
  }
  rt::Entity* put(const char* type, double dx, double dy, double xs = 1, double ys = 1) {
    return rt::instance_create(dog_x + dx, dog_y + dy, *rt::type_by_name(type));
  }
  void cull() { scr_player_culling(dog()); }
};

struct BoxCase {
  double ratio, dx, dy;
  bool active;
};

TEST_F(Culling, TheBoxFollowsTheScreensShape) {
  const BoxCase cases[] = {
      {1, 449, 0, true},     {1, 452, 0, false},  {1, 0, -449, true},   {1, -300, 452, false},
      {2, 449, 0, true},     {2, 0, 224, true},   {2, 0, -227, false},  {0.5, 224, 0, true},
      {0.5, -227, 0, false}, {0.5, 0, 449, true}, {0.5, 0, 452, false},
  };
  make_shadow_map();
  begin();
  for (const BoxCase& bc : cases) {
    global.ratio = bc.ratio;
    rt::Entity* e = put("obj_thing_dogtest", bc.dx, bc.dy);
    int id = e->id;
    cull();
    EXPECT_EQ(rt::world().find(id) != nullptr, bc.active)
        << bc.ratio << " " << bc.dx << " " << bc.dy;
    rt::world().activate_all();
    rt::instance_destroy(id);
  }
  EXPECT_DOUBLE_EQ(dog().radioL, 0.5);
  EXPECT_DOUBLE_EQ(dog().radioP, 1);
}

TEST_F(Culling, KeptTypesStayActiveAndRulesShowOrCull) {
  make_shadow_map();
  begin();
  global.ratio = 1;
  int keeper = put("obj_keeper_dogtest", 3000, 3000)->id;
  auto* wall = static_cast<obj_par_wall*>(put("obj_wallpiece_dogtest", 549, 0));
  wall->extended_range = 100;
  auto* far_wall = static_cast<obj_par_wall*>(put("obj_wallpiece_dogtest", 552, 0));
  far_wall->extended_range = 100;
  int pipe_near = put("obj_pipe_dogtest", 549, 0)->id;
  int pipe_far = put("obj_pipe_dogtest", -551, 0)->id;
  rt::Entity* road_near = put("obj_road_dogtest", 0, 749);
  road_near->image_xscale = 2;
  rt::Entity* road_far = put("obj_road_dogtest", 0, -752);
  road_far->image_xscale = 2;
  int road_near_id = road_near->id, road_far_id = road_far->id;
  cull();
  EXPECT_NE(rt::world().find(keeper), nullptr);
  EXPECT_NE(rt::world().find(dog().id), nullptr);
  // Walls keep their physics wherever they are; they draw within 550.
  EXPECT_TRUE(wall->active());
  EXPECT_TRUE(far_wall->active());
  EXPECT_TRUE(wall->visible);
  EXPECT_FALSE(far_wall->visible);
  // A fire pipe keeps running, drawn within 450 + 100.
  ASSERT_NE(rt::world().find(pipe_near), nullptr);
  ASSERT_NE(rt::world().find(pipe_far), nullptr);
  EXPECT_TRUE(rt::world().find(pipe_near)->visible);
  EXPECT_FALSE(rt::world().find(pipe_far)->visible);
  // A brick road of x scale 2 stays active within 450 + 300.
  EXPECT_NE(rt::world().find(road_near_id), nullptr);
  EXPECT_EQ(rt::world().find(road_far_id), nullptr);
  // On a wide screen the pipe's y reach is 450 / 2 + 100.
  global.ratio = 2;
  rt::world().activate_all();
  rt::Entity* p = rt::world().find(pipe_near);
  p->y = dog_y + 324;
  p->x = dog_x;
  rt::world().touch(p);
  cull();
  EXPECT_TRUE(rt::world().find(pipe_near)->visible);
  p->y = dog_y + 326;
  rt::world().touch(p);
  cull();
  EXPECT_FALSE(rt::world().find(pipe_near)->visible);
}

TEST_F(Culling, FloorsStayWhileTheirRectangleComesNearTheDog) {
  make_shadow_map();
  begin();
  global.ratio = 1;
  // A huge floor spanning the dog, and floors whose nearest edge lies 449
  // and 451 units away.
  rt::Entity* big = put("obj_floor_dogtest", -1500, -1500);
  big->image_xscale = big->image_yscale = 100;
  rt::world().touch(big);
  int big_id = big->id;
  int near_id = put("obj_floor_dogtest", 449, 0)->id;
  int left_far = put("obj_floor_dogtest", -451 - 32, 0)->id;
  int left_near = put("obj_floor_dogtest", -449 - 32, 0)->id;
  cull();
  EXPECT_NE(rt::world().find(big_id), nullptr);
  EXPECT_NE(rt::world().find(near_id), nullptr);
  EXPECT_NE(rt::world().find(left_near), nullptr);
  EXPECT_EQ(rt::world().find(left_far), nullptr);
}

TEST_F(Culling, RunsEveryThirdStepAndWakesEverythingWithoutTheShadowMap) {
  global.ratio = 1;
  rt::Placement far;
  far.type = "obj_thing_dogtest";
  far.x = dog_x + 1000;
  far.y = dog_y;
  extra = {far};
  begin();
  int far_id = rt::instance_find<obj_thing_dogtest>(0)->id;
  // The first step finds no map: everything stays awake and the shadow
  // entity paints the map in that step's draw-begin.
  EXPECT_FALSE(shadow_map_exists());
  step();
  EXPECT_NE(rt::world().find(far_id), nullptr);
  EXPECT_TRUE(shadow_map_exists());
  EXPECT_EQ(dog().alarm[alarm_culling], 1);
  // The second step culls and re-arms for three steps.
  step();
  EXPECT_EQ(rt::world().find(far_id), nullptr);
  EXPECT_EQ(dog().alarm[alarm_culling], 3);
  // Between passes nothing changes, also when the dog runs up to it.
  dog().set_phy_position(dog_x + 900, dog_y);
  step();
  step();
  EXPECT_EQ(rt::world().find(far_id), nullptr);
  step();
  EXPECT_NE(rt::world().find(far_id), nullptr);
  // The map goes: the next step wakes everything and has it painted again.
  dog().set_phy_position(dog_x - 900, dog_y);
  rt::render::target_free(global.shadows);
  step();
  EXPECT_NE(rt::world().find(far_id), nullptr);
  EXPECT_TRUE(shadow_map_exists());
  step();
  EXPECT_EQ(rt::world().find(far_id), nullptr);
}

}  // namespace
}  // namespace dogtest
