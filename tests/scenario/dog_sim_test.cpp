// pobbel-sim drives the dog in the profile select once the intro is over:
// with keys, the pointer, a finger on the touch joystick and a virtual pad.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "runtime/files/files.hpp"
#include "runtime/loop.hpp"
#include "runtime/sim.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

class DogSim : public ::testing::Test {
 protected:
  fs::path dir_;
  void SetUp() override {
    dir_ = testsupport::make_temp_dir("pobbel-dogsim");
    ASSERT_FALSE(dir_.empty());
    // A language chosen before, so the intro runs straight through.
    rt::files::set_save_dir(dir_);
    scr_open_savefile("Pobbel_the_Mottlepuff_Temp");
    ini_write_real2("Misc", "lang", lang_english);
    scr_close_savefile(1);
    rt::files::set_save_dir({});
  }
  void TearDown() override {
    rt::game_shutdown();
    fs::remove_all(dir_);
  }
  // Runs the profile select for `steps` with the script; the dog's line.
  std::string run(long steps, const std::string& script, std::vector<std::string> extra = {}) {
    rt::SimOptions o;
    std::string error;
    std::vector<std::string> args = {
        "--save-dir", dir_.string(),         "--room",  "1",
        "--steps",    std::to_string(steps), "--print", "instances=obj_player"};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_TRUE(rt::sim_parse_args(args, o, error)) << error;
    o.input_text = script;
    std::ostringstream out, err;
    EXPECT_EQ(rt::sim_run(o, out, err), 0) << err.str();
    return out.str();
  }
  static double field(const std::string& line, int index) {
    std::istringstream in(line);
    std::string w;
    for (int i = 0; i <= index; ++i) in >> w;
    return std::stod(w);
  }
};

// Enter skips the company logo and then the title; the dog may move from then on.
const char* const kSkipIntro = "10 key_down 13\n11 key_up 13\n40 key_down 13\n41 key_up 13\n";

struct DriveCase {
  const char* name;
  const char* script;  // from step 60 on
  double min_dx, max_dx, min_dy, max_dy;
};

TEST_F(DogSim, KeysPointerTouchAndAVirtualPadDriveTheDog) {
  const std::string start = run(60, kSkipIntro);
  ASSERT_FALSE(start.empty());
  const double x0 = field(start, 2), y0 = field(start, 3);
  const DriveCase cases[] = {
      {"still", "", -0.5, 0.5, -0.5, 0.5},
      // Half a second down the brick road, short of the buttons below.
      {"keys", "60 key_down 40\n75 key_up 40\n", -0.5, 0.5, 40, 1000},
      {"pointer", "60 mouse_move 1200 360\n60 mouse_down left\n", 40, 1000, -20, 20},
      // A finger on a desktop screen picks a target as a click does.
      {"touch", "60 touch_down 0 40 360\n", -1000, -40, -20, 20},
      {"pad", "55 pad_connect 0 \"Sim Pad\" 15 6\n60 pad_axis 0 0 0.9\n", 40, 1000, -0.5, 0.5},
  };
  for (const DriveCase& dc : cases) {
    std::string line = run(90, std::string(kSkipIntro) + dc.script);
    ASSERT_FALSE(line.empty()) << dc.name;
    double dx = field(line, 2) - x0, dy = field(line, 3) - y0;
    EXPECT_GE(dx, dc.min_dx) << dc.name << ": " << line;
    EXPECT_LE(dx, dc.max_dx) << dc.name << ": " << line;
    EXPECT_GE(dy, dc.min_dy) << dc.name << ": " << line;
    EXPECT_LE(dy, dc.max_dy) << dc.name << ": " << line;
  }
}

}  // namespace
