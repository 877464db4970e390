// The store's memory: the id index against a plain map through random
// adds and drops, and instance storage handed out again after a death
// while ids stay unique and the creation order holds.
#include <gtest/gtest.h>

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/loop.hpp"
#include "runtime/random.hpp"
#include "runtime/room.hpp"
#include "runtime/store_index.hpp"
#include "runtime/types.hpp"
#include "runtime/world.hpp"

namespace {

struct obj_spark_test : rt::Entity {
  double heat = 3;
};
struct obj_stone_test : rt::Entity {};
RT_TYPE(obj_spark_test, rt::Entity, {.mask = rt::Mask::sized(4, 4)});
RT_TYPE(obj_stone_test, rt::Entity, {.mask = rt::Mask::sized(16, 16)});

rt::Entity* fake(int n) {
  return reinterpret_cast<rt::Entity*>(static_cast<std::uintptr_t>(n) * 16);
}

// Runs of neighbouring ids (as the game hands them out) and scattered ones,
// so that drops in the middle of long probe runs are exercised.
TEST(IdTable, AgreesWithAMapThroughAddsAndDrops) {
  rt::random_set_seed(7);
  rt::IdTable t;
  std::unordered_map<int, rt::Entity*> want;
  int next = rt::first_instance_id;
  for (int round = 0; round < 20000; ++round) {
    const int op = rt::irandom_below(10);
    if (op < 5) {
      const int id = op == 0 ? rt::irandom_below(1 << 20) : next++;
      t.put(id, fake(round));
      want[id] = fake(round);
    } else if (op < 9 && !want.empty()) {
      // Drop one near the newest: it sits inside others' runs.
      const int id = next - 1 - rt::irandom_below(64);
      auto it = want.find(id);
      if (it == want.end()) continue;
      // Only the instance the id points at takes it out.
      t.erase(id, fake(-1));
      ASSERT_EQ(t.find(id), it->second);
      t.erase(id, it->second);
      want.erase(it);
    } else {
      const int id = rt::irandom_below(1 << 20);
      auto it = want.find(id);
      ASSERT_EQ(t.find(id), it == want.end() ? nullptr : it->second) << round;
    }
    if (round % 997 == 0)
      for (const auto& [id, e] : want) ASSERT_EQ(t.find(id), e) << round;
  }
  for (const auto& [id, e] : want) ASSERT_EQ(t.find(id), e);
  t.clear();
  for (const auto& [id, e] : want) ASSERT_EQ(t.find(id), nullptr);
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::game_shutdown();
    rt::rooms_reset();
    rt::game_begin();
  }
  void TearDown() override { rt::game_shutdown(); }
};

TEST_F(StoreTest, AFreedInstancesMemoryGoesToTheNextOfItsTypeWithANewId) {
  rt::World& w = rt::world();
  std::vector<rt::Entity*> first;
  std::vector<int> first_ids;
  for (int i = 0; i < 40; ++i) {
    first.push_back(rt::instance_create<obj_spark_test>(10 * i, 10));
    first_ids.push_back(first.back()->id);
  }
  auto* stone = rt::instance_create<obj_stone_test>(500, 500);
  const std::unordered_set<rt::Entity*> spots(first.begin(), first.end());
  for (rt::Entity* e : first) rt::instance_destroy(e);
  w.reclaim();
  std::unordered_set<int> seen(first_ids.begin(), first_ids.end());
  seen.insert(stone->id);
  int reused = 0, last_id = stone->id;
  std::vector<rt::Entity*> made;
  for (int i = 0; i < 40; ++i) {
    auto* s = rt::instance_create<obj_spark_test>(10 * i, 50);
    reused += spots.count(s);
    // Fresh fields, a fresh id, and after every instance before it.
    EXPECT_EQ(s->heat, 3);
    EXPECT_GT(s->id, last_id);
    EXPECT_TRUE(seen.insert(s->id).second);
    last_id = s->id;
    made.push_back(s);
  }
  EXPECT_EQ(reused, 40);
  for (int id : first_ids) EXPECT_EQ(w.find_any(id), nullptr);
  std::vector<rt::Entity*> walked;
  rt::with<obj_spark_test>([&](obj_spark_test& s) { walked.push_back(&s); });
  EXPECT_EQ(walked, made);
  EXPECT_EQ(rt::instance_nearest<obj_stone_test>(0, 0), stone);
  EXPECT_EQ(rt::collision_point<obj_spark_test>(101, 51), made[10]);
  EXPECT_EQ(rt::collision_point<obj_spark_test>(101, 11), nullptr);
  // Every slot of the list is an instance or a dead stand-in.
  int alive = 0;
  for (rt::Entity* e : w.instances()) alive += e->alive();
  EXPECT_EQ(alive, 41);
}

// A room that keeps making and dropping short-lived instances holds a
// steady amount of memory for them: the store's spares, not the heap.
TEST_F(StoreTest, ReservedRoomCoversEveryInstanceOutAtOnce) {
  rt::World& w = rt::world();
  w.reserve(rt::type_of<obj_spark_test>(), 8);
  std::unordered_set<rt::Entity*> spots;
  std::vector<rt::Entity*> out;
  for (int step = 0; step < 200; ++step) {
    if (out.size() == 8) {
      rt::instance_destroy(out.front());
      out.erase(out.begin());
    }
    out.push_back(rt::instance_create<obj_spark_test>(step, 0));
    spots.insert(out.back());
    w.reclaim();
  }
  EXPECT_LE(spots.size(), 9u);
}

}  // namespace
