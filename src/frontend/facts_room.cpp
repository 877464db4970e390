/*
 * Loads the random facts and shows the ones a profile has found. The fact file is parsed once into
 * a table of both languages, and scr_load_random_facts puts the current language's half into
 * global.facts_list. On entering the room, obj_room_facts_text reads which facts the profile owns,
 * and its draw pairs those flags with the texts in that list. obj_room_facts looks after the floor
 * and the models around the sign.
 */
#include "frontend/facts_room.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/controller.hpp"
#include "core/core_services.hpp"
#include "core/start_tables.hpp"
#include "engine/input_layer.hpp"
#include "engine/render_state.hpp"
#include "engine/save_store.hpp"
#include "engine/texts.hpp"
#include "presentation/hud.hpp"
#include "runtime/compare.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"

namespace r = rt::render;

// It draws the room's floor, so it draws with the ground, before the shadows;
// the sign floats over everything else.
RT_TYPE(obj_room_facts, obj_par_contr, {.depth = 1000});
RT_TYPE(obj_room_facts_text, obj_par_contr, {.depth = -1});

namespace {

constexpr double floor_repeats = 9.375;
constexpr double floor_grid = 128;
constexpr double title_colour = 8714751;
// A fact wraps to this width; its slot is 80 units below the one before.
constexpr double fact_wrap_width = 1600;
constexpr double fact_line_sep = 37;

struct FactTable {
  FactTexts english, spanish;
};

const FactTable& fact_table() {
  // The static's initialiser runs on the first call only. If the file cannot be read then, the
  // empty table stays for the rest of the run and is not tried again.
  static const FactTable table = [] {
    FactTable t;
    const std::string path = game_asset_root() + "/data/texts/random_facts.txt";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: cannot be read; the facts stay empty\n", path.c_str());
      return t;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string errors;
    parse_random_facts(ss.str(), t.english, t.spanish, errors);
    if (!errors.empty()) std::fprintf(stderr, "%s", errors.c_str());
    return t;
  }();
  return table;
}

// Every language change and the game's start reload the list through here.
const bool registered = (core_services().load_random_facts = scr_load_random_facts, true);

}  // namespace

void parse_random_facts(std::string_view text, FactTexts& english, FactTexts& spanish,
                        std::string& errors) {
  english.fill("");
  spanish.fill("");
  int line_no = 0;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    // On a last line without a line end, nl is npos, so substr takes the whole rest and the next
    // step empties the text, which ends the loop.
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++line_no;
    // The file is opened as binary, so Windows line ends arrive intact and their carriage return
    // would otherwise end up in the fact's text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    auto bad = [&](const char* why) {
      errors += "random_facts.txt:" + std::to_string(line_no) + ": " + why + "\n";
    };
    const size_t t1 = line.find('\t');
    // A missing first tab is passed on as npos instead of being searched from, since npos + 1
    // wraps round to 0. The one test of t2 therefore covers both tabs.
    const size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
    if (t2 == std::string_view::npos) {
      bad("expected NUMBER, language and text separated by tabs");
      continue;
    }
    const std::string_view num = line.substr(0, t1), lang = line.substr(t1 + 1, t2 - t1 - 1);
    // One or two digits; anything longer is refused before it is added up.
    int n = 0;
    bool digits = !num.empty() && num.size() <= 2;
    for (size_t i = 0; digits && i < num.size(); ++i) {
      if (num[i] < '0' || num[i] > '9') digits = false;
      n = n * 10 + (num[i] - '0');
    }
    // "7" and "07" both give 7, while "0" and "13" are refused. This range also keeps the array
    // index below valid and leaves entry 0 empty.
    if (!digits || n < 1 || n > fact_count) {
      bad("the fact number is not 1 to 12");
      continue;
    }
    // A number given twice in one language keeps the later text. The text runs from the second tab
    // to the line's end, so further tabs stay part of it.
    FactTexts* into = lang == "en" ? &english : lang == "es" ? &spanish : nullptr;
    if (!into) {
      bad("the language is not en or es");
      continue;
    }
    (*into)[n] = std::string(line.substr(t2 + 1));
  }
}

void scr_load_random_facts() {
  const FactTable& t = fact_table();
  global.facts_list = global.is_spanish == lang_spanish ? t.spanish : t.english;
  global.facts_list[0] = "";
}

// ---- the facts room -------------------------------------------------------

void obj_room_facts::create() {
  rt::instance_create<obj_room_facts_text>(0, 0);
  global.txt_wall = background_texture("bck_wall_city");
}

void obj_room_facts::room_start() {
  global.last_world = 0;
  built.build(global.mod_sky_scraper, "scr_mod_sky_scraper");
  built.build(global.mod_tree, "scr_mod_tree", {16777215});
  built.build(global.mod_tree_dark, "scr_mod_tree", {8421504});
  build_floor(floor_repeats);
  keep_screen_on(true);
}

void obj_room_facts::end_step() {
  follow_dog(floor_grid, false);
}

void obj_room_facts::draw() {
  draw_floor(global.txt_tar);
}

void obj_room_facts::room_end() {
  // Takes back what room_start switched on and built.
  keep_screen_on(false);
  free_models();
}

void obj_room_facts_text::room_start() {
  // The count is added up anew on each entry, so it has to start from zero.
  facts = 0;
  scr_open_savefile(save_profile_file_name(global.user));
  for (int k = fact_count; k >= 1; --k) {
    // Facts are numbered from 1 in the save and in the texts but from 0 in this array, so fact 12
    // sits in slot 11.
    facts_got[k - 1] = bool_2(ini_read_real("Facts", number_text(k), 0)) ? 1 : 0;
    facts += facts_got[k - 1];
  }
  scr_close_savefile(0);
  const bool es = global.is_spanish == lang_spanish;
  title = es ? "Hechos aleatorios" : "Random Facts";
  found_line = (es ? "Descubierto: " : "Found: ") + std::to_string(static_cast<int>(facts)) + "/12";
  // This is half the title's width plus a margin of 8, not the full width: a title 300 wide gives
  // 158, and the plate runs from -158 to 158.
  w_facts = r::text_width(fnt_medium(), title) / 2 + 8;
}

void obj_room_facts_text::draw() {
  const double w = rt::room_width();
  const bool es = global.is_spanish == lang_spanish;
  d3d_set_lighting_2(0);
  // With the depth test off the order of drawing decides what is on top, so each plate comes
  // before its text.
  r::set_depth_test(false);
  menu_sign_layer(w / 2, 50, 32, 0.5);
  menu_sign_plate(-w_facts, 0, w_facts, 48, 8);
  menu_sign_text(0, 0, title, title_colour);
  // The second layer has half the title's scale, so the plate's 1600 units span 400 in the room.
  menu_sign_layer(w / 2, 100, 32, 0.25);
  // Spanish facts run longer: the plate has room for one more line.
  menu_sign_plate(-800, 24, 800, es ? 1112 : 1040, 8);
  menu_sign_text(0, 40, found_line);
  // A fact not yet found leaves its slot blank and the others keep their places: fact 1 is at 100
  // and fact 12 at 980, whatever was found.
  for (int k = 1; k <= fact_count; ++k)
    if (rt::num_flag(facts_got[k - 1]))
      menu_sign_text(0, 100 + 80 * (k - 1), global.facts_list[k], 16777215, fact_wrap_width,
                     fact_line_sep);
  // Later draws expect lighting and depth test on and no transform left over, so that state is put
  // back here.
  scr_allow_alpha(0);
  r::transform_identity();
  r::set_depth_test(true);
  d3d_set_lighting_2(1);
}
