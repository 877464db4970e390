/*
 * Fits the settings room to the running system and to the profile's saved choices, then draws its
 * floor and section titles. scr_settings_room_code reads the save, relabels and marks the placed
 * buttons, and takes out the buttons and walls that the system has no use for. obj_settings builds
 * its models and floor at room start and frees them at room end; its create also spawns
 * obj_settings_text, which picks and measures its texts once and reuses those widths on each draw.
 * Both the room code and the text entity apply the same windowed and touch tests, so titles and
 * buttons agree.
 */
#include "frontend/settings_room.hpp"

#include <cmath>
#include <vector>

#include "core/controller.hpp"
#include "core/start_tables.hpp"
#include "engine/globals.hpp"
#include "engine/input_layer.hpp"
#include "engine/render_state.hpp"
#include "engine/save_store.hpp"
#include "engine/stats.hpp"
#include "frontend/menu_objects.hpp"
#include "presentation/hud.hpp"
#include "runtime/files/files.hpp"
#include "runtime/platform.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"
#include "world/walls.hpp"

namespace r = rt::render;

// It draws the room's floor, so it draws with the ground, before the shadows.
RT_TYPE(obj_settings, obj_par_contr, {.depth = 1000});
RT_TYPE(obj_settings_text, obj_par_contr);

namespace {

constexpr double settings_floor_repeats = 9.375;
constexpr double settings_floor_grid = 128;

constexpr double title_colour = 16774559;
constexpr double section_colour = 8684799;

// One volume button's step: the word after the '#' in its label and the volume it sets, on the
// same scale as the saved FX and Music values.
struct VolumeStep {
  const char* name;
  double value;
};
constexpr VolumeStep volume_steps[] = {{"Mute", 0}, {"Low", 0.5}, {"Medium", 0.75}, {"High", 1}};

bool starts_with(const std::string& s, const char* prefix) {
  // A backward search that starts at position 0 can match only there, so the rest of the string is
  // not scanned.
  return s.rfind(prefix, 0) == 0;
}

// The step a volume label ("FX#Low") names; false for other labels.
bool volume_of(const std::string& label, double& out) {
  const auto hash = label.find('#');
  if (hash == std::string::npos) return false;
  // For "FX#Low" the '#' is at 2, the group is "FX" and the rest, "Low", gives 0.5. The group test
  // turns down other labels that hold a '#', such as "Point#and#Click"; `out` is written only on a
  // match.
  const std::string group = label.substr(0, hash);
  if (group != "FX" && group != "Music") return false;
  for (const VolumeStep& v : volume_steps)
    if (label.compare(hash + 1, std::string::npos, v.name) == 0) {
      out = v.value;
      return true;
    }
  return false;
}

// True on the desktop systems and the two Windows app kinds. Elsewhere the location's width keeps
// its -1 and draw leaves that plate out.
bool location_shown() {
  using K = rt::PlatformKind;
  for (K k : {K::windows, K::macos, K::linux_desktop, K::win8, K::uwp})
    if (rt::platform_is(k)) return true;
  return false;
}

// Whether a wall of group `g` stays. At each place the closing wall and the framing walls exclude
// each other: on Android with touch, `pair` and `android` are both true, so the four framing walls
// stay and the two closing ones go.
bool wall_kept(SettingsWallGroup g, bool pair, bool android) {
  switch (g) {
    case settings_wall_no_pair:
      return !pair;
    case settings_wall_pair:
      return pair;
    case settings_wall_android:
      return android;
    case settings_wall_not_android:
      return !android;
  }
  // Reached only by a value outside the four groups; such a wall stays.
  return true;
}

// Scaling goes in before the translation, so the origin stays in room units while everything drawn
// in the frame shrinks. At 0.35 a plate 48 high covers 16.8 room units.
void frame(double ox, double oy, double s) {
  r::transform_identity();
  r::transform_add_scaling(s, s, s);
  r::transform_add_translation(ox, oy, 32);
}

void plate(double x1, double y1, double x2, double y2, double rad) {
  scr_draw_black_back_start();
  scr_draw_black_back(x1, y1, x2, y2, rad);
  scr_draw_black_back_end();
}

void centred(double x, double y, const std::string& s, double colour) {
  r::TextStyle st;
  st.halign = r::HAlign::centre;
  st.colour = static_cast<uint32_t>(colour);
  r::text_draw(fnt_medium(), x, y, s, st);
}

// A section title at `origin`, on its plate.
void section(double ox, double oy, double w, const std::string& s, double colour, double scale) {
  frame(ox, oy, scale);
  plate(-w, 0, w, 48, 8);
  centred(0, 0, s, colour);
}

// The plate runs from -w to w around centred text, so the 8 becomes an equal margin at both ends:
// a text 200 wide gives 108.
double half_width(const std::string& s) {
  return r::text_width(fnt_medium(), s) / 2 + 8;
}

}  // namespace

void scr_settings_room_code() {
  const bool windowed = scr_is_windowed_os();
  // Touch counts only where there are no windows, so a windowed system with a touch screen still
  // gets the window pair.
  const bool touch = !windowed && global.has_touch == 1;
  const bool android = rt::platform_is(rt::PlatformKind::android);

  // The reads below need the profile's file open. A missing key falls back to fullscreen, joystick
  // and 0.75 for both volumes, which is the Medium step.
  scr_open_savefile(save_profile_file_name(global.user));
  const bool fullscreen = bool_2(ini_read_real("Settings", "Fullscreen", 1));
  const bool joystick = bool_2(ini_read_real("Settings", "Touch_Joystick", 1));
  const double fx = ini_read_real("Settings", "FX", 0.75);
  const double music = ini_read_real("Settings", "Music", 0.75);
  scr_close_savefile(0);
  ProgressSummary progress;
  scr_get_stats(progress, global.user, 0);

  // The walks only collect what has to go; destroying an entity inside a walk would change the set
  // being walked.
  std::vector<rt::Entity*> gone;
  rt::with<obj_button>([&](obj_button& b) {
    double step = 0;
    if (b.label == "Fullscreen" || b.label == "Windowed") {
      // One placed pair serves the window modes or the touch schemes.
      const bool first = b.label == "Fullscreen";
      if (windowed) {
        // A saved fullscreen of true marks "Fullscreen" and clears "Windowed"; false does the
        // reverse, so exactly one of the pair is marked.
        b.enabled = first == fullscreen ? 1 : 0;
      } else if (touch) {
        b.label = first ? "Point#and#Click" : "Joystick";
        // The test is the other way round here because the first button becomes Point and Click:
        // with the joystick on, the second button is the one marked.
        b.enabled = first != joystick ? 1 : 0;
      } else {
        gone.push_back(&b);
        return;
      }
    } else if (b.label == "Import" || b.label == "Export") {
      if (!android) {
        gone.push_back(&b);
        return;
      }
      b.enabled = button_marker_neutral;
    } else if (volume_of(b.label, step)) {
      // Exact steps: a stored value between them marks no button.
      b.volume = step;
      // Comparing with == works because 0, 0.5, 0.75 and 1 have exact binary forms.
      b.enabled = (starts_with(b.label, "FX") ? fx : music) == step ? 1 : 0;
    } else if (b.label == "Bonus" || b.label == "???#locked#???") {
      // Either label is accepted as the placed one and then set from the progress; a completion of
      // 99.9 still shows the locked text.
      b.label = progress.completion >= 100 ? "Bonus" : "???#locked#???";
      b.enabled = button_marker_neutral;
    } else {
      b.enabled = button_marker_neutral;
    }
    // Made last, since the branches above may have replaced the label the caption comes from.
    b.display_label = button_caption(b.label);
  });

  const bool pair = windowed || touch;
  rt::with<obj_wall>([&](obj_wall& w) {
    // Placed walls are recognised by position, to within half a unit. The table's six positions
    // all differ, so a wall matches one row at most and is collected at most once; a wall that
    // matches none is left alone.
    for (const SettingsWall& s : settings_platform_walls)
      if (std::abs(w.x - s.x) < 0.5 && std::abs(w.y - s.y) < 0.5 &&
          !wall_kept(s.group, pair, android))
        gone.push_back(&w);
  });
  for (rt::Entity* e : gone) rt::instance_destroy(e);
}

void obj_settings::create() {
  rt::instance_create<obj_settings_text>(0, 0);
  global.txt_wall = background_texture("bck_wall");
  global.hadge = 1;
}

void obj_settings::room_start() {
  global.last_world = 0;
  built.build(global.mod_X, "scr_mod_X");
  built.build(global.mod_O, "scr_mod_O");
  built.build(global.mod_CHECK, "scr_mod_CHECK");
  build_floor(settings_floor_repeats);
}

void obj_settings::end_step() {
  follow_dog(settings_floor_grid, false);
}

void obj_settings::draw() {
  draw_floor(global.txt_grass);
}

void obj_settings::room_end() {
  free_models();
  global.hadge = 0;
}

void obj_settings_text::create() {
  // The language is read only here, so a change shows once the entity is created again.
  const bool es = global.is_spanish == lang_spanish;
  const int f = fnt_medium();
  if (location_shown()) {
    const std::string folder =
        rt::files::save_path(save_profile_file_name(global.user)).parent_path().string();
    // The '#' breaks the line, so the heading and the folder are measured together as one text of
    // two lines.
    save_location = (es ? "Ubicación del archivo guardado:#" : "Save File Location:#") + folder;
    save_location_width = r::text_width(f, save_location);
    save_location_height = r::text_height(f, save_location);
  }
  ttl_room = es ? "Ajustes" : "Game Settings";
  ttl_window = es ? "Pantalla completa o ventana" : "Fullscreen or Windowed";
  ttl_touch = es ? "Controles de pantalla táctil" : "Touchscreen Controls";
  ttl_fx = es ? "Volumen de efectos" : "Sound Effects";
  ttl_music = es ? "Volumen de música" : "Music";
  ttl_backup = es ? "Exportar/Importar archivo guardado" : "Backup Save File";
  w_room = half_width(ttl_room);
  // Uses the same windowed test as draw, so the plate fits the title that is shown.
  w_first = half_width(scr_is_windowed_os() ? ttl_window : ttl_touch);
  w_fx = half_width(ttl_fx);
  w_music = half_width(ttl_music);
  w_backup = half_width(ttl_backup);
}

void obj_settings_text::draw() {
  const bool windowed = scr_is_windowed_os();
  d3d_set_lighting_2(0);
  // Plates and texts lie at the same height, so with the depth test off the drawing order decides
  // what is on top: each plate first, then its text.
  r::set_depth_test(false);
  scr_allow_alpha(1);
  if (windowed || global.has_touch == 1)
    section(384, 600, w_first, windowed ? ttl_window : ttl_touch, section_colour, 0.35);
  section(384, 328, w_fx, ttl_fx, section_colour, 0.35);
  section(864, 328, w_music, ttl_music, section_colour, 0.35);
  if (rt::platform_is(rt::PlatformKind::android))
    section(864, 600, w_backup, ttl_backup, section_colour, 0.35);
  if (save_location_width >= 0) {
    frame(616, 780, 0.35);
    // The location keeps its full measured width, unlike the titles' stored half widths, so it is
    // halved here before the margin of 8 is added.
    plate(-save_location_width / 2 - 8, -8, save_location_width / 2 + 8, save_location_height + 8,
          8);
    centred(0, 0, save_location, 16777215);
  }
  section(616, 303, w_room, ttl_room, title_colour, 0.5);
  scr_allow_alpha(0);
  // Without this reset, whatever is drawn next would still be shifted and shrunk by the last
  // frame.
  r::transform_identity();
  r::set_depth_test(true);
  d3d_set_lighting_2(1);
}
