/*
 * Gives tests that run the whole game a private save folder and a way to play a scripted run in
 * it. start() creates the folder, makes it the override and seeds the shared file; run_room() then
 * passes the same folder to the sim, so start() must have succeeded first. stop() ends the
 * override before it deletes the folder.
 */
#include "support/sim_save_dir.hpp"

#include <sstream>
#include <system_error>

#include "engine/game_identity.hpp"
#include "runtime/audio/audio.hpp"
#include "runtime/files/base64.hpp"
#include "runtime/files/files.hpp"
#include "runtime/options.hpp"
#include "runtime/sim.hpp"
#include "support/temp_dir.hpp"

namespace testsupport {

::testing::AssertionResult SimSaveDir::start(const std::string& stem) {
  dir_ = make_test_temp_dir(stem);
  if (dir_.empty()) return ::testing::AssertionFailure() << "no temporary folder";
  rt::set_save_dir_override(dir_.string());
  if (!rt::files::write_text(save_shared_file, rt::files::base64_encode("[Misc]\nlang=0\n")))
    return ::testing::AssertionFailure() << "cannot write the shared file";
  return ::testing::AssertionSuccess();
}

void SimSaveDir::stop() {
  rt::set_save_dir_override("");
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  dir_.clear();
  rt::audio::stop_all();
}

void SimSaveDir::run_room(int room, long steps, const std::string& script) const {
  rt::audio::stop_all();
  rt::SimOptions o;
  std::string error;
  EXPECT_TRUE(
      rt::sim_parse_args({"--save-dir", dir_.string(), "--room", std::to_string(room), "--profile",
                          "1", "--steps", std::to_string(steps), "--platform", "linux"},
                         o, error))
      << error;
  // The script travels as text in the options, set after the arguments are parsed into the same
  // object.
  o.input_text = script;
  std::ostringstream out, err;
  EXPECT_EQ(rt::sim_run(o, out, err), 0) << err.str();
}

// For step 5 and code 32 this gives the lines "5 key_down 32" and "6 key_up 32", so scripts can be
// joined from several taps.
std::string tap_key(int step, int code) {
  return std::to_string(step) + " key_down " + std::to_string(code) + "\n" +
         std::to_string(step + 1) + " key_up " + std::to_string(code) + "\n";
}

}  // namespace testsupport
