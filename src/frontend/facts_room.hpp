#pragma once
// The random facts: their texts in both languages, the list the scroll
// messages read, and the facts room (room 7) that shows every fact found.
#include <array>
#include <string>
#include <string_view>

#include "engine/globals.hpp"
#include "frontend/menu_frame.hpp"

// The facts of one language, by number (entry 0 is "").
using FactTexts = std::array<std::string, fact_count + 1>;

// Reads the fact file's text ("NUMBER<TAB>en|es<TAB>TEXT" lines, '#'
// comments). Lines out of shape are skipped and reported in `errors`.
void parse_random_facts(std::string_view text, FactTexts& english, FactTexts& spanish,
                        std::string& errors);

// Fills global.facts_list in the current language (English while the
// language is unset). The game's fact file is read once.
void scr_load_random_facts();

struct obj_room_facts : obj_menu_controller {
  void create() override;
  void room_start() override;
  void end_step() override;
  void draw() override;
  void room_end() override;
};

struct obj_room_facts_text : obj_par_contr {
  std::array<double, fact_count> facts_got{};
  double facts = 0;
  std::string title, found_line;
  double w_facts = 0;

  void room_start() override;
  void draw() override;
};
