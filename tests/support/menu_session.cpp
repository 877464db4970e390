/*
 * Puts the process-wide game state into a newly started condition for one test and takes it apart
 * afterwards. That state lives outside the class, so two sessions cannot overlap, and stop() has
 * to run before another start().
 */
#include "support/menu_session.hpp"

#include <system_error>

#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "runtime/files/files.hpp"
#include "runtime/loop.hpp"
#include "runtime/platform.hpp"
#include "runtime/room.hpp"
#include "runtime/services.hpp"
#include "support/temp_dir.hpp"

namespace testsupport {

::testing::AssertionResult MenuSession::start(const std::string& stem) {
  dir_ = make_temp_dir(stem);
  if (dir_.empty()) return ::testing::AssertionFailure() << "no temporary folder";
  rt::files::set_save_dir(dir_);
  rt::game_shutdown();
  rt::platform_reset();
  global = Global{};
  rt::rooms_reset();
  rt::run_game_setup();
  rt::install_services();
  return ::testing::AssertionSuccess();
}

void MenuSession::stop() {
  if (save_document_open()) scr_close_savefile(0);
  rt::game_shutdown();
  rt::rooms_reset();
  rt::platform_reset();
  global = Global{};
  rt::files::set_save_dir({});
  // With an error code, a folder that cannot be removed does not throw out of the test's teardown.
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  dir_.clear();
}

}  // namespace testsupport
