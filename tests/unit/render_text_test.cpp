// Text markup and measuring; no GL needed (the null backend records).
#include <gtest/gtest.h>

#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"

namespace rr = rt::render;

namespace {

int sans() {
  // Loaded on the first call and shared by every test that uses it, so no test may free this
  // handle.
  static int f = rr::font_load(rr::font_system_dir() + "/DejaVuSans.ttf", 20);
  return f;
}

TEST(Text, HashBreaksTheLineAndBackslashHashShowsOne) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  // In the second case the text is \#1 #: the escaped hash is printed, and the bare one ends the
  // line and leaves an empty line after it. A backslash before another letter stays, and empty
  // text still counts as one line.
  const Case cases[] = {
      {"one#two", {"one", "two"}},
      {"\\#1 #", {"#1 ", ""}},
      {"a\\b", {"a\\b"}},
      {"#", {"", ""}},
      {"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(rr::text_lines(sans(), c.text, -1), c.lines) << c.text;
}

TEST(Text, WrapsAtSpacesWithinTheWidth) {
  ASSERT_TRUE(rr::font_exists(sans()));
  double word = rr::text_line_width(sans(), "word");
  double w = rr::text_line_width(sans(), "word word");
  // The spare unit lets two words fit without depending on rounding, while a third word does not.
  auto lines = rr::text_lines(sans(), "word word word", w + 1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "word word");
  EXPECT_EQ(lines[1], "word");
  // A word longer than the width stands alone rather than vanishing.
  EXPECT_EQ(rr::text_lines(sans(), "word", word / 2), std::vector<std::string>{"word"});
  // The width is that of the widest wrapped line, "word word"; the space at the break adds
  // nothing.
  EXPECT_DOUBLE_EQ(rr::text_width(sans(), "word word word", -1, w + 1), w);
}

TEST(Text, MeasuresLinesAndHeightWithTheSpacing) {
  double lh = rr::font_line_height(sans());
  EXPECT_GT(lh, 18);
  EXPECT_DOUBLE_EQ(rr::text_height(sans(), "a#b#c"), 3 * lh);
  // A given spacing takes the place of the font's line height: two lines at 40 make 80.
  EXPECT_DOUBLE_EQ(rr::text_height(sans(), "a#b", 40), 80);
  EXPECT_DOUBLE_EQ(rr::text_width(sans(), "ab#abcd"), rr::text_line_width(sans(), "abcd"));
}

TEST(Text, SpanishLettersHaveTheirOwnGlyphs) {
  // Each letter measures as itself, not as the "?" that stands for unknowns.
  double q = rr::text_line_width(sans(), "?");
  for (const char* s :
       {"á", "é", "í", "ó", "ú", "ñ", "ü", "¡", "¿", "Á", "É", "Í", "Ó", "Ú", "Ñ", "Ü"}) {
    double w = rr::text_line_width(sans(), s);
    EXPECT_GT(w, 0) << s;
    // The inverted question mark may well be as wide as the plain one, so its width proves
    // nothing.
    if (std::string(s) != "¿") EXPECT_NE(w, q) << s;
  }
}

TEST(Text, AFontLoadedAgainOrAheadMeasuresTheSameAndLivesOnItsOwn) {
  const std::string path = rr::font_system_dir() + "/DejaVuSans.ttf";
  rr::font_preload(path, 33);
  const int ahead = rr::font_load(path, 33);
  const int again = rr::font_load(path, 33);
  const int other = rr::font_load(path, 34);
  ASSERT_GE(ahead, 0);
  ASSERT_GE(again, 0);
  // Two loads of one file and size give separate handles, and each needs its own free.
  EXPECT_NE(ahead, again);
  EXPECT_EQ(rr::text_width(ahead, "Pobbel ¡sí!"), rr::text_width(again, "Pobbel ¡sí!"));
  EXPECT_EQ(rr::font_line_height(ahead), rr::font_line_height(again));
  EXPECT_GT(rr::text_width(other, "Pobbel"), rr::text_width(ahead, "Pobbel"));
  rr::font_free(ahead);
  EXPECT_FALSE(rr::font_exists(ahead));
  ASSERT_TRUE(rr::font_exists(again));
  EXPECT_GT(rr::text_width(again, "Pobbel"), 0);
  rr::font_free(again);
  rr::font_free(other);
}

TEST(Text, AFontMissingAheadIsStillMissingWhenLoaded) {
  rr::font_preload("no/such/ahead.ttf", 12);
  // Asked twice, so that a first failure does not leave behind something the second load would
  // take for a font.
  EXPECT_EQ(rr::font_load("no/such/ahead.ttf", 12), -1);
  EXPECT_EQ(rr::font_load("no/such/ahead.ttf", 12), -1);
}

TEST(Text, MissingFontIsMeasuredEmptyAndStillRecorded) {
  int f = rr::font_load("no/such/font.ttf", 12);
  EXPECT_EQ(f, -1);
  EXPECT_EQ(rr::text_width(f, "abc"), 0);
  // The log is shared, so it is emptied first and the one entry found must come from this call.
  rr::draw_log_clear();
  rr::text_draw(f, 3, 4, "hello", {});
  ASSERT_EQ(rr::draw_log().texts.size(), 1u);
  EXPECT_EQ(rr::draw_log().texts[0].text, "hello");
  EXPECT_EQ(rr::draw_log().texts[0].x, 3);
}

}  // namespace
