// The autoplayer on its hazard course (tests/rooms/rm_test_bot_hazards.txt):
// a spike ball's lane, a blinking fire pipe in the only pass, a car, a
// bomb pile, a fan, a shark and a hole. Looking ahead it finishes both
// routes without a death; playing by its map alone it dies on the way,
// so the course does test the look-ahead.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "bot.hpp"
#include "runtime/render/renderer.hpp"
#include "support/temp_dir.hpp"

namespace {

bot::Result play(bot::Route route, bool look, const std::string& picture = "") {
  bot::Options o;
  o.picture = picture;
  o.room = 12;
  o.route = route;
  o.room_file = std::string(POBBEL_TEST_DATA) + "/rooms/rm_test_bot_hazards.txt";
  o.lookahead = look;
  bot::Result r;
  std::ostringstream err;
  bot::play(o, r, err);
  EXPECT_TRUE(err.str().empty()) << err.str();
  return r;
}

TEST(BotHazards, TheCouchRouteLivesThroughTheCourse) {
  const bot::Result r = play(bot::Route::couch, true);
  EXPECT_TRUE(r.finished) << r.why;
  EXPECT_EQ(r.deaths, 0);
}

TEST(BotHazards, ThePerfectRouteTakesEverythingAndWaitsForTheLane) {
  testsupport::TempDir dir("pobbel-bot-picture");
  const std::string picture = (dir / "route.png").string();
  const bot::Result r = play(bot::Route::perfect, true, picture);
  EXPECT_TRUE(r.finished) << r.why;
  EXPECT_EQ(r.deaths, 0);
  EXPECT_EQ(r.coins, r.coins_total);
  EXPECT_EQ(r.coins_total, 6);
  EXPECT_EQ(r.foods, 4);
  EXPECT_FALSE(r.waits.empty()) << "it waited somewhere for a hazard to pass";
  // The picture of the route: the room at 4 units a pixel.
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(rt::render::read_png(picture, px, w, h));
  EXPECT_EQ(w, 1280 / 4);
  EXPECT_EQ(h, 640 / 4);
}

TEST(BotHazards, WithoutLookingAheadTheCourseKills) {
  const bot::Result r = play(bot::Route::perfect, false);
  EXPECT_GT(r.deaths, 0);
}

}  // namespace
