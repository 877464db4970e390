// The level select against real save files in a temporary folder: the
// portals' readouts, the chain of coin-cost sections, a purchase and the
// entrances by the last world met.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "core/start_tables.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "frontend/front_rooms.hpp"
#include "frontend/level_select_data.hpp"
#include "frontend/menu_frame.hpp"
#include "frontend/menu_objects.hpp"
#include "frontend/player_actions.hpp"
#include "runtime/files/files.hpp"
#include "runtime/loop.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/room.hpp"
#include "runtime/services.hpp"
#include "runtime/world.hpp"
#include "support/temp_dir.hpp"
#include "world/gate.hpp"
#include "world/walls.hpp"
#include "world/world_flags.hpp"

namespace fs = std::filesystem;

namespace {

// Tests write profile 1's progress with put and then call enter, because the expected portals,
// buttons and gates follow from what the save file holds when the room is built. After that they
// either touch one spot with step_dog_at or let the physics run through run_dog_to and game_step.
// Table-driven tests call TearDown and SetUp themselves before each case, which leaves one SetUp
// open for the framework's own final TearDown.
class LevelSelect : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::make_temp_dir("pobbel-levelselect");
    ASSERT_FALSE(dir_.empty());
    rt::files::set_save_dir(dir_);
    // Whatever an earlier test left running ends before the globals are replaced and the rooms
    // registered again.
    rt::game_shutdown();
    global = Global{};
    // This must name the same profile as save_profile_file_name(1) in put and stored, or the room
    // would read a different file from the one the tests write.
    global.user = 1;
    global.audio_volume = 0;
    rt::rooms_reset();
    scr_build_front_rooms();
    // Bodies for the scenery and the physics step, so the dog runs for real.
    rt::install_services();
  }
  void TearDown() override {
    // A test that stopped between opening and closing a save would leave the document open for the
    // next one, so it is closed first, with the same 0 that the read-only helper stored passes.
    if (save_document_open()) scr_close_savefile(0);
    rt::game_shutdown();
    rt::rooms_reset();
    global = Global{};
    rt::files::set_save_dir({});
    fs::remove_all(dir_);
  }
  // Each call opens, writes one value and closes again, so several calls build up one file and no
  // document is open when enter starts the game.
  void put(const std::string& section, const std::string& key, double v) {
    scr_open_savefile(save_profile_file_name(1));
    ini_write_real2(section, key, v);
    scr_close_savefile(1);
  }
  // The default is a number no test stores, so a result of -12345 means the key is absent, which a
  // default of 0 could not tell apart from a stored zero.
  double stored(const std::string& section, const std::string& key, double def = -12345) {
    scr_open_savefile(save_profile_file_name(1));
    double v = ini_read_real(section, key, def);
    scr_close_savefile(0);
    return v;
  }
  void enter() {
    rt::game_begin();
    rt::room_goto(rm_level_select);
    // room_goto only queues the change; the room is built here, so the dog can be looked up only
    // afterwards.
    rt::apply_pending();
    ASSERT_EQ(rt::room(), rm_level_select);
    dog_ = rt::instance_find<obj_player>(0);
    ASSERT_NE(dog_, nullptr);
  }
  obj_level_port* portal(int n) {
    obj_level_port* found = nullptr;
    rt::with<obj_level_port>([&](obj_level_port& p) {
      if (p.number == n) found = &p;
    });
    return found;
  }
  // Section -> label of the Cost buttons that remain.
  std::map<int, std::string> cost_buttons() {
    std::map<int, std::string> m;
    rt::with<obj_button>([&](obj_button& b) {
      // Menu buttons such as Settings are the same type but carry no section of 0 or above, so
      // this test keeps them out of the map.
      if (b.section_id > -1) m[static_cast<int>(b.section_id)] = b.label;
    });
    return m;
  }
  // Keeps the order of the visit and any repeats, since section 8 has four gates and the expected
  // lists name each of them.
  std::vector<int> gate_sections() {
    std::vector<int> v;
    rt::with<obj_gate>([&](obj_gate& g) { v.push_back(static_cast<int>(g.section_id)); });
    return v;
  }
  obj_button* cost_button(int section) {
    obj_button* found = nullptr;
    rt::with<obj_button>([&](obj_button& b) {
      if (b.section_id == section) found = &b;
    });
    return found;
  }
  obj_gate* gate_of(int section) {
    obj_gate* found = nullptr;
    rt::with<obj_gate>([&](obj_gate& g) {
      if (g.section_id == section) found = &g;
    });
    return found;
  }
  Point2 dog_at() {
    double x = 0, y = 0;
    dog_position(x, y);
    return {x, y};
  }
  // Runs the dog towards (x, y) at a steady pace through the real steps, as
  // far as the map lets it; stops on arrival or once it stalls.
  void run_dog_to(double x, double y, int steps = 120) {
    for (int i = 0; i < steps; ++i) {
      const Point2 at = dog_at();
      const double dx = x - at.x, dy = y - at.y, d = std::hypot(dx, dy);
      // Stopping within 4 units also keeps the division below away from a distance of zero.
      if (d < 4) break;
      // The velocity is aimed afresh each step with a constant length of 4: with 30 and 40 still
      // to go, d is 50 and the velocity is (2.4, 3.2). A dog held by a wall is pushed again on
      // every step until the count runs out.
      rt::phys::world().set_velocity(dog_->body, 4 * dx / d, 4 * dy / d);
      rt::game_step();
      ASSERT_EQ(rt::room(), rm_level_select) << "the way ran over a portal";
    }
  }
  // Acts on what lies under the dog without running a game step, so nothing else in the room moves
  // and a room change stays queued for the caller to read with room_pending. The body is moved
  // along with the instance because both hold a position.
  void step_dog_at(double x, double y) {
    dog_->x = x;
    dog_->y = y;
    if (dog_->body >= 0) rt::phys::world().set_position(dog_->body, x, y);
    scr_player_buttons(*dog_);
  }
  fs::path dir_;
  obj_player* dog_ = nullptr;
};

TEST_F(LevelSelect, RoomHoldsFiftyPortalsWithTheirTotalsInsideTheRoom) {
  enter();
  EXPECT_EQ(rt::instance_number<obj_level_port>(), 50);
  double sum = 0;
  rt::with<obj_level_port>([&](obj_level_port& p) {
    sum += p.total_coins;
    EXPECT_EQ(p.level, p.number + level_room_offset);
    EXPECT_EQ(p.world, std::to_string(level_world(static_cast<int>(p.number))));
    EXPECT_GE(p.x, 0);
    EXPECT_LT(p.x, rt::room_width());
    EXPECT_GE(p.y, 0);
    EXPECT_LT(p.y, rt::room_height());
  });
  EXPECT_EQ(sum, 1360);
  EXPECT_EQ(rt::instance_number<obj_last_world>(), 7);
}

// A handle of 0 or more is a built model and -1 is none. Leaving the room has to put the handles
// back to -1, or later code would take a model that is gone for one it can draw.
TEST_F(LevelSelect, ModelsLiveFromRoomStartToRoomEnd) {
  enter();
  for (model m : {global.mod_floor_sand, global.mod_floor_tar, global.mod_floor_beach,
                  global.mod_floor_snow, global.mod_floor_grass, global.mod_floor_forest,
                  global.mod_X, global.mod_CHECK, global.mod_O, global.mod_level_food,
                  global.mod_level_food_black, global.mod_obelisk, global.mod_scroll_trans})
    EXPECT_GE(m, 0);
  rt::room_goto(rm_profile_select);
  rt::apply_pending();
  EXPECT_EQ(global.mod_floor_grass, -1);
  EXPECT_EQ(global.mod_level_food, -1);
  EXPECT_EQ(global.mod_obelisk, -1) << "the profile select builds no obelisk";
}

// Levels 5, 6, 7 and 9 each carry values that test a limit, and level 8 has no keys at all, so it
// shows how an absent entry reads.
TEST_F(LevelSelect, PortalsShowTheProfilesProgressClampedAndRounded) {
  put("LevelsComplete", "5", 1);
  // The key is the level and then the food's slot, so "5,0" and "5,3" fill the first and last of
  // the four flags, while slot 2 is never written and reads as 0.
  put("Collectables", "5,0", 1);
  put("Collectables", "5,1", 0.4);  // below one half: not a flag
  put("Collectables", "5,3", 1);
  put("BestTimes", "5", 20.9);
  // Coins are rounded and capped while times keep their fraction: 12.6 becomes 13 and 1000 becomes
  // 999, but the time of 20.9 stays as it is.
  put("Coins", "5", 12.6);
  put("BestTimes", "6", -5);
  put("Coins", "6", 1000);
  put("BestTimes", "7", 1000000);
  put("BestTimes", "9", -0.5);  // below zero is no best time
  put("LevelsComplete", "0", 1);
  enter();

  obj_level_port* p5 = portal(5);
  ASSERT_NE(p5, nullptr);
  EXPECT_EQ(p5->label, "Level 5");
  EXPECT_EQ(p5->complete, 1);
  EXPECT_EQ(p5->foodx, (std::array<double, 4>{1, 0, 0, 1}));
  EXPECT_DOUBLE_EQ(p5->best_time, 20.9);
  EXPECT_EQ(p5->coins, 13);
  EXPECT_EQ(portal(6)->best_time, -1);
  EXPECT_EQ(portal(6)->coins, 999);
  EXPECT_EQ(portal(7)->best_time, 999999);
  EXPECT_EQ(portal(9)->best_time, -1);
  EXPECT_EQ(portal(8)->complete, 0);
  EXPECT_EQ(portal(8)->coins, 0);
  EXPECT_EQ(portal(0)->label, "Tutorial");
  EXPECT_EQ(global.tutorial_done, 1);
}

TEST_F(LevelSelect, SpanishLabelsButTheTutorialKeepsItsName) {
  // Set after SetUp, which resets the globals, and before enter, which gives the portals and
  // buttons their captions.
  global.is_spanish = lang_spanish;
  put("LevelsComplete", "0", 1);
  enter();
  EXPECT_EQ(portal(12)->label, "Nivel 12");
  EXPECT_EQ(portal(0)->label, "Tutorial");
  EXPECT_EQ(cost_button(4)->display_label, "Bloqueado");
  EXPECT_EQ(cost_button(5)->display_label, "Costo");
}

// One row of the section table: what is saved before the room is entered, then what must be left
// in it. A bought section is missing from both the buttons and the gates.
struct ChainCase {
  const char* name;
  bool tutorial;
  std::vector<int> bought;
  std::map<int, std::string> buttons;
  std::vector<int> gates;  // sections whose gates still stand, in placement order
};

TEST_F(LevelSelect, SectionChainFollowsTheTutorialAndThePurchases) {
  // Until the tutorial is done no section is on sale, all twelve gates stand and a saved purchase
  // changes nothing. Afterwards the chain runs 5, 4, 3, 2, 1, 0: its first unbought section reads
  // "Cost" and those behind it "Locked". Sections 7 and 6 are outside the chain and on sale at
  // once. In the last row 5 to 1 and 7 are bought, so only 0 and 6 remain, both for sale.
  const std::vector<ChainCase> cases = {
      {"no save file", false, {}, {}, {8, 8, 8, 8, 5, 4, 3, 2, 1, 0, 7, 6}},
      {"bought but tutorial not done", false, {5}, {}, {8, 8, 8, 8, 5, 4, 3, 2, 1, 0, 7, 6}},
      {"tutorial done",
       true,
       {},
       {{5, "Cost"},
        {4, "Locked"},
        {3, "Locked"},
        {2, "Locked"},
        {1, "Locked"},
        {0, "Locked"},
        {7, "Cost"},
        {6, "Cost"}},
       {5, 4, 3, 2, 1, 0, 7, 6}},
      {"first of the chain bought",
       true,
       {5},
       {{4, "Cost"},
        {3, "Locked"},
        {2, "Locked"},
        {1, "Locked"},
        {0, "Locked"},
        {7, "Cost"},
        {6, "Cost"}},
       {4, 3, 2, 1, 0, 7, 6}},
      {"chain and one extra bought", true, {5, 4, 3, 2, 1, 7}, {{0, "Cost"}, {6, "Cost"}}, {0, 6}},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs an empty save folder and fresh globals, otherwise the purchases of the row
    // before would still count.
    TearDown();
    SetUp();
    if (c.tutorial) put("LevelsComplete", "0", 1);
    for (int s : c.bought) put("Sections", std::to_string(s), 1);
    enter();
    EXPECT_EQ(cost_buttons(), c.buttons);
    EXPECT_EQ(gate_sections(), c.gates);
    if (obj_button* b = cost_button(4); b && b->label == "Locked") {
      // The plate is measured for the caption it shows now.
      obj_button fresh;
      fresh.display_label = "Locked";
      fresh.measure_label();
      EXPECT_EQ(b->label_half_width, fresh.label_half_width);
    }
  }
}

TEST_F(LevelSelect, PurchasePaysRecordsAndSinksTheGateButTheNextStaysLocked) {
  put("LevelsComplete", "0", 1);
  // Spending 150 on top of 99990 would make 100140, so the stored figure has to stop at 99999.
  put("Coins", "Spent", 99990);
  enter();
  global.coins_collected = 150;  // exactly the price
  obj_button* b = cost_button(5);
  ASSERT_NE(b, nullptr);
  step_dog_at(b->x, b->y);
  EXPECT_EQ(b->activated, 1);
  EXPECT_EQ(global.coins_collected, 0);
  EXPECT_EQ(stored("Coins", "Total"), 0);
  EXPECT_EQ(stored("Coins", "Spent"), 99999) << "lifetime spending saturates";
  EXPECT_EQ(stored("Sections", "5"), 1);
  // The second touch finds the button already activated, so it must not charge again.
  step_dog_at(b->x, b->y);
  EXPECT_EQ(global.coins_collected, 0) << "a bought button does nothing more";
  // Section 4 keeps the caption it got when the room was built. Entering with section 5 already
  // saved, as in the chain test, is what turns it into "Cost".
  EXPECT_EQ(cost_button(4)->label, "Locked");

  // The gate of section 5 sinks with the room's steps and is gone after 25.
  int standing = 0;
  for (int i = 0; i < 30; ++i) rt::game_step();
  rt::with<obj_gate>([&](obj_gate& g) { standing += g.section_id == 5; });
  EXPECT_EQ(standing, 0);
}

// With the tutorial done section 6 is on sale whatever the chain holds, so the lack of coins is
// the one thing that can refuse the purchase.
TEST_F(LevelSelect, NoSaleBelowThePrice) {
  put("LevelsComplete", "0", 1);
  enter();
  global.coins_collected = 699;
  obj_button* b = cost_button(6);
  ASSERT_NE(b, nullptr);
  step_dog_at(b->x, b->y);
  EXPECT_EQ(b->activated, 0);
  EXPECT_EQ(global.coins_collected, 699);
  // The helper's default comes back, which proves the key was never written, not even as 0.
  EXPECT_EQ(stored("Sections", "6"), -12345);
}

// World 0 means no world met yet and uses the general start. An unfinished tutorial moves two of
// these spots: the general start goes 150 to the left, and world 1's entrance goes from (240, 608)
// to (310, 648).
TEST_F(LevelSelect, EntrancesByLastWorld) {
  struct Case {
    double last_world, tutorial;
    double x, y;
  };
  const Case cases[] = {
      {0, 1, level_select_start_x, level_select_start_y},
      {0, 0, level_select_start_x - 150, level_select_start_y},
      {1, 1, 240, 608},
      {1, 0, 310, 648},
      {2, 1, 304, 967},
      {3, 1, 640, 1040},
      {4, 1, 992, 1024},
      {5, 0, 1088, 624},
      {6, 1, 880, 352},
      {7, 1, 368, 336},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "world " << c.last_world << " tutorial " << c.tutorial);
    TearDown();
    SetUp();
    if (c.tutorial == 1) put("LevelsComplete", "0", 1);
    // Has to sit between SetUp, which clears it, and enter, which places the dog by it.
    global.last_world = c.last_world;
    enter();
    double x, y;
    ASSERT_TRUE(dog_position(x, y));
    EXPECT_NEAR(x, c.x, 1e-3);
    EXPECT_NEAR(y, c.y, 1e-3);
  }
}

TEST_F(LevelSelect, EachWorldsMarkerLeadsBackToItsEntrance) {
  put("LevelsComplete", "0", 1);
  enter();
  for (int w = 1; w <= world_count; ++w) {
    SCOPED_TRACE(w);
    // Cleared on every turn, so a marker that does nothing cannot pass on the number left by the
    // world before.
    global.last_world = 0;
    // Worlds count from 1 and the table from 0, so world 1 uses entry 0.
    const Point2 e = level_select_entrances[w - 1];
    step_dog_at(e.x, e.y);
    EXPECT_EQ(global.last_world, w);
    EXPECT_EQ(rt::room_pending(), -1) << "no portal at an entrance";
  }
}

TEST_F(LevelSelect, APortalWinsOverTheMarkerAround) {
  enter();
  // A known value that must survive the touch: the portal queues its room and the marker's change
  // of world must not happen as well.
  global.last_world = 3;
  obj_level_port* p = portal(4);
  step_dog_at(p->x, p->y);
  EXPECT_EQ(rt::room_pending(), 4 + level_room_offset);
  EXPECT_EQ(global.last_world, 3);
}

TEST_F(LevelSelect, EachEntranceIsOpenGroundInsideItsWorld) {
  struct Case {
    double last_world, tutorial;
  };
  const Case cases[] = {{1, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "world " << c.last_world << " tutorial " << c.tutorial);
    TearDown();
    SetUp();
    if (c.tutorial == 1) put("LevelsComplete", "0", 1);
    global.last_world = c.last_world;
    enter();
    const Point2 start = dog_at();
    // A dog set down inside a wall or a tree would be pushed out of it.
    for (int i = 0; i < 10; ++i) rt::game_step();
    const Point2 now = dog_at();
    EXPECT_NEAR(now.x, start.x, 0.5);
    EXPECT_NEAR(now.y, start.y, 0.5);
    EXPECT_EQ(global.last_world, c.last_world) << "the marker met there is its own world's";
    EXPECT_EQ(rt::room_pending(), -1);
  }
}

TEST_F(LevelSelect, ABoughtSectionsGateLetsTheDogIntoItsWorld) {
  struct Case {
    int section;
    std::vector<int> bought_before;
    double world;  // the marker met beyond the gate
  };
  // The sections bought beforehand make the tested one read "Cost": section 3, for example, needs
  // 5 and 4. Sections 7 and 6 are on sale anyway, and their rows open the chain as far as the
  // world expected beyond the gate.
  const Case cases[] = {
      {5, {}, 2},        {4, {5}, 3},          {3, {5, 4}, 4},
      {2, {5, 4, 3}, 5}, {1, {5, 4, 3, 2}, 6}, {0, {5, 4, 3, 2, 1}, 7},
      {7, {5}, 2},       {6, {5, 4, 3}, 4},
  };
  for (const Case& c : cases) {
    for (bool buy : {false, true}) {
      SCOPED_TRACE(testing::Message() << "section " << c.section << (buy ? " bought" : " closed"));
      TearDown();
      SetUp();
      put("LevelsComplete", "0", 1);
      for (int s : c.bought_before) put("Sections", std::to_string(s), 1);
      enter();
      obj_button* b = cost_button(c.section);
      obj_gate* g = gate_of(c.section);
      ASSERT_NE(b, nullptr);
      ASSERT_NE(g, nullptr);
      ASSERT_EQ(b->label, "Cost");
      // The positions are copied now because a bought gate is removed during the steps below,
      // after which its pointer must not be used.
      const double bx = b->x, by = b->y, gx = g->x, gy = g->y;
      const double len = std::hypot(gx - bx, gy - by);
      // The target lies 80 beyond the gate on the line from the button through it. With the button
      // at (100, 100) and the gate at (100, 150), len is 50 and the target is (100, 230).
      const double tx = gx + (gx - bx) / len * 80, ty = gy + (gy - by) / len * 80;
      global.coins_collected = buy ? b->cost : 0;
      step_dog_at(bx, by);
      // Read after the touch, since setting the dog on the button may itself meet a marker; the
      // closed case compares against this value.
      const double near_world = global.last_world;
      EXPECT_EQ(b->activated, buy ? 1 : 0);
      // A bought gate needs 25 steps to sink, so the run starts only once the way is clear.
      for (int i = 0; i < 30; ++i) rt::game_step();
      EXPECT_EQ(gate_of(c.section) == nullptr, buy) << "a bought gate sinks away";
      run_dog_to(tx, ty);
      const Point2 at = dog_at();
      // How far past the gate's line, towards the far side, the dog got.
      const double past = ((at.x - gx) * (gx - bx) + (at.y - gy) * (gy - by)) / len;
      if (buy) {
        EXPECT_GT(past, 60);
        EXPECT_EQ(global.last_world, c.world);
      } else {
        EXPECT_LT(past, -8) << "the standing gate holds the dog on the near side";
        EXPECT_EQ(global.last_world, near_world);
      }
    }
  }
}

TEST_F(LevelSelect, BeforeTheTutorialTheYardsGatesHoldTheDogByTheTutorial) {
  enter();
  EXPECT_EQ(global.tutorial_done, 0);
  const Point2 start = dog_at();
  obj_level_port* tutorial = portal(0);
  ASSERT_NE(tutorial, nullptr);
  // World 1's first portal and the menus lie beyond the yard's gates.
  obj_level_port* first = portal(1);
  // Aims 48 below the portal and not at it, since touching a portal would change the room and fail
  // the check in run_dog_to.
  run_dog_to(first->x, first->y + 48);
  EXPECT_GT(dog_at().x, 256) << "held in the yard";
  // Brings the dog back to where it began, so the second attempt to leave does not start from the
  // side where the first one was stopped.
  run_dog_to(start.x, start.y);
  obj_button* settings = nullptr;
  rt::with<obj_button>([&](obj_button& b) {
    if (b.label == "Settings") settings = &b;
  });
  ASSERT_NE(settings, nullptr);
  run_dog_to(settings->x, settings->y + 40);
  EXPECT_LT(dog_at().x, 512) << "held in the yard";
  // The tutorial portal is a short run away.
  for (int i = 0; i < 120 && rt::room() == rm_level_select; ++i) {
    const Point2 at = dog_at();
    const double dx = tutorial->x - at.x, dy = tutorial->y - at.y, d = std::hypot(dx, dy);
    rt::phys::world().set_velocity(dog_->body, 4 * dx / d, 4 * dy / d);
    rt::game_step();
    rt::apply_pending();
  }
  EXPECT_EQ(rt::room(), level_room_offset) << "the tutorial's room";
}

TEST_F(LevelSelect, WallsWearTheirWorldsImages) {
  // Loaded before the room is built, so that the walls and the checks below work with real image
  // handles.
  load_texture_table();
  enter();
  std::map<texture, int> by_image;
  int hedges = 0;
  rt::with<obj_wall>([&](obj_wall& w) {
    by_image[w.my_wall] += 1;
    if (w.my_hedge >= 0.5) {
      ++hedges;
      EXPECT_EQ(w.my_wall, world_flags().bck_wall) << "a hedge wears the hedge world's image";
    }
    EXPECT_EQ(w.my_texture, w.my_wall);
  });
  EXPECT_GT(hedges, 0);
  for (texture t :
       {world_flags().bck_wall, world_flags().bck_wall_city, global.txt_stone, global.txt_rock}) {
    EXPECT_GE(t, 0);
    EXPECT_GT(by_image[t], 0) << "texture " << t;
  }
  // Checked after the four lookups, this rules out a fifth image on any wall and also two of the
  // four sharing one handle.
  EXPECT_EQ(by_image.size(), 4u);
}

// The models each kind of scenery draws; a kind not listed here draws none
// of the map's own.
const std::map<std::string, std::vector<model Global::*>>& scenery_models() {
  // Holds pointers to the members of Global and not the handles themselves, because the handles
  // change as rooms are built and left. The test reads each one through the current global.
  static const std::map<std::string, std::vector<model Global::*>> m = {
      {"obj_tree_trimmed", {&Global::mod_tree_trimmed, &Global::mod_tree_trimmed_dark}},
      {"obj_tree", {&Global::mod_tree, &Global::mod_tree_dark}},
      {"obj_birch_tree", {&Global::mod_simple_birch_tree, &Global::mod_simple_birch_tree_dark}},
      {"obj_pine_tree", {&Global::mod_simple_pine_tree, &Global::mod_simple_pine_tree_dark}},
      {"obj_palm_tree", {&Global::mod_palm_tree, &Global::mod_palm_tree_dark}},
      {"obj_bush", {&Global::mod_bush, &Global::mod_bush_dark}},
      {"obj_corn", {&Global::mod_corn_simple, &Global::mod_corn_simple_dark}},
      {"obj_vase",
       {&Global::mod_vase_simple, &Global::mod_vase_simple_dark, &Global::mod_broken_vase}},
      {"obj_rock_round", {&Global::mod_rock_round}},
      {"obj_hay_bale",
       {&Global::mod_hay_bale_round_simple, &Global::mod_hay_bale_round_simple_dark}},
      {"obj_fire_wood_pile", {&Global::mod_fire_wood_pile_logs, &Global::mod_fire_wood_pile_soot}},
      {"obj_wood_pile", {&Global::mod_wood_pile}},
      {"obj_small_shed", {&Global::mod_small_shed}},
      {"obj_barn", {&Global::mod_barn}},
      {"obj_police_station", {&Global::mod_police_station}},
      {"obj_sky_scraper", {&Global::mod_sky_scraper}},
      {"obj_obelisk", {&Global::mod_obelisk}},
      {"obj_pyramid",
       {&Global::mod_pyramid, &Global::mod_pyramid_shadow, &Global::mod_pyramid_shadow_2}},
      {"obj_big_rock", {&Global::mod_big_rock}},
      {"obj_small_rocks", {&Global::mod_small_rocks, &Global::mod_small_rocks_dark}},
      {"obj_star_fish", {&Global::mod_star_fish}},
      {"obj_flower_patch", {&Global::mod_flowers}},
      {"obj_patch_of_plants", {&Global::mod_patch_of_plants}},
      {"obj_brick_road", {&Global::mod_brick_road}},
  };
  return m;
}

// Every kind alive in a menu room must be either in the plain list or in scenery_models. A new
// object placed in one of these rooms therefore fails here until it is entered in one of the two.
TEST_F(LevelSelect, TheMenuRoomsBuildTheModelsOfTheirScenery) {
  // Kinds that draw no scenery model of the room's own.
  const std::set<std::string> plain = {"obj_level_select",
                                       "obj_level_select_text",
                                       "obj_hud",
                                       "obj_player",
                                       "obj_level_port",
                                       "obj_last_world",
                                       "obj_gate",
                                       "obj_button",
                                       "obj_scroll",
                                       "obj_wall",
                                       "obj_profile_select",
                                       "obj_profile_select_text",
                                       "obj_backup_hud",
                                       "obj_profile_port",
                                       "obj_intro",
                                       "obj_player_hit_box",
                                       "obj_shadows",
                                       "obj_rect_shadow",
                                       "obj_sparkle",
                                       "obj_arrow"};
  put("LevelsComplete", "0", 1);
  for (int room : {rm_level_select, rm_profile_select, rm_delete_profile}) {
    SCOPED_TRACE(room);
    // Each room gets its own start and shutdown, so a model built for the room before cannot make
    // up for one this room fails to build.
    rt::game_begin();
    rt::room_goto(room);
    rt::apply_pending();
    ASSERT_EQ(rt::room(), room);
    std::set<std::string> kinds;
    // Goes through the world's whole instance list, so scenery that culling has put to sleep far
    // from the dog is counted too.
    for (rt::Entity* e : rt::world().instances())
      if (e->alive()) kinds.insert(e->object_index->name);
    for (const std::string& k : kinds) {
      if (plain.count(k)) continue;
      auto it = scenery_models().find(k);
      if (it == scenery_models().end()) {
        // Records the failure and goes on, so one run names all the kinds that are not listed.
        ADD_FAILURE() << k << " stands in the room but draws no model the room builds";
        continue;
      }
      for (model Global::*m : it->second) EXPECT_GE(global.*m, 0) << k;
    }
    rt::game_shutdown();
  }
}

}  // namespace
