// Rooms: the order a room comes to life in, placement settings, trailer-only
// and play-only placements, persistent instances, changes at the end of the
// step, restart and the end of the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/loop.hpp"
#include "runtime/room.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace {

// The handlers and the hook append here, so one list shows the order across instances. A test
// clears it midway when it wants only what follows.
std::vector<std::string> g_log;
// The query set in SetUp reads this variable at the time it is called, so a test can switch modes
// between two games without setting a new query.
bool g_trailer = false;

struct obj_placed_test : rt::Entity {
  // The default of -1 shows up in the log: "create 1 level -1" means the create handler ran before
  // the placement's settings were applied.
  double level = -1;
  int count = 0;
  bool dark = false;
  std::string label = "none";
  int seen_at_create = 0;
  void create() override {
    seen_at_create = rt::instance_number<obj_placed_test>();  // itself and those before
    g_log.push_back("create " + std::to_string(static_cast<int>(x)) + " level " +
                    std::to_string(static_cast<int>(level)));
  }
  void room_start() override {
    g_log.push_back("room_start " + std::to_string(static_cast<int>(x)) + " level " +
                    std::to_string(static_cast<int>(level)));
  }
  void room_end() override { g_log.push_back("room_end " + std::to_string(static_cast<int>(x))); }
  void game_start() override {
    g_log.push_back("game_start " + std::to_string(static_cast<int>(x)));
  }
  void destroy() override { g_log.push_back("destroy " + std::to_string(static_cast<int>(x))); }
};
// Placement settings find a member through the names listed here. A setting whose name is neither
// here nor among the base fields makes room_validate fail.
RT_TYPE(obj_placed_test, rt::Entity,
        {.fields = {rt::field("level", &obj_placed_test::level),
                    rt::field("count", &obj_placed_test::count),
                    rt::field("dark", &obj_placed_test::dark),
                    rt::field("label", &obj_placed_test::label)}});

// Survives room changes and counts the starts and ends it is told of. Its room_end only counts and
// logs nothing, so expected logs hold no line for it.
struct obj_keeper_test : rt::Entity {
  int room_starts = 0, room_ends = 0;
  void room_start() override {
    ++room_starts;
    g_log.push_back("keeper room_start " + std::to_string(rt::room()));
  }
  void room_end() override { ++room_ends; }
  void step() override {
    // Clearing go_to after the request makes it a single one. Left set, the step in the new room
    // would ask for the same room again.
    if (go_to >= 0) {
      rt::room_goto(go_to);
      go_to = -1;
      // The rest of the handler still runs in the old room.
      room_after_request = rt::room();
    }
  }
  int go_to = -1;
  int room_after_request = -1;
};
RT_TYPE(obj_keeper_test, rt::Entity, {.persistent = true});

// The log names an instance by its x, so each placement in a test gets its own whole number there.
rt::Placement place(double x, std::vector<rt::Setting> settings = {}) {
  rt::Placement p;
  p.type = "obj_placed_test";
  p.x = x;
  p.y = 0;
  p.settings = std::move(settings);
  return p;
}

class RoomTest : public ::testing::Test {
 protected:
  // The old game is shut down before the rooms are reset, and the log is cleared after both, so
  // nothing from an earlier test reaches the next one's expected list.
  void SetUp() override {
    rt::game_shutdown();
    rt::rooms_reset();
    g_log.clear();
    g_trailer = false;
    rt::set_trailer_query([] { return g_trailer; });
  }
  void TearDown() override {
    rt::game_shutdown();
    rt::set_trailer_query(nullptr);
  }
};

TEST_F(RoomTest, FirstRoomComesToLifeInTheGamesOrder) {
  auto& r = rt::rooms()[0];
  r.placements = {place(1, {{"level", 7.0}}), place(2)};
  // The hook adds 100 to what it finds: 7 becomes 107 and the untouched -1 becomes 99. The 107 at
  // room_start proves that settings are in place before the hook runs.
  r.hook = [] {
    g_log.push_back("hook");
    rt::with<obj_placed_test>([](obj_placed_test& e) { e.level += 100; });
  };
  rt::game_begin();
  const std::vector<std::string> want = {
      "create 1 level -1",      "create 2 level -1",     "hook", "game_start 1", "game_start 2",
      "room_start 1 level 107", "room_start 2 level 99",
  };
  EXPECT_EQ(g_log, want);
  // Create handlers see only what was made before them.
  EXPECT_EQ(rt::instance_find<obj_placed_test>(0)->seen_at_create, 1);
  EXPECT_EQ(rt::instance_find<obj_placed_test>(1)->seen_at_create, 2);
}

TEST_F(RoomTest, SettingsApplyInOrderWithTrailerValuesAndTypedFields) {
  // A field every type has, added by a layer above the store.
  rt::Field tag;
  // The setter turns the 4 below into 1004 and reports failure for a text value. It writes to
  // placement, a member of every entity, so the field needs no storage of its own.
  tag.name = "tag_test";
  tag.set = [](rt::Entity& e, const rt::FieldValue& v) {
    e.placement = 1000 + static_cast<int>(v.num);
    return !v.is_text;
  };
  tag.get = [](const rt::Entity& e) { return std::to_string(e.placement); };
  rt::register_base_field(tag);
  rt::Setting twice{"count", 5.0};
  // The second number is the value for play and the third the one for the trailer; a setting with
  // one number gives the same value in both.
  rt::Setting trailer_dep{"level", 3.0, 9.0};
  auto& r = rt::rooms()[0];
  r.placements = {place(1, {{"count", 2.0},
                            twice,
                            trailer_dep,
                            {"dark", 0.6},
                            {"label", "Play"},
                            {"x", 40.0},
                            {"alarm[1]", 45.0},
                            {"visible", 0.0},
                            {"tag_test", 4.0}})};
  // Both modes run on the same placements. The shutdown at the end of the body lets the second
  // pass build its instance from nothing.
  for (bool trailer : {false, true}) {
    g_trailer = trailer;
    rt::game_begin();
    auto* e = rt::instance_find<obj_placed_test>(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->count, 5);  // the later setting of the same field wins
    EXPECT_EQ(e->level, trailer ? 9 : 3);
    EXPECT_TRUE(e->dark);  // a flag is true from 0.5
    EXPECT_EQ(e->label, "Play");
    EXPECT_EQ(e->x, 40);
    // The "x" setting moves the instance to 40 after it was made at 1, and xstart keeps the place
    // it was made at.
    EXPECT_EQ(e->xstart, 1);
    EXPECT_EQ(e->alarm[1], 45);
    EXPECT_FALSE(e->visible);
    EXPECT_EQ(e->placement, 1004);
    rt::game_shutdown();
  }
  std::string error;
  EXPECT_TRUE(rt::room_validate(r, error)) << error;
  // Placements are counted from 0 in the message, so this second one is reported as "placement 1".
  r.placements.push_back(place(3, {{"no_such_field", 1.0}}));
  EXPECT_FALSE(rt::room_validate(r, error));
  EXPECT_EQ(error, "placement 1: obj_placed_test has no field 'no_such_field'");
  r.placements.back().type = "obj_missing";
  EXPECT_FALSE(rt::room_validate(r, error));
}

TEST_F(RoomTest, TrailerOnlyAndPlayOnlyAreGoneBeforeRoomStart) {
  auto& r = rt::rooms()[0];
  r.placements = {place(1), place(2), place(3)};
  // Index 1 is the instance at x 2 and index 2 the one at x 3. The first placement has no mark and
  // stays in both modes.
  r.placements[1].trailer_only = true;
  r.placements[2].play_only = true;
  for (bool trailer : {false, true}) {
    g_trailer = trailer;
    g_log.clear();
    rt::game_begin();
    const std::string gone = trailer ? "3" : "2", kept = trailer ? "2" : "3";
    // Its create handler ran (serials it took stay taken), then it went.
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "create " + gone + " level -1"), g_log.end());
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "destroy " + gone), g_log.end());
    EXPECT_EQ(std::find(g_log.begin(), g_log.end(), "room_start " + gone + " level -1"),
              g_log.end());
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "room_start " + kept + " level -1"),
              g_log.end());
    // The unmarked instance and the one kept for this mode are left, out of three created.
    EXPECT_EQ(rt::instance_number<obj_placed_test>(), 2);
    rt::game_shutdown();
  }
}

TEST_F(RoomTest, RoomChangeHappensAtTheEndOfTheStepAndPersistentInstancesCross) {
  rt::rooms()[0].placements = {place(1)};
  rt::Placement keeper_place;
  keeper_place.type = "obj_keeper_test";
  rt::rooms()[0].placements.push_back(keeper_place);
  rt::rooms()[12].placements = {place(50)};
  rt::rooms()[12].width = 2048;
  rt::game_begin();
  auto* k = rt::instance_find<obj_keeper_test>(0);
  int keeper = k->id;
  // Set only after game_begin, so the request comes from inside the step handler of the game_step
  // below.
  k->go_to = 12;
  g_log.clear();
  rt::game_step();
  EXPECT_EQ(k->room_after_request, 0);
  EXPECT_EQ(rt::room(), 12);
  EXPECT_EQ(rt::room_width(), 2048);
  // The old room ends before anything in the new one is created. The keeper was created earlier
  // than the instance at 50, so its room_start comes first.
  EXPECT_EQ(g_log, (std::vector<std::string>{"room_end 1", "create 50 level -1",
                                             "keeper room_start 12", "room_start 50 level -1"}));
  ASSERT_EQ(rt::find(keeper), k);  // the same object went along
  // One start came from game_begin and one from entering room 12; the single end belongs to room
  // 0.
  EXPECT_EQ(k->room_starts, 2);
  EXPECT_EQ(k->room_ends, 1);
  EXPECT_EQ(rt::instance_number<obj_placed_test>(), 1);
  // The step that changed rooms counts for the whole game but not for the new room, whose own
  // count begins at 0.
  EXPECT_EQ(rt::room_step_count(), 0);
  EXPECT_EQ(rt::step_count(), 1);

  // A restart builds the room anew: new instances, new ids, same order.
  int old = rt::instance_find<obj_placed_test>(0)->id;
  // A restart is a pending change to the current room. Nothing is rebuilt until the next
  // game_step.
  rt::room_restart();
  EXPECT_EQ(rt::room_pending(), 12);
  rt::game_step();
  EXPECT_EQ(rt::room(), 12);
  ASSERT_EQ(rt::instance_number<obj_placed_test>(), 1);
  EXPECT_GT(rt::instance_find<obj_placed_test>(0)->id, old);
  EXPECT_EQ(rt::find(old), nullptr);
  // The keeper is told of the restarted room like any other start, while the placed instance was
  // replaced by a new one.
  EXPECT_EQ(k->room_starts, 3);
}

TEST_F(RoomTest, GameEndStopsTheLoopAndRestartBeginsAgainInRoomZero) {
  rt::rooms()[0].placements = {place(1)};
  rt::game_begin();
  rt::room_goto(3);
  rt::game_step();
  EXPECT_EQ(rt::room(), 3);
  // Like a room change, this waits for the next step, so clearing the log afterwards loses nothing
  // of the restart. Room 3 has no placements, hence no room_end line in the list below.
  rt::game_restart();
  g_log.clear();
  rt::game_step();
  EXPECT_EQ(rt::room(), 0);
  EXPECT_TRUE(rt::game_running());
  EXPECT_EQ(g_log, (std::vector<std::string>{"create 1 level -1", "game_start 1",
                                             "room_start 1 level -1"}));
  rt::game_end();
  rt::room_goto(5);  // an end outranks a later room change
  rt::game_step();
  EXPECT_FALSE(rt::game_running());
  EXPECT_EQ(rt::world().live_count(), 0);
  rt::game_step();    // harmless after the end
  rt::room_goto(99);  // out of range: ignored
  // A pending value of -1 means that no change is waiting.
  EXPECT_EQ(rt::room_pending(), -1);
}

}  // namespace
