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

 private:
  std::filesystem::path dir_;
};

}  // namespace testsupport
