/*
 * Holds the state of the whole run on one persistent entity, with a small start-up entity that
 * sizes its room and hands over to the first real one. Game start sets up globals, rendering and
 * saved choices; room start reloads what depends on the room and the profile. In a step,
 * begin_step refreshes devices, step runs steering, cards and device checks, and end_step advances
 * the card fade and the sway. Pausing is split: scr_go_back arms an alarm, alarm_2 stops the game,
 * and room_end cancels an alarm that hasn't fired.
 */
#include "core/controller.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/cards.hpp"
#include "core/core_services.hpp"
#include "core/gamepad_layouts.hpp"
#include "core/player.hpp"
#include "core/start_tables.hpp"
#include "core/steering.hpp"
#include "core/trailer.hpp"
#include "engine/android_extension.hpp"
#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/input_layer.hpp"
#include "engine/render_state.hpp"
#include "engine/save_store.hpp"
#include "engine/shaders.hpp"
#include "presentation/shadows.hpp"
#include "runtime/device.hpp"
#include "runtime/frame_stats.hpp"
#include "runtime/input/input.hpp"
#include "runtime/options.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/platform.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "world/couch.hpp"

// The deepest drawer: its draw sets the room camera before anything of the
// world is drawn.
RT_TYPE(obj_controller, obj_par_contr,
        {.depth = 1000000,
         .persistent = true,
         .shown = {
                   rt::shown_field("movement", &obj_controller::movement),
                   rt::shown_field("control_direction", &obj_controller::control_direction),
                   rt::shown_field("hkeys", &obj_controller::hkeys),
                   rt::shown_field("vkeys", &obj_controller::vkeys),
                   rt::shown_field("skip_keys", &obj_controller::skip_keys),
                   rt::shown_field("move_mouse_x", &obj_controller::move_mouse_x),
                   rt::shown_field("move_mouse_y", &obj_controller::move_mouse_y),
                   rt::shown_field("mouse_x_in_room", &obj_controller::mouse_x_in_room),
                   rt::shown_field("mouse_y_in_room", &obj_controller::mouse_y_in_room),
                   rt::shown_field("move_mouse_timer", &obj_controller::move_mouse_timer),
                   rt::shown_field("mouse_released", &obj_controller::mouse_released),
                   rt::shown_field("fov_h", &obj_controller::fov_h),
                   rt::shown_field("fov_v", &obj_controller::fov_v),
                   rt::shown_field("pause_type", &obj_controller::pause_type),
                   rt::shown_field("selected_btn", &obj_controller::selected_btn),
                   rt::shown_field("pause_fade", &obj_controller::pause_fade),
                   rt::shown_field("pause_control_timer", &obj_controller::pause_control_timer),
                   rt::shown_field("mouse_was_reset", &obj_controller::mouse_was_reset),
                   rt::shown_field("can_control_pause", &obj_controller::can_control_pause),
                   rt::shown_field("gp_can_control_pause", &obj_controller::gp_can_control_pause),
                   rt::shown_field("joy_was_reset", &obj_controller::joy_was_reset),
                   rt::shown_field("old_gp_devices", &obj_controller::old_gp_devices),
                   rt::shown_field("message_button_2", &obj_controller::message_button_2),
                   rt::shown_field("is_controller_not_hud", &obj_controller::is_controller_not_hud),
                   rt::shown_field("width_old", &obj_controller::width_old),
                   rt::shown_field("height_old", &obj_controller::height_old),
                   rt::shown_field("old_mouse_x", &obj_controller::old_mouse_x),
                   rt::shown_field("old_mouse_y", &obj_controller::old_mouse_y),
                   rt::shown_field("screen_was_resized", &obj_controller::screen_was_resized),
                   rt::shown_field("old_show_cursor", &obj_controller::old_show_cursor),
                   rt::shown_field("application_surface", &obj_controller::application_surface),
                   rt::shown_field("saved_fullscreen", &obj_controller::saved_fullscreen),
                   rt::shown_field("android_has_touch", &obj_controller::android_has_touch),
                   rt::shown_field("old_gamepad_count", &obj_controller::old_gamepad_count),
                   rt::shown_field("sway_speed", &obj_controller::sway_speed),
                   rt::shown_field("trailer_rooms", &obj_controller::trailer_rooms),
                   rt::shown_field("trailer_paths", &obj_controller::trailer_paths),
                   rt::shown_field("trailer_voices", &obj_controller::trailer_voices),
                   rt::shown_field("trailer_voices_names", &obj_controller::trailer_voices_names),
                   rt::shown_field("trailer_coins", &obj_controller::trailer_coins),
                   rt::shown_field("trailer_food", &obj_controller::trailer_food),
                   rt::shown_field("trailer_time", &obj_controller::trailer_time),
                   rt::shown_field("trailer_total_rooms", &obj_controller::trailer_total_rooms),
                   rt::shown_field("trailer_room", &obj_controller::trailer_room),
                   rt::shown_field("trailer_path", &obj_controller::trailer_path),
                   rt::shown_field("trailer_path_point", &obj_controller::trailer_path_point),
                   rt::shown_field("trailer_fade_out", &obj_controller::trailer_fade_out),
                   rt::shown_field("trailer_fade_alpha", &obj_controller::trailer_fade_alpha),
                   rt::shown_field("level", &obj_controller::level),
                   rt::shown_field("is_menu", &obj_controller::is_menu),
                   rt::shown_field("room_has_holes", &obj_controller::room_has_holes),
                   rt::shown_field("hazard_count", &obj_controller::hazard_count),
                   rt::shown_field("level_food", &obj_controller::level_food),
                   rt::shown_field("txt_tr", &obj_controller::txt_tr),
                   rt::shown_field("txt_br", &obj_controller::txt_br),
                   rt::shown_field("txt_bl", &obj_controller::txt_bl),
                   rt::shown_field("run_finished", &obj_controller::run_finished),
                   rt::shown_field("run_lost", &obj_controller::run_lost)}});
RT_TYPE(obj_game_startup, rt::Entity);

namespace {

// A stored number clamped to lo..hi and taken to the nearest whole number.
double clamp_round(double v, double lo, double hi) {
  // Clamping comes first and the callers' bounds are whole numbers, so rounding can't leave the
  // range. With bounds 0 and 4, a stored 7 gives 4 and 2.6 gives 3.
  return std::round(std::clamp(v, lo, hi));
}

// The hooks are plain function members that other code can replace. By default the facts loader
// just blanks the list.
void set_default_services(CoreServices& s) {
  s.window_fullscreen = [] { return rt::render::window_fullscreen(); };
  s.set_window_fullscreen = [](bool on) { rt::render::window_set_fullscreen(on); };
  s.load_random_facts = [] { global.facts_list.fill(""); };
}

}  // namespace

CoreServices& core_services() {
  // Built on the first call, so the defaults are in place before any caller can use or replace a
  // hook.
  static CoreServices s = [] {
    CoreServices d;
    set_default_services(d);
    return d;
  }();
  return s;
}

void core_services_reset() {
  // Goes straight to the renderer, not through the hook, which may have been replaced. The hooks
  // are then put back to their defaults.
  rt::render::window_set_fullscreen(false);
  set_default_services(core_services());
}

// Null while no controller exists, so callers test the result before using it.
obj_controller* controller() {
  // Looked up each time: a finished run or a test clears the world under us.
  return rt::instance_find<obj_controller>(0);
}

// ---- create and game start ------------------------------------------------

void obj_controller::create() {
  global.cheat_ghost = 0;
  global.cheat_invincible = 0;
  global.overscan_v = 0;
  global.overscan_h = 0;
  mouse_was_reset = 0;
  skip_keys = 0;
  // Starting from the real state means that a device without a keyboard isn't reported as having
  // lost one.
  if (rt::platform_is_android()) global.keyboard_connected = android_keyboard() ? 1 : 0;
  global.touch_or_mouse_was_used = pointer_kind_none;
  global.is_beach = 0;
  global.is_snowy = 0;
  pause_fade = 0;
  move_mouse_x = move_mouse_y = target_none;
  mouse_x_in_room = mouse_y_in_room = target_none;
  fov_v = fov_h = -1;
  move_mouse_timer = 0;
  mouse_released = 0;
  old_show_cursor = -99;
  global.trailer = 0;
  scr_trailer_init(*this);
}

void obj_controller::game_start() {
  using rt::PlatformKind;
  const PlatformKind kind = rt::platform().kind;
  // With no room noted here, room_start stays where it is and doesn't jump on.
  global.new_room = new_room_none;
  global.old_player_x = -1;
  global.old_player_y = -1;

  // The game draws its own pointer image where the system one is hidden.
  if (rt::platform_is_desktop() ||
      ((kind == PlatformKind::win8 || kind == PlatformKind::uwp) && !device_has_touchscreen()))
    window_set_show_cursor(false);
  audio_listener_orientation(0, 0, -1, 0, 1, 0);

  application_surface = kind == PlatformKind::macos;
  if (kind == PlatformKind::macos) old_gamepad_count = 0;

  old_mouse_x = rt::input::mouse_x();
  old_mouse_y = rt::input::mouse_y();
  screen_was_resized = 2;

  // An empty map until the shadow entity paints one in a room with the dog.
  shadow_map_start();

  rt::render::light_define_direction(0, -1, -1, -2, 0xFFFFFF);
  rt::render::light_enable(0, true);
  rt::render::set_culling(true);
  rt::render::set_alpha_test(true);
  rt::render::texture_set_repeat(true);

  can_control_pause = 0;
  gp_can_control_pause = 0;
  global.hadge = 0;

  saved_fullscreen = 1;
  global.dont_play_button_sound = 0;
  global.tutorial_done = 0;
  global.fog_is_enabled = 1;
  global.my_lighting = 1;
  // The same value goes to d3d_light_define_ambient_2 further down; change both together, or the
  // stored and the applied ambient differ.
  global.my_ambient = 4210752;
  global.my_alpha = 0;
  global.shader_input_cur = -1;
  global.touch_joystick_setting = 1;
  global.touch_joystick_fade = 0;

  // The extension's answer is stored before device_has_touchscreen is asked, the same order as in
  // begin_step.
  if (rt::platform_is_android()) {
    android_has_touch = android_touch_screen() ? 1 : 0;
    device_store_android_has_touch(android_has_touch);
  }
  global.has_touch = device_has_touchscreen() ? 1 : 0;

  global.my = global.mx = 0;
  global.control_start = 0;
  global.current_mouse = -1;
  global.ms = global.md = 0;
  global.use_touch_joystick = global.has_touch;
  global.message_text.clear();
  global.message_title.clear();
  global.message_button.clear();
  global.music_is_playing = 0;
  global.gp = gp_pointer;
  global.is_large_room = 0;
  global.audio_volume = 1;
  global.str_valid_check = game_application_id;
  global.shadows_texture = -1;

  // The shader path's handles, fetched before the first mode refresh.
  rt::start_trace("controller create");
  // The shaders have to exist before their samplers and uniforms can be looked up below.
  shaders_create();
  rt::start_trace("shaders created");
  if (shader_path()) {
    global.u_txtShadow = rt::render::shader_sampler(shd_shadows, "txtShadow");
    global.u_txtShadow_big_room = rt::render::shader_sampler(shd_shadows_big_room, "txtShadow");
    global.shader_input = rt::render::shader_uniform(shd_normal, "input_values");
  }

  d3d_set_lighting_2(1);
  d3d_light_define_ambient_2(4210752);
  scr_allow_alpha(0);

  // begin_step flips this before testing it, so the first device poll falls in the second step.
  global.odd_step = 1;
  global.s = 1;
  global.coin_dir = 0;
  global.zoom_out = 0;
  global.display_resume = global.display_restart = global.display_exit = 1;
  global.pause = 0;
  global.display_fact = 0;
  global.show_intro = 1;

  // The last slot plus one, since loops run below this number: a last slot of 2 gives 3 and covers
  // slots 0 to 2, empty ones among them.
  global.gamepad_devices = gamepad_is_supported_2() ? scr_gamepad_last() + 1 : 0;

  selected_btn = pause_btn_none;
  alarm[alarm_last_profile] = 1;
  global.sway_h = global.sway_v = 0;
  sway_speed = 0.001;
  global.user = profile_none;

  // The shared file: pointer mode and the language.
  scr_open_savefile(save_shared_file);
  global.show_pause_button = bool_2(ini_read_real("Misc", "show_pause_button", 0)) ? 1 : 0;
  // A missing entry reads as lang_unset, which brings up the prompt below. Other stored numbers
  // are held to -1 to 1.
  global.is_spanish = clamp_round(ini_read_real("Misc", "lang", lang_unset), -1, 1);
  scr_close_savefile(0);
  if (rt::platform_is_android()) android_set_language(global.is_spanish);
  if (global.is_spanish == lang_unset) {
    // Up at once: room 0 has no physics world to pause.
    global.pause = 1;
    // In both languages, since none is chosen yet. The two labels must stay in this order:
    // scr_go_back takes button 1 as English and button 2 as Spanish.
    global.message_text = "Text Language/Idioma de texto";
    pause_type = pause_language_prompt;
    global.message_button = "English";
    message_button_2 = "Espa\xc3\xb1ol";
  }

  // Comes after the language has been read. When the prompt is answered, scr_go_back loads the
  // facts again.
  core_services().load_random_facts();

  rt::render::set_draw_colour(0xFFFFFF);
  global.pause_button_right = 120;
  global.pause_button_left = 0;
  old_gp_devices = 0;
  if (kind == PlatformKind::macos && gamepad_is_supported_2())
    for (int slot = 0; slot <= 8; ++slot) gamepad_set_button_threshold_2(slot, 0.13);
  is_controller_not_hud = 1;
  control_direction = 90;
  global.player_direction = 90;
  // The same delay that scr_card_controls rearms, so the language prompt also waits it out.
  pause_control_timer = 2;

  rt::start_trace("controller set-up");
  load_texture_table();
  shadow_images_load();
  rt::start_trace("texture table");
  fill_challenge_times();
  build_shared_models();
  rt::start_trace("shared models");
}

// The last profile's settings, one step after the start.
void obj_controller::alarm_3() {
  // The shared file names the last profile, and that profile's own file holds the settings. The
  // first is closed before the second is opened.
  scr_open_savefile(save_shared_file);
  double last = clamp_round(ini_read_real("Misc", "LastProfile", 0), 0, 4);
  scr_close_savefile(0);
  scr_open_savefile(save_profile_file_name(last));
  if (scr_is_windowed_os()) {
    saved_fullscreen = bool_2(ini_read_real("Settings", "Fullscreen", 1)) ? 1 : 0;
    // The window is switched only when its state differs from the stored one, and then through the
    // replaceable hook.
    if ((saved_fullscreen == 1) != core_services().window_fullscreen())
      core_services().set_window_fullscreen(saved_fullscreen == 1);
  }
  // The saved joystick choice matters only with a touch screen. A missing entry keeps the present
  // setting; without touch the joystick is off.
  if (global.has_touch == 1) {
    global.touch_joystick_setting =
        bool_2(ini_read_real("Settings", "Touch_Joystick", global.touch_joystick_setting)) ? 1 : 0;
    global.use_touch_joystick = global.touch_joystick_setting;
  } else {
    global.use_touch_joystick = 0;
  }
  scr_sound_volume(std::clamp(ini_read_real("Settings", "FX", 0.75), 0.0, 1.0));
  scr_music_volume(std::clamp(ini_read_real("Settings", "Music", 0.75), 0.0, 1.0));
  scr_close_savefile(0);
}

namespace {
// Straight on into a room as a profile (0: none chosen yet), for a run that
// begins further on.
void enter_room_as(int room, int profile) {
  // Clamped so that the number always fits one of the profile files, whatever the harness passes.
  global.user = std::clamp(profile, 0, 4);
  // A run that starts past the profile select never meets the logo intro;
  // it counts as seen, as it would be on the way there.
  if (room != rm_profile_select) global.show_intro = 0;
  room_goto_2(room);
}

// The room start-up goes on to: the profile select, or where a harness
// begins the run (the hook only names it to the function it is given).
int startup_next_room() {
  // The hook gets a function that only notes the room, so asking changes nothing. With no hook the
  // profile select stands.
  int next = rm_profile_select;
  rt::run_start_hook([&next](int room, int) { next = room; });
  return next;
}
}  // namespace

void obj_game_startup::create() {
  width_old = height_old = -1;
  // The room change waits for an alarm, so this room is entered and stepped first.
  alarm[1] = 1;
  // Its images decode while this room is set up and drawn.
  rt::room_expect(startup_next_room());
}

void obj_game_startup::alarm_1() {
  // A harness may begin the run in another room; otherwise the profile select.
  if (rt::run_start_hook(enter_room_as)) return;
  room_goto_2(rm_profile_select);
}

void obj_game_startup::step() {
  scr_screen_size(*this, 0);
  // The start-up room takes the screen's size, read after scr_screen_size has run for this step.
  rt::RoomRecord& r = rt::rooms()[rt::room()];
  r.width = global.width;
  r.height = global.height;
}

// ---- rooms ------------------------------------------------------------------

namespace {

const rt::TypeInfo* type_named(const char* name) {
  return rt::type_by_name(name);
}

// Null when the type isn't registered or has no instance. room_start uses the result only as a yes
// or no.
rt::Entity* first_of(const char* type_name) {
  const rt::TypeInfo* t = type_named(type_name);
  return t ? rt::world().nth(t, 0) : nullptr;
}

}  // namespace

void room_goto_2(int room) {
  // Deactivated instances are woken before the change is requested, so use this function and not
  // rt::room_goto directly. The change itself comes later: callers go on running, and
  // rt::room_pending reports it meanwhile.
  rt::instance_activate_all();
  rt::room_goto(room);
}

void room_restart_2() {
  rt::instance_activate_all();
  // On Android a restart takes a detour: the present room is noted in new_room and the game goes
  // to rm_stats, whose room_start sends it back here. Elsewhere the room restarts directly.
  if (rt::platform_is_android()) {
    global.new_room = rt::room();
    rt::room_goto(rm_stats);
  } else {
    rt::room_restart();
  }
}

double scr_is_menu() {
  int r = rt::room();
  // Relies on the menu rooms having consecutive ids from rm_profile_select to rm_challenges. A
  // room added between them counts as a menu.
  return r >= rm_profile_select && r <= rm_challenges ? 1 : 0;
}

void obj_controller::room_end() {
  // A card asked for in the room being left belongs to it.
  alarm[alarm_pause_latch] = -1;
  shadow_map_release();
  global.level_corn = global.level_bush = global.level_boulders = global.level_vase = 0;
  // These sounds belong to things in the room and would otherwise play on into the next one.
  for (int snd : {snd_fan, snd_whirlpool, snd_bomb_fuse, snd_explode, snd_wind_mill, snd_fire,
                  snd_car, snd_spike_ball})
    audio_stop_sound_2(snd);
  old_mouse_x = rt::input::mouse_x();
  old_mouse_y = rt::input::mouse_y();
  screen_was_resized = 2;
  move_mouse_x = move_mouse_y = target_none;
}

void obj_controller::room_start() {
  const int r = rt::room();
  const obj_couch* couch = rt::instance_find<obj_couch>(0);
  // Once the intro has been seen, a room without a couch ignores skip keys for its first 15 steps,
  // until alarm_4 clears the flag.
  if (global.show_intro == 0 && !couch) {
    skip_keys = 1;
    alarm[alarm_skip_keys] = 15;
  }
  room_has_holes = first_of("obj_hole") ? 75 : 0;
  global.is_beach = first_of("obj_beach") ? 1 : 0;
  scr_player_wake_ready();
  global.is_snowy = first_of("obj_snow_falling") ? 1 : 0;
  // The second half of the Android restart. The note is cleared, or the target room would send
  // itself round again. There is no return, so the rest still runs for the room passed through.
  if (global.new_room != new_room_none) {
    room_goto_2(static_cast<int>(global.new_room));
    global.new_room = new_room_none;
  }
  mouse_released = 0;
  mouse_x_in_room = target_none;
  // Lets scr_gameover work again; it acts only once between two room starts.
  run_finished = run_lost = 0;
  width_old = height_old = -1;
  old_mouse_x = rt::input::mouse_x();
  old_mouse_y = rt::input::mouse_y();
  screen_was_resized = 2;
  scr_screen_size(*this, 0);
  txt_tr.clear();
  txt_br.clear();
  txt_bl.clear();
  is_menu = scr_is_menu();
  // One long side is enough: a room of 1536 by 800 counts as large.
  global.is_large_room = rt::room_width() >= 1536 || rt::room_height() >= 1536 ? 1 : 0;
  if (r != rm_intro) rt::phys::world().setup(0, 0, 5, 30);
  // Without a couch the number from the last level is kept, so in menus it isn't the present
  // room's.
  if (couch) level = couch->level;
  level_food.fill(0);
  // These four rooms don't belong to a chosen profile's play, so no profile file is read and the
  // volumes stay as they were.
  if (r != rm_profile_select && r != rm_about && r != rm_delete_profile && r != rm_intro) {
    scr_open_savefile(save_profile_file_name(global.user));
    scr_music_volume(std::clamp(ini_read_real("Settings", "Music", 0.75), 0.0, 1.0));
    scr_sound_volume(std::clamp(ini_read_real("Settings", "FX", 0.75), 0.0, 1.0));
    // Only the setting is read here when there is a touch screen; begin_step works out from it,
    // every step, whether the joystick is used.
    if (global.has_touch == 1)
      global.touch_joystick_setting =
          bool_2(ini_read_real("Settings", "Touch_Joystick", global.touch_joystick_setting)) ? 1
                                                                                             : 0;
    else
      global.use_touch_joystick = 0;
    global.coins_collected = clamp_round(ini_read_real("Coins", "Total", 0), 0, 999999);
    // The keys are built from level, so this has to come after the couch has supplied it. Menus
    // keep the zeros filled in above.
    if (is_menu == 0)
      for (int k = 0; k < 4; ++k)
        level_food[k] = bool_2(ini_read_real("Collectables", level_food_key(level, k), 0)) ? 1 : 0;
    scr_close_savefile(0);
  }
  global.coins_level = 0;
  const double rw = rt::room_width(), rh = rt::room_height();
  rt::with<obj_par_wall>([&](obj_par_wall& w) {
    // Walls placed outside the room lose their part in the physics but stay as entities. A wall
    // exactly on the border stays active, and a negative body means there is none to switch.
    if (w.body >= 0 && (w.x < 0 || w.y < 0 || w.x > rw || w.y > rh))
      rt::phys::world().set_active(w.body, false);
  });
  hazard_count = rt::instance_number<obj_par_hazerd>();
  // Leads to the level's start card, which a trailer must not show.
  if (global.trailer == 0) alarm[alarm_level_start] = 1;
  alarm[alarm_trailer_end] = -1;
  // Comes last, so the trailer starts from a room that is fully set up.
  if (global.trailer == 1) scr_trailer_room_start(*this);
}

// ---- timers -------------------------------------------------------------------

// The pause latch.
void obj_controller::alarm_2() {
  // The flag and the physics stop together, and scr_go_back releases them together. From here on
  // it closes the card and no longer opens one.
  global.pause = 1;
  rt::phys::world().set_paused(true);
}

void obj_controller::alarm_4() {
  skip_keys = 0;
}

void obj_controller::alarm_5() {
  // The couch marks a level, so other rooms get no start card. The type is set first because
  // scr_go_back reads it on opening.
  if (rt::instance_exists<obj_couch>()) {
    pause_type = pause_level_start;
    scr_go_back(0);
  }
}

// The suspend watch.
void obj_controller::alarm_6() {
  // step arms this alarm again on every step of a level outside a trailer, so a suspended device
  // is noticed soon. A game already paused is left alone.
  if (global.pause == 0 && rt::device::suspended() && rt::instance_exists<obj_couch>()) {
    global.message_title.clear();
    pause_type = pause_menu;
    scr_go_back(0);
  }
}

void obj_controller::alarm_8() {
  scr_trailer_voice(*this);
}

void obj_controller::alarm_9() {
  scr_trailer_last_fade(*this);
}

// ---- begin-step and end-step --------------------------------------------------

void obj_controller::begin_step() {
  // Alternates between 0 and 1, so the device queries below run on every second step. The Android
  // mouse check in step uses the other half.
  global.odd_step = 1 - global.odd_step;
  if (global.odd_step == 1) {
    if (rt::platform_is_android()) {
      android_has_touch = android_touch_screen() ? 1 : 0;
      device_store_android_has_touch(android_has_touch);
      global.touch_or_mouse_was_used = android_touch_or_mouse();
    } else {
      global.touch_or_mouse_was_used = pointer_kind_none;
    }
    double t = device_has_touchscreen() ? 1 : 0;
    if (t != global.has_touch) {
      global.has_touch = t;
      // Only the settings room restarts when a touch screen comes or goes; other rooms pick up the
      // new value as they run.
      if (rt::room() == rm_settings) room_restart_2();
    }
  }
  // Worked out afresh each step: the joystick needs a touch screen, the player's setting, and a
  // last pointer that wasn't a mouse. Off Android the kind is always none, so the setting alone
  // decides.
  if (global.has_touch == 0)
    global.use_touch_joystick = 0;
  else
    global.use_touch_joystick =
        global.touch_or_mouse_was_used != pointer_kind_mouse && global.touch_joystick_setting == 1
            ? 1
            : 0;
  if (global.pause == 1) global.touch_joystick_fade = 0;
  // The count is refreshed before the remapping, so both follow pads that come and go within the
  // same step.
  global.gamepad_devices = scr_gamepad_last() + 1;
  scr_remap_gamepads();

  const int r = rt::room();
  if (scr_is_windowed_os() && r != rm_intro && r != rm_profile_select && r != rm_delete_profile &&
      r != rm_about) {
    // Compared with the last saved state, so the profile file is written once per change and not
    // at every step. The four rooms excluded above write nothing.
    const double fs = core_services().window_fullscreen() ? 1 : 0;
    if (fs != saved_fullscreen) {
      scr_open_savefile(save_profile_file_name(global.user));
      ini_write_real2("Settings", "Fullscreen", fs);
      scr_close_savefile(1);
      saved_fullscreen = fs;
    }
  }
  if (global.pause == 1) return;
  // Runs 0, 2, 4 up to 360 and then back to 0, a cycle of 181 steps. The return above holds it
  // still during a pause.
  if (global.coin_dir < 360)
    global.coin_dir += 2;
  else
    global.coin_dir = 0;
}

void obj_controller::end_step() {
  if (global.pause == 1) {
    // From 0 the tenth step brings this to about 1, the first value above the 0.98 that
    // scr_card_controls waits for. The step after sets it to exactly 1.
    if (pause_fade < 0.98)
      pause_fade += 0.1;
    else
      pause_fade = 1;
  } else {
    pause_fade = 0;
  }
  if (global.pause == 1) return;
  global.sway_h += sway_speed;
  global.sway_v -= sway_speed;
  // Counted in whole thousandths so that 0.030 never turns it.
  if (std::abs(std::round(global.sway_h * 1000)) > 30) sway_speed = -sway_speed;
  // Keeps the vertical sway an exact mirror of the horizontal one, so rounding can't let them
  // drift apart.
  global.sway_v = -global.sway_h;
  rt::render::texture_set_repeat(true);
}

// ---- step -----------------------------------------------------------------------

void obj_controller::step() {
  // Moving a mouse on Android switches to pointer mode, in which new cards open with no button
  // highlighted.
  if (rt::platform_is_android() && global.odd_step == 0 && android_mouse_was_moved())
    global.show_pause_button = 1;
  // Set again every step, so the suspend watch in alarm_6 keeps running for as long as a level
  // does.
  if (global.trailer == 0 && is_menu == 0) alarm[alarm_suspend] = 1;
  if (global.trailer == 1) scr_trailer_step(*this);
  // Cleared before the steering runs, so movement from the last step doesn't carry over.
  movement = 0;
  scr_controller_steering(*this);
  scr_screen_size(*this, 1);
  // While a ready card waits out its input delay the handler stops here, and the device check and
  // margins below are left for a later step.
  if (!scr_card_controls(*this)) return;
  scr_lost_devices(*this);
  // Margins of 3.5 percent, in landscape only: 1280 by 720 gives 44.8 at the sides and 25.2 above
  // and below. A square or upright screen gets none.
  if (global.height < global.width) {
    global.overscan_v = 0.035 * global.height;
    global.overscan_h = 0.035 * global.width;
  } else {
    global.overscan_v = global.overscan_h = 0;
  }
}
