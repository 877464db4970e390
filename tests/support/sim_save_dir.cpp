#include "support/sim_save_dir.hpp"

#include <system_error>

#include "engine/game_identity.hpp"
#include "runtime/audio/audio.hpp"
#include "runtime/files/base64.hpp"
#include "runtime/files/files.hpp"
#include "runtime/options.hpp"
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

}  // namespace testsupport
