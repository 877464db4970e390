// A level file brought to life by the runtime's room entry, in play and in
// the promo trailer: trailer values of settings and the trailer-only and
// play-only entities.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/globals.hpp"
#include "levels/room_data.hpp"
#include "levels/rooms_install.hpp"
#include "runtime/loop.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"

namespace {

class LevelEntry : public ::testing::Test {
 protected:
  void TearDown() override {
    rt::game_shutdown();
    rt::rooms_reset();
    rt::set_trailer_query({});
    global = Global{};
  }
  // Enters level n as the game's first room; returns the foods' indices in order.
  std::string enter(int n, bool trailer) {
    rt::game_shutdown();
    rt::rooms_reset();
    rt::set_trailer_query([trailer] { return trailer; });
    global.trailer = trailer ? 1 : 0;
    levels::RoomData d;
    std::string error;
    EXPECT_TRUE(levels::load_room_file(
        std::string(POBBEL_SOURCE_ROOT) + "/data/rooms/rm_level_" + std::to_string(n) + ".txt", d,
        error))
        << error;
    levels::install_room(0, std::move(d));
    rt::game_begin();
    std::string foods;
    const rt::TypeInfo* t = rt::type_by_name("obj_collectable");
    if (!t) return "";
    rt::world().each(t, [&](rt::Entity& e) { foods += t->find_field("food")->get(e); });
    return foods;
  }
  int count(const char* type) {
    const rt::TypeInfo* t = rt::type_by_name(type);
    return t ? rt::world().count(t) : -1;
  }
};

TEST_F(LevelEntry, TrailerValuesAndTrailerOnlyEntities) {
  if (!rt::type_by_name("obj_collectable")) GTEST_SKIP() << "foods not in this build";
  EXPECT_EQ(enter(16, false), "0123");
  EXPECT_EQ(enter(16, true), "0223") << "two sandwiches, no hot dog";
  EXPECT_EQ(enter(22, true), "3010");
  EXPECT_EQ(count("obj_coin"), 28);
  EXPECT_EQ(enter(31, false), "1032");
  EXPECT_EQ(enter(31, true), "3032");
}

TEST_F(LevelEntry, WallsOfTheGridStandWithTheirFaces) {
  enter(1, false);
  int walls = 0, faces_off = 0;
  const rt::TypeInfo* t = rt::type_by_name("obj_wall");
  rt::world().each(t, [&](rt::Entity& e) {
    ++walls;
    for (const char* f : {"l", "t", "r", "b"}) faces_off += t->find_field(f)->get(e) == "0";
  });
  EXPECT_GT(walls, 4);
  EXPECT_GT(faces_off, 4);
  EXPECT_EQ(count("obj_coin"), 29);
  EXPECT_EQ(global.hadge, 1) << "the hedge world's setup ran its create handler";
}

}  // namespace
