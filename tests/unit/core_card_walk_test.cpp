// The selection walk over a card's shown buttons and the pointer's hit test
// of the button places.
#include <gtest/gtest.h>

#include "core/cards.hpp"
#include "core/controller.hpp"
#include "engine/globals.hpp"

namespace {

void show(double resume, double restart, double exit) {
  global.display_resume = resume;
  global.display_restart = restart;
  global.display_exit = exit;
}

TEST(CardWalk, FollowsTheShownButtons) {
  struct Case {
    const char* card;
    double resume, restart, exit;
    double from;
    double down, up;
  };
  const Case cases[] = {
      {"pause", 1, 1, 1, 0, 1, 1},       {"pause", 1, 1, 1, 1, 2, 3},
      {"pause", 1, 1, 1, 2, 3, 1},       {"pause", 1, 1, 1, 3, 1, 2},
      {"game over", 0, 1, 1, 0, 2, 2},   {"game over", 0, 1, 1, 2, 3, 3},
      {"game over", 0, 1, 1, 3, 2, 2},   {"finished", 1, 1, 0, 1, 2, 2},
      {"finished", 1, 1, 0, 2, 1, 1},    {"level start", 1, 0, 1, 0, 1, 1},
      {"level start", 1, 0, 1, 1, 3, 3}, {"level start", 1, 0, 1, 3, 1, 1},
  };
  const double saved = global.is_spanish;
  global.is_spanish = lang_english;
  for (const Case& k : cases) {
    show(k.resume, k.restart, k.exit);
    EXPECT_EQ(card_walk(k.from, 1), k.down) << k.card << " from " << k.from;
    EXPECT_EQ(card_walk(k.from, -1), k.up) << k.card << " from " << k.from;
  }
  // On the language card a Back selection goes to nothing on down, to the
  // first button on up.
  global.is_spanish = lang_unset;
  show(1, 1, 0);
  EXPECT_EQ(card_walk(pause_btn_back, 1), pause_btn_none);
  EXPECT_EQ(card_walk(pause_btn_back, -1), 1);
  global.is_spanish = saved;
}

TEST(CardHit, ShownButtonsSinkToTheBottomPlaces) {
  global.width = 1280;
  global.height = 720;
  global.s = 1;
  const double cx = 640, top = 360 - 5, middle = 360 + 50, bottom = 360 + 105;
  show(1, 1, 1);
  EXPECT_EQ(card_button_at(cx, top), 1);
  EXPECT_EQ(card_button_at(cx, middle), 2);
  EXPECT_EQ(card_button_at(cx, bottom), 3);
  EXPECT_EQ(card_button_at(cx, 360 + 22), 0);     // the gap between top and middle
  EXPECT_EQ(card_button_at(cx + 85, middle), 0);  // the edge is outside
  EXPECT_EQ(card_button_at(cx + 84.9, middle), 2);
  show(1, 0, 1);  // level start: Start in the middle place
  EXPECT_EQ(card_button_at(cx, top), 0);
  EXPECT_EQ(card_button_at(cx, middle), 1);
  EXPECT_EQ(card_button_at(cx, bottom), 3);
  show(1, 0, 0);  // message: its button at the bottom
  EXPECT_EQ(card_button_at(cx, middle), 0);
  EXPECT_EQ(card_button_at(cx, bottom), 1);
  show(1, 1, 1);
}

}  // namespace
