#pragma once
// The game set up as it starts, with its services, saving into a fresh
// temporary folder; for the menu-room fixtures that need no input:
//
//   testsupport::MenuSession game;
//   void SetUp() override { ASSERT_TRUE(game.start("pobbel-mine")); }
//   void TearDown() override { game.stop(); }
//
// stop() closes any open save file, clears the game, its rooms, platform and
// globals, and removes the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport {

class MenuSession {
 public:
  ::testing::AssertionResult start(const std::string& stem);
  void stop();
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace testsupport
