/*
 * Runs tables of values through the number, time and decimal-mark functions and compares the exact
 * text, including values that floating-point steps leave slightly off a whole number.
 */
#include <gtest/gtest.h>

#include "engine/globals.hpp"
#include "engine/texts.hpp"

namespace {

// Sets the language for one scope. It ends at lang_unset, not at the earlier value, so guards
// should not be nested.
struct LanguageGuard {
  explicit LanguageGuard(double lang) { global.is_spanish = lang; }
  ~LanguageGuard() { global.is_spanish = lang_unset; }
};

// The choice of form looks at the value and not at the rounded text: 2.999 gives "3.00", while 3
// would give "3". Neither zero nor a value that rounds to it shows a minus sign.
TEST(NumberText, WholeWithoutPointOtherwiseTwoDecimals) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"},
      {1, "1"},
      {-1, "-1"},
      {999999, "999999"},
      {45, "45"},
      {0.5, "0.50"},
      {0.75, "0.75"},
      {12.5333, "12.53"},
      {75.4667, "75.47"},
      {0.3, "0.30"},
      {-2.5, "-2.50"},
      {-0.0, "0"},
      {0.1 + 0.2, "0.30"},
      {2.999, "3.00"},
      {-0.001, "0.00"},
      {1e15, "1000000000000000"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(number_text(v), text) << v;
  // Thirty steps of the level clock make one whole second.
  double clock = 0;
  // Each thirtieth is rounded in binary, so the sum may miss 1 slightly and must still count as
  // whole.
  for (int i = 0; i < 30; ++i) clock += 1.0 / 30;
  EXPECT_EQ(number_text(clock), "1");
}

// Seconds are cut, not rounded, except within a tiny tolerance: 59.99999 stays at 59, but
// 119.9999999 counts as 120. Minutes run on past 59 without hours.
TEST(TimeFormat, MinutesAndSeconds) {
  const std::pair<double, const char*> cases[] = {
      {0, "00:00"},        {5.9, "00:05"},         {65, "01:05"},
      {599.97, "09:59"},   {3600, "60:00"},        {6005, "100:05"},
      {59.99999, "00:59"}, {119.9999999, "02:00"}, {-5, "00:00"},
  };
  for (const auto& [s, text] : cases) EXPECT_EQ(scr_time_format(s), text) << s;
  double clock = 0;
  for (int i = 0; i < 30 * 61; ++i) clock += 1.0 / 30;
  EXPECT_EQ(scr_time_format(clock), "01:01");
}

// "7.0" loses its zero and then the bare point, "45.00" loses just one zero, and "10" has no
// point, so its zero stays.
TEST(TrimDecimal, DropsOneZeroThenAPointAndLocalises) {
  struct Case {
    const char* in;
    const char* english;
    const char* spanish;
  };
  const Case cases[] = {
      {"45.50", "45.5", "45,5"}, {"45", "45", "45"},    {"0.30", "0.3", "0,3"}, {"7.0", "7", "7"},
      {"45.00", "45.0", "45,0"}, {"100", "100", "100"}, {"10", "10", "10"},     {"", "", ""},
  };
  for (const auto& c : cases) {
    {
      LanguageGuard g(lang_english);
      EXPECT_EQ(scr_trim_decimal(c.in), c.english) << c.in;
    }
    {
      LanguageGuard g(lang_spanish);
      EXPECT_EQ(scr_trim_decimal(c.in), c.spanish) << c.in;
    }
  }
}

TEST(SpanishDecimals, EveryPointOnlyInSpanish) {
  for (double lang : {lang_unset, lang_english}) {
    LanguageGuard g(lang);
    EXPECT_EQ(scr_spanish_decimals("1.2.3"), "1.2.3");
  }
  LanguageGuard g(lang_spanish);
  EXPECT_EQ(scr_spanish_decimals("1.2.3"), "1,2,3");
}

}  // namespace
