#pragma once
// The settings room (room 4): the profile's settings as floor buttons, the
// section titles and, on desktop systems, where the save file lives.
#include <string>

#include "frontend/menu_frame.hpp"

struct obj_settings : obj_menu_controller {
  void create() override;
  void room_start() override;
  void end_step() override;
  void draw() override;
  void room_end() override;
};

struct obj_settings_text : obj_par_contr {
  std::string ttl_room, ttl_window, ttl_touch, ttl_fx, ttl_music, ttl_backup;
  // "Save File Location:#" and the folder; width and height -1 where the
  // system shows no location.
  std::string save_location;
  double save_location_width = -1, save_location_height = -1;
  // Half the measured width of each title plus 8: the plates' half widths.
  double w_room = 0, w_first = 0, w_fx = 0, w_music = 0, w_backup = 0;

  void create() override;
  void draw() override;
};

// The room's creation code: which buttons the system gets, their captions
// and their markers from the profile's stored settings; the walls that
// follow the button groups present.
void scr_settings_room_code();

// The walls that exist only on some systems, by where they stand in the
// room: `group` is one of the settings_wall_* kinds.
enum SettingsWallGroup {
  settings_wall_no_pair,     // closes the window/touch place where neither exists
  settings_wall_pair,        // frames the window or touch pair
  settings_wall_android,     // frames the import and export buttons
  settings_wall_not_android  // closes the backup place
};
struct SettingsWall {
  double x, y;
  SettingsWallGroup group;
};
inline constexpr SettingsWall settings_platform_walls[] = {
    {224, 608, settings_wall_no_pair}, {224, 640, settings_wall_pair},
    {512, 640, settings_wall_pair},    {704, 640, settings_wall_android},
    {992, 640, settings_wall_android}, {704, 608, settings_wall_not_android},
};
