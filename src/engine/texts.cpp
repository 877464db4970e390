#include "engine/texts.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/globals.hpp"

namespace {

std::string two_digits(double whole) {
  std::string s = number_text(whole);
  if (s.size() == 1) s.insert(s.begin(), '0');
  return s;
}

}  // namespace

std::string number_text(double value) {
  char buf[512];
  if (!std::isfinite(value)) {
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
  }
  double whole = std::round(value);
  if (rt::num_eq(value, whole)) {
    if (std::fabs(whole) < 1e18) {
      // Level and item keys are built from small whole numbers all the time.
      auto end = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(whole)).ptr;
      return std::string(buf, end);
    }
    std::snprintf(buf, sizeof buf, "%.0f", whole);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%.2f", value);
  std::string s = buf;
  if (s == "-0.00") s = "0.00";
  return s;
}

std::string scr_time_format(double seconds) {
  // Thirty steps of 1/30 sum to 0.9999999999999999, which is one second, so
  // the floors forgive that much; the tolerance goes on the seconds once, so minutes and seconds
  // agree.
  // A clock never runs below zero; treat anything odd as the start.
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  const double s = seconds + number_epsilon;
  const double m = std::floor(s / 60);
  const double sec = std::clamp(std::floor(s - m * 60), 0.0, 59.0);
  return two_digits(m) + ":" + two_digits(sec);
}

std::string scr_trim_decimal(std::string_view text) {
  std::string t(text);
  if (t.find('.') != std::string::npos) {
    if (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
  }
  return scr_spanish_decimals(t);
}

std::string scr_spanish_decimals(std::string_view text) {
  std::string t(text);
  if (rt::num_eq(global.is_spanish, lang_spanish)) {
    for (char& c : t)
      if (c == '.') c = ',';
  }
  return t;
}
