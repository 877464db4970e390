#pragma once
// A small room drawn from the room camera into an offscreen target, for the
// render tests that compare a room with a reference picture:
//
//   testsupport::RoomPicture room({.size = 256, .culling = true});
//   ASSERT_TRUE(room.start());               // in SetUp
//   ASSERT_TRUE(room.enter_text(kBody, "x")) // or enter_file
//   EXPECT_TRUE(matches_reference(room.draw(320, 240), "x", {8, 0.002}));
//   room.stop();                             // in TearDown
//
// start() brings up GL, clears the game and every global, loads the
// texture table and makes the target; the test then sets what its room
// needs (a seed, paths, the volume) before entering it. draw() sets the
// view as the game's draw phase does and draws every visible instance,
// greater depth first, ties in creation order.
#include <gtest/gtest.h>

#include <string>

#include "support/image_compare.hpp"

namespace testsupport {

// Every texture of the game's table, each file loaded once per program;
// with `water`, the beach's water frames too.
void load_room_textures(bool water);

struct RoomView {
  int size = 192;  // the target is square
  bool culling = false;
  enum class Lighting { as_set, renderer, game };
  // Left as it is, turned on in the renderer, or through the game's own call.
  Lighting lighting = Lighting::as_set;
  double fov = 32.93;
  double zfar = 520;
  bool active_only = false;  // skip deactivated instances
  bool water = false;        // load the water frames
  bool shader = false;       // draw through the game's normal shader
};

class RoomPicture {
 public:
  explicit RoomPicture(RoomView view = {}) : view_(view) {}
  RoomPicture(const RoomPicture&) = delete;
  RoomPicture& operator=(const RoomPicture&) = delete;

  ::testing::AssertionResult start();
  void stop();

  // Installs the room as room 0 and begins the game in it: a whole room
  // text, or the placements of a 640x480 room "rm_NAME".
  ::testing::AssertionResult enter_text(const std::string& text, const std::string& name);
  ::testing::AssertionResult enter_body(const std::string& name, const std::string& body);
  // A room file under the tests' data folder, e.g. "rooms/rm_test_plants.txt".
  ::testing::AssertionResult enter_file(const std::string& relative);
  // The room already in rt::rooms()[0].
  void begin();

  // Camera at (x, y) looking down the screen's y; the picture it draws.
  Picture draw(double x, double y);
  int target() const { return target_; }

 private:
  RoomView view_;
  int target_ = -1;
};

}  // namespace testsupport
