// The screen check: aspect clamp, short side of at least 480, scale and the
// off-screen image; pointer-mode detection; the camera's fields of view.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/controller.hpp"
#include "engine/globals.hpp"
#include "runtime/input/input.hpp"
#include "runtime/options.hpp"
#include "runtime/platform.hpp"

namespace {

// A folder of this process's own: other runs of the suite may share /tmp.
std::filesystem::path unique_test_dir() {
  // The test info exists only while a test runs, so this may be called from SetUp or a test body,
  // but not from a static initialiser.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::filesystem::temp_directory_path() /
         ("pobbel_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
          std::to_string(::getpid()));
}

// The window size goes in; the remaining fields are the logical size, scale, aspect and off-screen
// flag expected from it.
struct WindowCase {
  int ww, wh;
  double width, height, s, ratio;
  bool surface;
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::platform_reset();
    rt::input::reset();
    dir_ = unique_test_dir();
    // Process numbers come round again, so a folder left by an earlier run may have the same name
    // and is emptied first.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    rt::set_save_dir_override(dir_.string());
    global.show_pause_button = 0;
  }
  void TearDown() override {
    rt::set_save_dir_override("");
    std::filesystem::remove_all(dir_);
    // Undoes a platform kind set by a test, so that it does not reach the tests after it.
    rt::platform_reset();
  }
  std::filesystem::path dir_;
};

TEST_F(ScreenTest, WindowSizesGiveTheLogicalScreen) {
  // The scale is the short logical side over 720. 3000x1000 has aspect 3, cut to 2.1: width 2100,
  // scale 1000 / 720 = 1.3889. 800x400 grows by 480 / 400 to 960x480. 300x1000 needs both: the
  // height is cut to 300 * 2.1 = 630, then both sides grow by 1.6 to 480x1008. The off-screen
  // image is expected just where the aspect was cut.
  const WindowCase cases[] = {
      {1920, 1080, 1920, 1080, 1.5, 1.7778, false}, {1280, 720, 1280, 720, 1, 1.7778, false},
      {3000, 1000, 2100, 1000, 1.3889, 2.1, true},  {2560, 1080, 2268, 1080, 1.5, 2.1, true},
      {800, 400, 960, 480, 0.6667, 2, false},       {320, 480, 480, 720, 0.6667, 0.6667, false},
      {300, 1000, 480, 1008, 0.6667, 0.4762, true},
  };
  for (const WindowCase& k : cases) {
    // A new controller for each case keeps the surface flag of one window from carrying over to
    // the next.
    obj_controller c;
    rt::input::set_window_size(k.ww, k.wh);
    scr_screen_size(c, 0);
    EXPECT_EQ(global.width, k.width) << k.ww << "x" << k.wh;
    EXPECT_EQ(global.height, k.height) << k.ww << "x" << k.wh;
    EXPECT_NEAR(global.s, k.s, 1e-4) << k.ww << "x" << k.wh;
    EXPECT_NEAR(global.ratio, k.ratio, 1e-4) << k.ww << "x" << k.wh;
    EXPECT_EQ(c.application_surface, k.surface) << k.ww << "x" << k.wh;
  }
}

// A window whose short side is scaled up to 480 keeps the fraction of the
// long one: the aspect is the window's own.
TEST_F(ScreenTest, TheLogicalScreenKeepsItsFraction) {
  obj_controller c;
  rt::input::set_window_size(1000, 477);
  scr_screen_size(c, 0);
  // About 1006.29, so a width rounded to whole pixels would fail here.
  EXPECT_NEAR(global.width, 1000.0 / 477 * 480, 1e-9);
  EXPECT_EQ(global.height, 480);
  EXPECT_NEAR(global.ratio, 1000.0 / 477, 1e-9);
  EXPECT_NEAR(global.s, 480.0 / 720, 1e-9);
}

TEST_F(ScreenTest, MacOsKeepsTheOffScreenImage) {
  // The same window size gives no off-screen image in the table above, so the platform kind alone
  // makes the difference. It must be set before the screen check runs.
  rt::platform().kind = rt::PlatformKind::macos;
  obj_controller c;
  rt::input::set_window_size(1920, 1080);
  scr_screen_size(c, 0);
  EXPECT_TRUE(c.application_surface);
}

TEST_F(ScreenTest, ZeroSizedWindowKeepsTheLastScreen) {
  obj_controller c;
  rt::input::set_window_size(1280, 720);
  scr_screen_size(c, 0);
  // A window of no size has no aspect to work from, so the values of the first check must stand.
  rt::input::set_window_size(0, 0);
  scr_screen_size(c, 1);
  EXPECT_EQ(global.width, 1280);
  EXPECT_EQ(global.height, 720);
  EXPECT_EQ(global.s, 1);
}

TEST(CameraTest, FieldsOfViewFollowTheAspect) {
  struct Case {
    double ratio, fov_h, fov_v;
  };
  // The first and last ratios are the limits of the aspect clamp. In each row tan(fov_h / 2) /
  // tan(fov_v / 2) equals the ratio, so at 1 both angles are the same.
  const Case cases[] = {{1 / 2.1, 30.745, 60},
                        {0.5625, 32.507, 54.795},
                        {1, 41.186, 41.186},
                        {16.0 / 9, 55.437, 32.93},
                        {2.1, 60.863, 31.256}};
  for (const Case& k : cases) {
    const double h = camera_fov_h(k.ratio);
    EXPECT_NEAR(h, k.fov_h, 2e-3) << k.ratio;
    // The vertical angle is worked out from the computed horizontal one, not the table's, so an
    // error in the first shows up in both checks.
    EXPECT_NEAR(camera_fov_v(h, k.ratio), k.fov_v, 2e-3) << k.ratio;
  }
}

}  // namespace
