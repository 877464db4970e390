// The stats, challenges and facts rooms over prepared save files in a
// temporary folder, entered through the real room files and step loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/controller.hpp"
#include "core/core_services.hpp"
#include "core/player.hpp"
#include "core/start_tables.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "frontend/facts_room.hpp"
#include "frontend/front_rooms.hpp"
#include "frontend/menu_objects.hpp"
#include "frontend/player_actions.hpp"
#include "frontend/stats_rooms.hpp"
#include "levels/rooms_install.hpp"
#include "presentation/hud.hpp"
#include "runtime/files/files.hpp"
#include "runtime/loop.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/platform.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/sim.hpp"
#include "runtime/world.hpp"
#include "support/temp_dir.hpp"
#include "world/sparkle.hpp"

namespace fs = std::filesystem;
namespace rr = rt::render;

namespace {

class StatsFactsRooms : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::make_temp_dir("pobbel-statsfacts");
    ASSERT_FALSE(dir_.empty());
    rt::files::set_save_dir(dir_);
    rt::game_shutdown();
    rt::platform_reset();
    global = Global{};
    global.audio_volume = 0;
    global.is_spanish = lang_english;
    global.show_intro = 0;
    global.user = 1;
    rt::rooms_reset();
    std::string errors;
    ASSERT_TRUE(levels::install_rooms(game_asset_root() + "/data/rooms", errors)) << errors;
  }
  void TearDown() override {
    if (save_document_open()) scr_close_savefile(0);
    rt::game_shutdown();
    rt::rooms_reset();
    rt::platform_reset();
    global = Global{};
    rt::files::set_save_dir({});
    fs::remove_all(dir_);
  }
  void put(const std::string& section, const std::string& key, double v) {
    scr_open_savefile(save_profile_file_name(1));
    ini_write_real2(section, key, v);
    scr_close_savefile(1);
  }
  void enter(int room) {
    if (!rt::game_running()) rt::game_begin();
    rt::room_goto(room);
    rt::apply_pending();
    ASSERT_EQ(rt::room(), room);
  }
  // The texts an entity's draw writes, in order.
  static std::vector<std::string> drawn(rt::Entity& e) {
    rr::draw_log_clear();
    e.draw();
    std::vector<std::string> v;
    for (const auto& t : rr::draw_log().texts) v.push_back(t.text);
    return v;
  }
  fs::path dir_;
};

TEST_F(StatsFactsRooms, StatsShowTheProfileInEitherLanguage) {
  // 1/50 + 1/200 + 9/12 over six make 12.9 %.
  for (int k = 1; k <= 9; ++k) put("Facts", std::to_string(k), 1);
  put("LevelsComplete", "3", 1);
  put("Collectables", "3,0", 1);
  put("Coins", "Total", 40);
  put("Coins", "Spent", 60);
  put("Stats", "TimePlayed", 90061);  // 1 day, 1 hour, 1 minute, 1 second
  struct Case {
    double lang;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {lang_english,
       {"Stats", "Levels Complete: 1/50", "Snacks Collected: 1/200", "Challenges Complete: 0/10",
        "Random Facts Collected: 9/12", "Trophies Collected: 0/50", "Unique Coins: 0/1360",
        "Completion: 12.9%", "Coins On Hand: 17", "Life-time Coins: 100",
        "Gameplay Time (DD:HH:MM:SS): 01:01:01:01"}},
      {lang_spanish,
       {"Estadísticas", "Niveles completos: 1/50", "Bocadillos recolectados: 1/200",
        "Desafíos completos: 0/10", "Hechos aleatorios recolectados: 9/12",
        "Trofeos recolectados: 0/50", "Monedas únicas: 0/1360", "Finalización: 12,9%",
        "Monedas en mano: 17", "Total de monedas recolectadas: 100",
        "Tiempo total (DD:HH:MM:SS): 01:01:01:01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    global.is_spanish = c.lang;
    // The coins on hand as they stand when the room is entered, not the file's.
    global.coins_collected = 17;
    enter(rm_stats);
    global.coins_collected = 500;
    obj_stats_text* t = rt::instance_find<obj_stats_text>(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(drawn(*t), c.lines);
    EXPECT_EQ(global.last_world, 0);
  }
}

TEST_F(StatsFactsRooms, EmptyProfileCountsNothing) {
  enter(rm_stats);
  obj_stats_text* t = rt::instance_find<obj_stats_text>(0);
  ASSERT_NE(t, nullptr);
  const std::vector<std::string> v = drawn(*t);
  ASSERT_EQ(v.size(), 11u);
  EXPECT_EQ(v[7], "Completion: 0%");
  EXPECT_EQ(v[10], "Gameplay Time (DD:HH:MM:SS): 00:00:00:00");
  enter(rm_challenges);
  obj_challenges_text* c = rt::instance_find<obj_challenges_text>(0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->count_line, "Complete: 0/10");
  for (int k = 0; k < challenge_count; ++k) EXPECT_FALSE(c->reached(k)) << k;
}

TEST_F(StatsFactsRooms, ChallengesMarkWhatReachedItsGoal) {
  put("Challenges", "0", 251);     // past the goal: shown in full
  put("Challenges", "7", 150);     // exactly the goal
  put("Challenges", "6", 599);     // one short
  put("Challenges", "9", 1);       // a one-off
  put("Challenges", "3", 250000);  // beyond what the file may hold
  global.last_world = 5;
  enter(rm_challenges);
  EXPECT_EQ(global.last_world, 0);
  obj_challenges_text* c = rt::instance_find<obj_challenges_text>(0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->count_line, "Complete: 4/10");
  EXPECT_EQ(c->lines[0], "Destroy vases 250 times. (251/250)");
  EXPECT_EQ(c->lines[3], "Push over 500 unique corn stocks. (99999/500)");
  EXPECT_EQ(c->lines[6], "Run through 600 unique bushes. (599/600)");
  EXPECT_EQ(c->lines[7], "Sit on couches 150 times. (150/150)");
  const bool want[challenge_count] = {true,  false, false, true,  false,
                                      false, false, true,  false, true};
  for (int k = 0; k < challenge_count; ++k) EXPECT_EQ(c->reached(k), want[k]) << k;
  const std::vector<std::string> v = drawn(*c);
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v[0], "Challenges");
  EXPECT_EQ(v[11], "Complete a level without collecting any coins or snacks. (1/1)");

  global.is_spanish = lang_spanish;
  enter(rm_challenges);
  c = rt::instance_find<obj_challenges_text>(0);
  EXPECT_EQ(c->title, "Desafíos");
  EXPECT_EQ(c->count_line, "Completo: 4/10");
  EXPECT_EQ(c->lines[7], "Siéntate en sofás 150 veces. (150/150)");
}

TEST_F(StatsFactsRooms, AndroidRestartPassesThroughTheStatsRoomUnseen) {
  global.new_room = 14;
  global.last_world = 4;
  enter(rm_stats);
  obj_stats_text* t = rt::instance_find<obj_stats_text>(0);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(drawn(*t).empty());
  EXPECT_EQ(global.last_world, 4);
  EXPECT_GE(global.mod_apple, 0) << "the models are built all the same";
  global.new_room = new_room_none;
  enter(rm_level_select);
  EXPECT_EQ(global.mod_apple, -1) << "and freed";
}

// The same through the whole game: a level restarted from the pause menu on
// Android draws no stats on its way through (Android keys: Enter 66, P 44).
TEST_F(StatsFactsRooms, AndroidRestartThroughTheWholeGameDrawsNoStats) {
  scr_open_savefile("Pobbel_the_Mottlepuff_Temp");
  ini_write_real2("Misc", "lang", lang_english);
  scr_close_savefile(1);
  auto tap = [](int step, int key) {
    return std::to_string(step) + " key_down " + std::to_string(key) + "\n" +
           std::to_string(step + 1) + " key_up " + std::to_string(key) + "\n";
  };
  rt::SimOptions o;
  o.save_dir = dir_.string();
  o.has_platform = true;
  o.platform = rt::PlatformKind::android;
  o.profile = 1;
  o.room = 12;
  // The stats room is entered at the end of step 57 and drawn once in 58.
  o.steps = 59;
  o.input_text = tap(14, 66) + tap(20, 44) + tap(50, 40) + tap(56, 66);
  o.prints = {"room", "texts"};
  std::ostringstream out, err;
  ASSERT_EQ(rt::sim_run(o, out, err), 0) << err.str();
  const std::string shown = out.str();
  ASSERT_EQ(shown.substr(0, 3), "12\n") << shown;
  EXPECT_EQ(shown.find("Levels Complete"), std::string::npos) << shown;
}

TEST_F(StatsFactsRooms, LeavingFreesTheModelsAndEnteringAgainRebuildsThem) {
  enter(rm_stats);
  EXPECT_GE(global.mod_corn_simple_dark, 0);
  EXPECT_GE(global.mod_sparkle, 0);
  EXPECT_EQ(global.hadge, 1);
  enter(rm_facts);
  EXPECT_EQ(global.mod_corn_simple_dark, -1);
  EXPECT_EQ(global.mod_sparkle, -1);
  EXPECT_EQ(global.hadge, 0);
  EXPECT_GE(global.mod_sky_scraper, 0);
  const texture hole = global.txt_hole;
  enter(rm_challenges);
  EXPECT_EQ(global.mod_sky_scraper, -1);
  EXPECT_GE(global.mod_pyramid, 0);
  EXPECT_NE(global.txt_hole, hole);
  enter(rm_stats);
  EXPECT_EQ(global.txt_hole, hole) << "the hole image comes back";
  EXPECT_EQ(global.mod_pyramid, -1);
  EXPECT_GE(global.mod_corn_simple_dark, 0);
}

// Every placed thing draws a model its room's controller built: a model the
// room forgot would leave it invisible.
TEST_F(StatsFactsRooms, EveryThingPlacedDrawsAModelTheRoomBuilds) {
  // What draws no model of the room's own (the pyramid's shadow box only
  // feeds the shadow map; the pointer marker draws a shared model, and only
  // while the pointer has sent the dog somewhere).
  const std::set<std::string> plain = {
      "obj_stats_text", "obj_challenges_text", "obj_room_facts_text",
      "obj_backup_hud", "obj_player",          "obj_player_hit_box",
      "obj_shadows",    "obj_rect_shadow",     "obj_arrow"};
  for (int room : {rm_stats, rm_facts, rm_challenges}) {
    SCOPED_TRACE(room);
    enter(room);
    std::set<std::string> kinds;
    for (rt::Entity* e : rt::world().instances()) {
      if (!e->alive() || plain.count(e->object_index->name)) continue;
      kinds.insert(e->object_index->name);
      rr::draw_log_clear();
      // A switch's sparkle shows only while it twinkles.
      if (auto* sp = dynamic_cast<obj_sparkle*>(e)) sp->sparkle_scale = 1;
      e->draw();
      EXPECT_GT(rr::draw_log().model_draws, 0)
          << e->object_index->name << " at " << e->x << "," << e->y;
    }
    EXPECT_GE(kinds.size(), 4u) << "the room has its scenery";
  }
}

// Through the whole game: Escape in each room returns to the level select.
TEST_F(StatsFactsRooms, BackFromEachRoomGoesToTheLevelSelect) {
  scr_open_savefile("Pobbel_the_Mottlepuff_Temp");
  ini_write_real2("Misc", "lang", lang_english);
  scr_close_savefile(1);
  for (int room : {rm_stats, rm_facts, rm_challenges}) {
    SCOPED_TRACE(room);
    rt::SimOptions o;
    o.save_dir = dir_.string();
    o.profile = 1;
    o.room = room;
    o.steps = 40;
    o.input_text = "30 key_down 27\n31 key_up 27\n";
    o.prints = {"room"};
    std::ostringstream out, err;
    ASSERT_EQ(rt::sim_run(o, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), std::to_string(rm_level_select) + "\n");
  }
}

TEST_F(StatsFactsRooms, LevelSelectButtonsLeadToTheRooms) {
  enter(rm_level_select);
  obj_player* dog = rt::instance_find<obj_player>(0);
  ASSERT_NE(dog, nullptr);
  const std::pair<const char*, int> buttons[] = {
      {"Stats", rm_stats}, {"Random#Facts", rm_facts}, {"Challenges", rm_challenges}};
  for (const auto& [label, room] : buttons) {
    SCOPED_TRACE(label);
    obj_button* b = nullptr;
    rt::with<obj_button>([&](obj_button& o) {
      if (o.label == label) b = &o;
    });
    ASSERT_NE(b, nullptr);
    dog->x = b->x;
    dog->y = b->y;
    if (dog->body >= 0) rt::phys::world().set_position(dog->body, b->x, b->y);
    scr_player_buttons(*dog);
    EXPECT_EQ(rt::room_pending(), room);
  }
}

TEST_F(StatsFactsRooms, FactsRoomShowsFoundFactsInTheirOwnSlots) {
  scr_load_random_facts();
  put("Facts", "12", 1);
  put("Facts", "3", 0.5);  // a flag from one half up
  put("Facts", "4", 0.4);  // not yet
  put("Facts", "13", 1);   // no such fact
  put("Facts", "0", 1);
  put("Facts", "x", 1);
  enter(rm_facts);
  EXPECT_EQ(global.last_world, 0);
  obj_room_facts_text* t = rt::instance_find<obj_room_facts_text>(0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->facts, 2);
  rr::draw_log_clear();
  t->draw();
  std::vector<std::pair<std::string, double>> seen;
  for (const auto& d : rr::draw_log().texts) seen.emplace_back(d.text, d.y);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].first, "Random Facts");
  EXPECT_EQ(seen[1], (std::pair<std::string, double>{"Found: 2/12", 40}));
  EXPECT_EQ(seen[2], (std::pair<std::string, double>{global.facts_list[3], 260}));
  EXPECT_EQ(seen[3], (std::pair<std::string, double>{global.facts_list[12], 980}));
  EXPECT_FALSE(global.facts_list[12].empty());
}

TEST_F(StatsFactsRooms, NothingFoundLeavesThePlateEmpty) {
  scr_load_random_facts();
  global.is_spanish = lang_spanish;
  enter(rm_facts);
  obj_room_facts_text* t = rt::instance_find<obj_room_facts_text>(0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(drawn(*t), (std::vector<std::string>{"Hechos aleatorios", "Descubierto: 0/12"}));
}

TEST_F(StatsFactsRooms, FactListFollowsTheLanguage) {
  global.is_spanish = lang_unset;
  scr_load_random_facts();
  const std::string english = global.facts_list[1];
  EXPECT_FALSE(english.empty());
  EXPECT_EQ(global.facts_list[0], "");
  // The language buttons of the profile select reload the list before the
  // room restarts, so the scroll messages and the facts room follow.
  global.is_spanish = lang_english;
  enter(rm_profile_select);
  obj_player* dog = rt::instance_find<obj_player>(0);
  obj_button* es = nullptr;
  rt::with<obj_button>([&](obj_button& b) {
    if (b.label == "Español") es = &b;
  });
  ASSERT_NE(es, nullptr);
  dog->x = es->x;
  dog->y = es->y;
  if (dog->body >= 0) rt::phys::world().set_position(dog->body, es->x, es->y);
  scr_player_buttons(*dog);
  EXPECT_EQ(global.is_spanish, lang_spanish);
  EXPECT_NE(global.facts_list[1], english);
  EXPECT_FALSE(global.facts_list[1].empty());
  EXPECT_EQ(global.facts_list[0], "");
}

// At first start the facts are in English until the language card answers.
TEST_F(StatsFactsRooms, FirstStartHasEnglishFactsAndTheCardsSpanishReloadsThem) {
  const std::string english = "Some lizards have no legs at all";
  const std::string spanish = "Algunos lagartos no tienen patas";
  struct Case {
    long steps;
    std::string input, starts;
  };
  const Case cases[] = {
      {1, "", english},
      // Enter highlights the first answer, Down moves to "Español", Enter takes it.
      {34,
       "20 key_down 13\n21 key_up 13\n22 key_down 40\n23 key_up 40\n"
       "26 key_down 13\n27 key_up 13\n",
       spanish},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    rt::SimOptions o;
    o.save_dir = dir_.string();
    o.steps = c.steps;
    o.input_text = c.input;
    std::ostringstream out, err;
    ASSERT_EQ(rt::sim_run(o, out, err), 0) << err.str();
    EXPECT_EQ(global.facts_list[1].rfind(c.starts, 0), 0u) << global.facts_list[1];
    EXPECT_EQ(global.facts_list[0], "");
  }
}

// The game's own fact file: every fact in both languages, each of a
// sentence or two, and each fits its slot on the facts screen.
TEST(RandomFactsFile, EveryFactInBothLanguagesFitsItsSlot) {
  std::ifstream in(game_asset_root() + "/data/texts/random_facts.txt", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream ss;
  ss << in.rdbuf();
  FactTexts en, es;
  std::string errors;
  parse_random_facts(ss.str(), en, es, errors);
  EXPECT_EQ(errors, "");
  EXPECT_EQ(en[0], "");
  const int f = fnt_medium();
  for (int k = 1; k <= fact_count; ++k) {
    SCOPED_TRACE(k);
    EXPECT_GE(en[k].size(), 40u);
    EXPECT_LE(en[k].size(), 144u);
    EXPECT_GE(es[k].size(), 45u);
    EXPECT_LE(es[k].size(), 170u);  // UTF-8 accents take two bytes
    EXPECT_EQ(en[k].find('#'), std::string::npos) << "no line-break marks";
    for (const std::string* s : {&en[k], &es[k]}) {
      // Two lines at most, or it runs into the next slot.
      EXPECT_LE(rr::text_lines(f, *s, 1600).size(), 2u) << *s;
    }
  }
  // The last fact stays on the plate (its bottom is 1040, 1112 in Spanish).
  EXPECT_LE(980 + rr::text_height(f, en[12], 37, 1600), 1040);
  EXPECT_LE(980 + rr::text_height(f, es[12], 37, 1600), 1112);
}

TEST(RandomFactsFile, LinesOutOfShapeAreReportedAndSkipped) {
  FactTexts en, es;
  std::string errors;
  parse_random_facts(
      "# comment\n1\ten\tOne.\r\n13\ten\tToo far.\n2\tfr\tNon.\n2 es no tabs\nx\tes\tBad.\n"
      // A number far too long for any integer.
      "123456789012345678901234567890\ten\tHuge.\n"
      "\n2\tes\tDos.\n",
      en, es, errors);
  EXPECT_EQ(en[1], "One.");
  EXPECT_EQ(es[2], "Dos.");
  EXPECT_EQ(en[2], "");
  std::vector<std::string> lines;
  std::istringstream e(errors);
  for (std::string l; std::getline(e, l);) lines.push_back(l.substr(0, l.find(':', 17)));
  EXPECT_EQ(lines, (std::vector<std::string>{"random_facts.txt:3", "random_facts.txt:4",
                                             "random_facts.txt:5", "random_facts.txt:6",
                                             "random_facts.txt:7"}));
}

}  // namespace
