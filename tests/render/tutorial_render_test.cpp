// The tutorial's first two signs as the room camera shows them while the
// dog runs through the opened gate: white text on translucent rounded
// plates lying on the ground by the lever and the coins. In Spanish the first sign breaks into two
// lines and its plate grows with it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "core/controller.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "runtime/files/files.hpp"
#include "runtime/loop.hpp"
#include "runtime/sim.hpp"
#include "support/image_compare.hpp"

namespace fs = std::filesystem;

namespace {

class TutorialPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pobbel-tutorial-pic-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    rt::files::set_save_dir(dir_);
  }
  void TearDown() override {
    if (save_document_open()) scr_close_savefile(0);
    rt::game_shutdown();
    global = Global{};
    rt::files::set_save_dir({});
    fs::remove_all(dir_);
  }
  void prepare(double lang) {
    scr_open_savefile("Pobbel_the_Mottlepuff_Temp");
    ini_write_real2("Misc", "lang", lang);
    scr_close_savefile(1);
  }
  // Start pressed on the level start card, then a run to the right over
  // the lever into the gateway.
  Picture shoot() {
    const fs::path shot = dir_ / "shot.png";
    rt::SimOptions o;
    o.save_dir = dir_.string();
    o.profile = 1;
    o.room = rm_tutorial;
    o.width = 480;
    o.height = 270;
    o.steps = 59;
    o.input_text = "10 key_down 13\n11 key_up 13\n14 key_down 39\n";
    o.screenshots = {{58, shot.string()}};
    std::ostringstream out, err;
    EXPECT_EQ(rt::sim_run(o, out, err), 0) << err.str();
    Picture p;
    EXPECT_TRUE(load_picture(shot.string(), p)) << err.str();
    return p;
  }
  fs::path dir_;
};

// Text edges may land a shade apart between drivers.
constexpr CompareTolerance kTolerance{12, 0.01};

TEST_F(TutorialPicture, FirstSignsInBothLanguages) {
  prepare(lang_english);
  EXPECT_TRUE(matches_reference(shoot(), "tutorial_signs", kTolerance));
  prepare(lang_spanish);
  EXPECT_TRUE(matches_reference(shoot(), "tutorial_signs_spanish", kTolerance));
}

}  // namespace
