#pragma once
// Copying the profile's save file out through Android's document picker and
// bringing one back in. Only on Android; elsewhere the entity removes itself.
#include <string>

#include "engine/stats.hpp"
#include "world/parents.hpp"

struct obj_save_file_export : obj_par_contr, ProgressSummary {
  double dlgImport = -1;
  std::string str_save_name;
  std::string str_display_save_name;
  std::string result;
  std::string msg_no_saf, msg_not_valid, msg_question, msg_not_loaded;

  void create() override;
  void alarm_0() override;
  void alarm_1() override;
  void async_dialog(int question, bool yes) override;
  void user_0() override;  // export
  void user_1() override;  // import
  void user_2() override;  // the player said yes: the import replaces the profile
};

// A save file's text is cut after this many lines when it is exported.
inline constexpr std::size_t export_max_lines = 10001;
