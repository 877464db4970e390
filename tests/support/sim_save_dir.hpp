#pragma once
// A save folder for tests that run the game through the sim: fresh for the
// running test, the game's save folder while it lasts, with English already
// chosen so no language card opens.
//
//   testsupport::SimSaveDir save_;
//   void SetUp() override { ASSERT_TRUE(save_.start("pobbel_mine")); }
//   void TearDown() override { save_.stop(); }  // also stops every sound
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport {

class SimSaveDir {
 public:
  ::testing::AssertionResult start(const std::string& stem);
  void stop();
  const std::filesystem::path& dir() const { return dir_; }
  // The game from its start into `room` with profile 1 on Linux, then
  // `steps` steps of the input script; every sound is stopped first.
  void run_room(int room, long steps, const std::string& script) const;

 private:
  std::filesystem::path dir_;
};

// An input script line pair: the key goes down at `step` and up one later.
std::string tap_key(int step, int code);

}  // namespace testsupport
