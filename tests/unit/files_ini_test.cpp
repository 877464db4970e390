/*
 * Checks the INI text format on documents held in memory, without touching a file. Parsing is
 * tolerant and skips lines it cannot use, while set is strict and refuses names and values that
 * would not read back the same. Together these let a document built with set go through to_text
 * and parse unchanged. Each test builds its own documents, so the tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/files/ini.hpp"

using rt::files::IniDocument;

namespace {

TEST(Ini, ParsesTheDialect) {
  const std::string text =
      "stray=before any section\n"
      "[Coins]\n"
      "Total=15\n"
      "  17 = 3  \r\n"
      "; a comment\n"
      "# another\n"
      "no equals sign\n"
      "=no key\n"
      "[Other]\n"
      "net.mottlepuff.pobbel=1\n"
      "expr=a=b\n"
      "[Coins]\n"
      "Total=20\n"
      "[BestTimes]";
  IniDocument doc = IniDocument::parse(text);
  EXPECT_EQ(doc.read_string("Coins", "Total", "?"), "20");  // the last one wins
  // The blanks around the key and the value are dropped, and so is the carriage return.
  EXPECT_EQ(doc.read_string("Coins", "17", "?"), "3");
  EXPECT_EQ(doc.read_string("Other", "net.mottlepuff.pobbel", "?"), "1");
  // A line is split at its first equals sign, so "expr=a=b" gives the key expr and the value
  // "a=b".
  EXPECT_EQ(doc.read_string("Other", "expr", "?"), "a=b");
  EXPECT_FALSE(doc.key_exists("", "stray"));
  EXPECT_FALSE(doc.key_exists("Coins", "no equals sign"));
  EXPECT_EQ(doc.section_count(), 3u);  // the two "Coins" are one section
  EXPECT_EQ(doc.key_count(), 4u);
  // Sections and keys are written in the order they first appeared. Total keeps its place before
  // 17 although its value, 20, came later.
  EXPECT_EQ(doc.to_text(),
            "[Coins]\nTotal=20\n17=3\n[Other]\nnet.mottlepuff.pobbel=1\nexpr=a=b\n"
            "[BestTimes]\n");
}

TEST(Ini, NumbersReadAsTheirValueAndAnythingElseAsTheDefault) {
  struct Case {
    const char* text;
    double expected;
  };
  // The whole value must be a finite decimal number: "12abc" does not read as 12, and "1e999" is
  // too large for a double. The default, -7, is not among the valid values, so it cannot be
  // mistaken for one.
  const Case cases[] = {
      {"0.50", 0.5},     {"12.53", 12.53}, {"-1", -1},  {"999999", 999999}, {"+3", 3},
      {"1e3", 1000},     {".5", 0.5},      {"nan", -7}, {"-nan", -7},       {"inf", -7},
      {"-infinity", -7}, {"1e999", -7},    {"", -7},    {"12abc", -7},      {"0x10", -7},
      {"1,5", -7},       {"--1", -7},      {"abc", -7},
  };
  for (const auto& c : cases) {
    IniDocument doc = IniDocument::parse(std::string("[S]\nk=") + c.text + "\n");
    EXPECT_EQ(doc.read_real("S", "k", -7), c.expected) << "'" << c.text << "'";
  }
  IniDocument doc = IniDocument::parse("[S]\nk=1\n");
  EXPECT_EQ(doc.read_real("S", "missing", 0.75), 0.75);
  EXPECT_EQ(doc.read_real("Missing", "k", 0.75), 0.75);
}

TEST(Ini, RefusesWhatWouldNotComeBack) {
  IniDocument doc;
  EXPECT_TRUE(doc.set("Bushes", "17,5", "1"));
  EXPECT_TRUE(doc.set("", "k", "v"));
  // Each of these would change on the way back: blanks are trimmed, "a=b" splits after a, and a
  // leading bracket, semicolon or hash makes the line a header or a comment.
  for (const char* key : {"", "a=b", " lead", "trail ", "[x", ";x", "#x", "line\nend"}) {
    EXPECT_FALSE(doc.set("S", key, "1")) << key;
  }
  EXPECT_FALSE(doc.set("line\nend", "k", "1"));
  EXPECT_FALSE(doc.set("trail ", "k", "1"));
  EXPECT_FALSE(doc.set("S", "k", "two\nlines"));
  // Only the two accepted calls left a key; a refused one adds nothing.
  EXPECT_EQ(doc.key_count(), 2u);
}

TEST(Ini, WrittenDocumentsParseBackUnchanged) {
  IniDocument doc;
  doc.set("LevelsComplete", "0", "1");
  doc.set("Collectables", "17,2", "1");
  doc.set("BestTimes", "17", "75.47");
  // Written as "[a]b]", so the section name has to run to the last bracket, not the first.
  doc.set("a]b", "k", "v");
  doc.set(" lead", "k", "v");
  // Keys set under the empty section name come back, unlike parsed lines that stand before any
  // header, which are dropped.
  doc.set("", "k", "v");
  doc.set("S", "x]y", "[v]");
  doc.set("Collectables", "17,2", "0");
  IniDocument back = IniDocument::parse(doc.to_text());
  EXPECT_EQ(back.to_text(), doc.to_text());
  EXPECT_EQ(back.read_string("Collectables", "17,2", "?"), "0");
  EXPECT_EQ(back.read_string("a]b", "k", "?"), "v");
  EXPECT_EQ(back.read_string(" lead", "k", "?"), "v");
  EXPECT_EQ(back.read_string("", "k", "?"), "v");
  EXPECT_EQ(back.read_string("S", "x]y", "?"), "[v]");
  EXPECT_TRUE(back.set("Collectables", "18,0", "1"));
  EXPECT_EQ(back.read_string("Collectables", "18,0", "?"), "1");
}

}  // namespace
