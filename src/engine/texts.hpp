#pragma once
// Number and time texts as the game shows and stores them.
#include <string>
#include <string_view>

#include "runtime/compare.hpp"

// Two numbers closer than this count as equal.
using rt::number_epsilon;

// A whole number as a decimal integer ("45", "-1"); any other with exactly
// two decimals, rounded to the hundredth ("45.50", "0.30").
std::string number_text(double value);

// Seconds as "MM:SS"; minutes grow past 59 ("60:00", "100:05").
std::string scr_time_format(double seconds);

// Drops one trailing "0" of a decimal text, then a trailing ".", and
// localises the result.
std::string scr_trim_decimal(std::string_view text);

// Every "." becomes "," while the language is Spanish.
std::string scr_spanish_decimals(std::string_view text);
