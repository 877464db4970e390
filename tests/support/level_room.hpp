#pragma once
// A fixture for scenario tests on the real level rooms, through the real game
// loop: the game set up in a fresh save folder, a profile chosen, and ways
// into a level as the level select (or the trailer) sends the dog there.
//
//   class World9Levels : public testsupport::LevelRoomTest {};
//   TEST_F(World9Levels, Something) { play(60 - 11); ... }
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/world.hpp"
#include "support/game_session.hpp"

class obj_collectable;

namespace testsupport {

class LevelRoomTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { game_.stop(); }

  // The game's first step, once: the controller, profile 1, no intro.
  void begin();
  // Into level n's room, without stepping it; with the trailer's variants
  // when `trailer`.
  void goto_level(int n, bool trailer = false);
  // Into level n and past its start card (closed as its Resume button does):
  // the room's first unpaused step comes next.
  void play(int n);
  // Past the level start card with the Enter key, as a player does.
  void start_playing();
  void input(const std::string& lines);
  void press(int key);
  bool until(const std::function<bool()>& done, int limit);
  // The dog set down at a point, moving at (vx, vy).
  void hold_dog(double x, double y, double vx = 0, double vy = 0);
  // A food by its index, or nullptr.
  obj_collectable* food(int index);
  // The model draws of one blob-shadow pass over the room as it stands.
  int blob_draws();
  // A value of the current profile's save file.
  double stored(const std::string& section, const std::string& key, double def = -1);

  // Every live instance of T, active or not, in creation order.
  template <class T>
  std::vector<T*> every() {
    std::vector<T*> out;
    for (rt::Entity* e : rt::world().instances())
      if (e && e->alive() && e->is(rt::type_of<T>())) out.push_back(static_cast<T*>(e));
    return out;
  }

  GameSession game_;
  bool begun_ = false;
};

}  // namespace testsupport
