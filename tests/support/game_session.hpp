#pragma once
// The whole game set up as it starts, with its services and input, saving
// into a fresh temporary folder; for scenario fixtures:
//
//   testsupport::GameSession game;
//   void SetUp() override { ASSERT_TRUE(game.start("pobbel-mine")); }
//   void TearDown() override { game.stop(); }
//
// stop() closes any open save file, clears the game, its rooms, input,
// platform and globals, and removes the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport {

class GameSession {
 public:
  ::testing::AssertionResult start(const std::string& stem);
  void stop();
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace testsupport
