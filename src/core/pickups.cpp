/*
 * Turns the dog's overlaps into game events, at most one object of each kind per step.
 * scr_player_pickups takes the dog's contact shape once and tests it against each kind in turn,
 * handing a hit to the matching function. Foods and the level's coin count stay in p.food and
 * global.coins_level until finish_level compares them with the profile, while new facts and the
 * coin total are saved at the moment of pickup. Functions that touch the profile open and close it
 * themselves, so they must not be nested.
 */
#include "core/pickups.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "core/controller.hpp"
#include "core/dog_contact.hpp"
#include "core/player.hpp"
#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/save_store.hpp"
#include "engine/stats.hpp"
#include "presentation/hud.hpp"
#include "runtime/render/font.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"
#include "world/coin.hpp"
#include "world/collectable.hpp"
#include "world/couch.hpp"
#include "world/scroll.hpp"
#include "world/sparkle.hpp"
#include "world/switch.hpp"

namespace {

constexpr double coins_on_hand_max = 999999;

void play(int sound) {
  if (global.audio_volume > 0) audio_play_sound_2(sound, 1, false);
}

obj_hud* hud() {
  return rt::instance_find<obj_hud>(0);
}

void take_food(obj_player& p, obj_collectable& f) {
  play(snd_eat);
  // The index is read before the food is destroyed, since f must not be used afterwards.
  const int k = static_cast<int>(f.food);
  rt::instance_destroy(&f);
  // An index outside 0 to 3 still costs the food and plays the sound, but marks nothing as eaten.
  if (k < 0 || k > 3) return;
  p.food[k] = 1;
  if (obj_hud* h = hud()) h->collected_scale[k] = 0.01;
}

void pull_switch(obj_switch& s) {
  // The switch stays in the room, so this function runs again while the dog touches it; activated
  // keeps the sound to the first contact.
  if (s.activated == 0) play(snd_switch);
  s.activated = 1;
  s.collided = 1;
  // Only the first sparkle with the switch's gate_id is picked, and it is destroyed after the loop
  // so that the walk over the sparkles is not disturbed.
  obj_sparkle* gone = nullptr;
  rt::with<obj_sparkle>([&](obj_sparkle& k) {
    if (!gone && k.gate_id == s.gate_id) gone = &k;
  });
  if (gone) rt::instance_destroy(gone);
}

// A fact card's title, "Random Fact: \#N", written over `out`.
void scroll_title(std::string& out, int n) {
  out.assign(global.is_spanish == 1 ? "Hecho Aleatorio: \\#" : "Random Fact: \\#");
  // The longest int has 11 characters with its sign, so the conversion cannot run out of room.
  char digits[16];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

std::string_view scroll_fact(int n) {
  return n >= 0 && n <= fact_count ? std::string_view(global.facts_list[n]) : std::string_view();
}

void take_scroll(obj_scroll& c) {
  play(snd_scroll);
  // Both values are copied out because the scroll is gone before they are used.
  const double number = c.number;
  const bool found_before = c.collected;
  rt::instance_destroy(&c);
  // A fact already collected shows its card again but leaves the profile unopened.
  if (!found_before) {
    scr_open_savefile(save_profile_file_name(global.user));
    ini_write_real2("Facts", level_key(number), 1);
    scr_close_savefile(1);
  }
  // Follows the closing of the profile, so a newly found fact is already recorded.
  if (obj_hud* h = hud()) scr_get_stats(*h, global.user, 0);
  global.display_fact = number;
  const int n = static_cast<int>(number);
  const bool spanish = global.is_spanish == 1;
  // Into the room made for them when the level was entered.
  scroll_title(global.message_title, n);
  global.message_button = spanish ? "Reanudar" : "Resume";
  global.message_text.assign(scroll_fact(n));
  if (obj_controller* ctl = controller()) {
    ctl->pause_type = pause_message;
    scr_go_back(0);
  }
}

void take_coin(obj_coin& k) {
  // Its sparkle goes with it, awake or not.
  rt::instance_destroy(rt::world().find_any(k.my_sparkle));
  play(snd_coin);
  rt::instance_destroy(&k);
  scr_open_savefile(save_profile_file_name(global.user));
  // At 999999 the total stops growing, while the level's own count still goes up.
  if (global.coins_collected < coins_on_hand_max) global.coins_collected += 1;
  global.coins_level += 1;
  ini_write_real2("Coins", "Total", std::min(coins_on_hand_max, global.coins_collected));
  scr_close_savefile(1);
  if (obj_hud* h = hud()) {
    // The first slot at 0 is free, and 0.01 marks it as taken. With all slots busy the coin still
    // counts but gets no pop.
    for (int i = hud_coin_pop_first; i < hud_coin_pop_first + hud_coin_pop_slots; ++i) {
      if (h->collected_scale[i] == 0) {
        h->collected_scale[i] = 0.01;
        break;
      }
    }
  }
}

void finish_level(obj_player& p, double level) {
  // Once per run: the card's close lets the dog's step run while it still
  // sits on the couch, and the room is only left at the end of that step.
  obj_controller* ctl = controller();
  if (ctl) {
    if (ctl->run_finished == 1) return;
    ctl->run_finished = 1;
  }
  play(snd_couch);
  // The profile stays open across all the comparisons and challenges below, and closes before the
  // pause screen is asked for.
  scr_open_savefile(save_profile_file_name(global.user));
  const std::string key = level_key(level);
  ini_write_real2("LevelsComplete", key, 1);
  const double best = ini_read_best_time(key);
  // A stored best of 80 gives way to a run of 75 but stands against one of 90.
  if (best == best_time_none || best > global.seconds)
    ini_write_real2("BestTimes", key, global.seconds);
  int eaten = 0;
  for (int k = 0; k < 4; ++k) {
    // Foods missed in this run are not written as 0, so those found in earlier runs stay recorded.
    if (p.food[k] == 1) {
      ini_write_real2("Collectables", level_food_key(level, k), 1);
      ++eaten;
    }
  }
  if (global.coins_level > ini_read_real("Coins", key, 0))
    ini_write_real2("Coins", key, global.coins_level);
  if (level > 0) {
    // Both ends need coins and foods to agree: every coin with four foods, or no coin with no
    // food. A level without coins can still give either result, as the foods decide.
    if (global.coins_level >= global.coins_level_total && eaten == 4)
      challenge_raise(challenge_perfect_level);
    else if (global.coins_level == 0 && eaten == 0)
      challenge_raise(challenge_empty_level);
  }
  challenge_raise(challenge_couches);
  scr_close_savefile(1);
  if (global.pause == 0 && ctl) {
    ctl->pause_type = pause_level_finished;
    scr_go_back(0);
  }
}

}  // namespace

void scr_prepare_scroll_cards() {
  std::string title;
  auto ready = [&](rt::Entity& e) {
    const int n = static_cast<int>(static_cast<obj_scroll&>(e).number);
    scroll_title(title, n);
    // Capacity does not shrink from one scroll to the next, so it ends up fitting the longest text
    // in the room.
    global.message_title.reserve(title.size());
    global.message_text.reserve(scroll_fact(n).size());
    rt::render::text_reserve(fnt_hud(), title);
    rt::render::text_reserve(fnt_medium(), scroll_fact(n));
  };
  // Every scroll, the ones the culling has put to sleep too.
  rt::world().each(&rt::type_of<obj_scroll>(), ready);
  rt::world().each_asleep(&rt::type_of<obj_scroll>(), ready);
}

bool scr_player_pickups(obj_player& p) {
  // Where the dog is for its pickups: its body when it has one.
  const double px = p.phy_x(), py = p.phy_y();
  const rt::OrientedBox me = dog_contact_shape(p, px, py);

  if (auto* f = touched<obj_collectable>(p, me, px, py)) take_food(p, *f);

  // A switch wins over a scroll met in the same step; the scroll is left for a later step. Coins
  // and the couch are tested regardless.
  if (auto* s = touched<obj_switch>(p, me, px, py))
    pull_switch(*s);
  else if (auto* c = touched<obj_scroll>(p, me, px, py))
    take_scroll(*c);

  if (auto* k = touched<obj_coin>(p, me, px, py)) take_coin(*k);

  if (!rt::instance_exists<obj_couch>()) return true;
  if (auto* couch = touched<obj_couch>(p, me, px, py)) {
    // The bonus area's couch only leads to another room: no time, food or coin record is written.
    if (couch->level != level_bonus_area)
      finish_level(p, couch->level);
    else
      room_goto_2(rm_settings);
  }
  // Floor buttons and portals act in rooms without a couch, and in the
  // trailer's closing room.
  return rt::room() == rm_trailer_ending;
}
