/*
 * Runs the save store against real files in a temporary folder. A profile is opened into one
 * current document, read and changed there by section and key, then closed with 1 to write it or 0
 * to drop the changes; on disk it is INI text coded as one base64 line. The tests check results
 * both through the store and by decoding the file themselves. The open document and the global
 * flags are shared state, so the fixture resets them around each test. Cheat and trailer flags
 * decide which writes are taken.
 */
#include "engine/save_store.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/globals.hpp"
#include "frontend/save_export.hpp"
#include "runtime/files/base64.hpp"
#include "runtime/files/files.hpp"
#include "runtime/files/ini.hpp"

namespace fs = std::filesystem;

namespace {

class SaveStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose over the X characters in this string, so it must be a
    // writable buffer, and the path is taken from it only afterwards.
    std::string tmpl = (fs::temp_directory_path() / "pobbel-save-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    rt::files::set_save_dir(dir_);
    // Resets only the StoreGlobals part of the global object; its other members keep their values.
    static_cast<StoreGlobals&>(global) = StoreGlobals{};
  }
  void TearDown() override {
    // A test that stopped early may leave its document open. It is dropped without writing while
    // the folder still exists, so the next test starts with none open.
    if (save_document_open()) scr_close_savefile(0);
    static_cast<StoreGlobals&>(global) = StoreGlobals{};
    rt::files::set_save_dir({});
    fs::remove_all(dir_);
  }
  // Writes past the store, as another program would, replacing the content of the same file in
  // place.
  void put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string raw(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Decodes the file itself, so a test sees what was stored and not a document the store may still
  // hold in memory.
  rt::files::IniDocument stored(const std::string& name) {
    return rt::files::IniDocument::parse(rt::files::base64_decode(raw(name)));
  }
  bool created(double profile) {
    ProfileSlot slot;
    slot.profile = profile;
    // Starts at a value that does not count as created, so only a 1 written by the check makes
    // this return true.
    slot.profile_is_created = 7;
    scr_check_if_save_exists(slot);
    return slot.profile_is_created == 1;
  }
  fs::path dir_;
  const std::string save1 = "Pobbel_the_Mottlepuff_Save_1";
};

TEST_F(SaveStore, NamesAndKeyForms) {
  EXPECT_EQ(save_profile_file_name(1), save1);
  EXPECT_EQ(save_profile_file_name(profile_none), "Pobbel_the_Mottlepuff_Save_0");
  EXPECT_EQ(level_key(0), "0");
  EXPECT_EQ(level_key(49), "49");
  // Food and item keys have the same "level,index" form, so the section has to tell them apart.
  EXPECT_EQ(level_food_key(17, 2), "17,2");
  EXPECT_EQ(level_item_key(17, 5), "17,5");
}

TEST_F(SaveStore, AProfileOnlyLookedAtReadsDefaultsAndLeavesNoFile) {
  // Slot 0, the name used for no profile, must behave like a real slot here.
  for (double profile : {0.0, 1.0}) {
    scr_open_savefile(save_profile_file_name(profile));
    EXPECT_EQ(ini_read_real("Settings", "Music", 0.75), 0.75);
    EXPECT_EQ(ini_read_real("Settings", "FX", 0.75), 0.75);
    EXPECT_EQ(ini_read_real("Settings", "Fullscreen", 1), 1);
    EXPECT_EQ(ini_read_real("BestTimes", "3", best_time_none), -1);
    EXPECT_EQ(ini_read_real("Coins", "Total", 0), 0);
    // The open marks the document at once.
    EXPECT_EQ(ini_read_real("Other", game_application_id, -99), 1);
    // This change lives only in the open document; closing with 0 drops it, and the mark with it,
    // so no file appears.
    ini_write_real2("Coins", "Total", 5);
    scr_close_savefile(0);
    EXPECT_FALSE(created(profile));
  }
  EXPECT_TRUE(fs::is_empty(dir_));
  // Without an open document nothing is read, written or created.
  EXPECT_EQ(ini_read_real("Coins", "Total", 3), 3);
  // With no document open the write has nowhere to go, and the close with 1 after it has nothing
  // to store.
  ini_write_real2("Coins", "Total", 5);
  scr_close_savefile(1);
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(SaveStore, CloseWithWritingStoresNumberTextsAsOneBase64Line) {
  scr_open_savefile(save1);
  // Holds the name of the open profile until the close clears it.
  EXPECT_EQ(global.current_file, save1);
  ini_write_real2("Settings", "Music", 0.5);
  ini_write_real2("Settings", "FX", 1);
  // Numbers are stored as text: whole ones without decimals, others with two. So 75.4667 becomes
  // "75.47", 0.5 becomes "0.50" and 1 stays "1".
  ini_write_real2("BestTimes", "3", 75.4667);
  ini_write_real2("Coins", level_key(3), 12);
  ini_write_real2("Coins", level_key(3), 14);  // replaces
  scr_close_savefile(1);
  EXPECT_EQ(global.current_file, "");

  const std::string line = raw(save1);
  EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
  // Coding the decoded text again gives the same line, so the file holds nothing but plain base64,
  // without stray characters.
  EXPECT_EQ(rt::files::base64_encode(rt::files::base64_decode(line)), line);
  rt::files::IniDocument doc = stored(save1);
  EXPECT_EQ(doc.read_string("Settings", "Music", "?"), "0.50");
  EXPECT_EQ(doc.read_string("Settings", "FX", "?"), "1");
  EXPECT_EQ(doc.read_string("BestTimes", "3", "?"), "75.47");
  EXPECT_EQ(doc.read_string("Coins", "3", "?"), "14");
  EXPECT_EQ(doc.read_string("Other", game_application_id, "?"), "1");

  scr_open_savefile(save1);
  EXPECT_EQ(ini_read_real("Settings", "Music", 0.75), 0.5);
  // The rounding is lasting: what comes back is 75.47, not the 75.4667 that was written.
  EXPECT_EQ(ini_read_real("BestTimes", "3", -1), 75.47);
  scr_close_savefile(0);
  EXPECT_TRUE(created(1));
  EXPECT_FALSE(created(2));

  // A document survives a close with writing and the next open unchanged.
  const std::string before = rt::files::base64_decode(raw(save1));
  // Opening sets the mark again and closing writes again, yet the text must not grow or change its
  // order.
  scr_open_savefile(save1);
  scr_close_savefile(1);
  EXPECT_EQ(rt::files::base64_decode(raw(save1)), before);
}

// The last document is used again only while its file holds the text it
// came from: every open still sees the file as it stands, through the
// writer thread and without it.
TEST_F(SaveStore, EveryOpenSeesTheFileAsItStands) {
  // Opens anew on each call and closes without writing, so looking never changes the file. It
  // gives -1 when there is no total to read.
  auto total = [&] {
    scr_open_savefile(save1);
    const double v = ini_read_real("Coins", "Total", -1);
    scr_close_savefile(0);
    return v;
  };
  // The second argument goes to the close: 1 stores the value, 0 drops it.
  auto write_total = [&](double v, double close_with) {
    scr_open_savefile(save1);
    ini_write_real2("Coins", "Total", v);
    scr_close_savefile(close_with);
  };
  for (bool queued : {false, true}) {
    rt::files::set_queued_writes(queued);
    write_total(5, 1);
    EXPECT_EQ(total(), 5) << queued;
    // Written behind the store's back (once the writer is done), in place
    // and by a new file.
    rt::files::flush_writes();
    put(save1, rt::files::base64_encode("[Coins]\nTotal=9\n"));
    EXPECT_EQ(total(), 9) << queued;
    ASSERT_TRUE(save_file_replace(save1, rt::files::base64_encode("[Coins]\nTotal=11\n")));
    EXPECT_EQ(total(), 11) << queued;
    // A change closed without writing is dropped.
    write_total(12, 0);
    EXPECT_EQ(total(), 11) << queued;
    // Gone, then another profile's file in between.
    ASSERT_TRUE(save_file_delete(save1));
    // A document still held from the deleted file would give 11 here instead of the default.
    EXPECT_EQ(total(), -1) << queued;
    write_total(3, 1);
    // Profile 2 becomes the last document used, with 4 in the same key. Reading 3 afterwards shows
    // that documents are matched to their own file.
    scr_open_savefile(save_profile_file_name(2));
    ini_write_real2("Coins", "Total", 4);
    scr_close_savefile(1);
    EXPECT_EQ(total(), 3) << queued;
    // A second open over an open, changed document reads the file again.
    scr_open_savefile(save1);
    ini_write_real2("Coins", "Total", 8);
    scr_open_savefile(save1);
    // The 8 was never written, so the second open goes back to the stored 3.
    EXPECT_EQ(ini_read_real("Coins", "Total", -1), 3) << queued;
    scr_close_savefile(0);
    rt::files::set_queued_writes(false);
    // Checks the file itself, so a right answer from memory alone would not pass.
    EXPECT_EQ(stored(save1).read_real("Coins", "Total", -1), 3) << queued;
    ASSERT_TRUE(save_file_delete(save1));
    ASSERT_TRUE(save_file_delete(save_profile_file_name(2)));
  }
}

TEST_F(SaveStore, TheGuardedWriterHonoursCheatsAndTheTrailer) {
  // While either cheat is on, writes to these sections are dropped; those in the second list are
  // still stored.
  const char* progress[] = {"Coins", "BestTimes", "Challenges", "Corn", "Rocks", "Vase", "Bushes"};
  const char* kept[] = {"LevelsComplete", "Collectables", "Facts", "Sections",
                        "Stats",          "Settings",     "Misc"};
  // The globals are reset on each pass, so the first tests the ghost cheat alone and the second
  // the invincible one alone.
  for (int cheat = 0; cheat < 2; ++cheat) {
    static_cast<StoreGlobals&>(global) = StoreGlobals{};
    (cheat == 0 ? global.cheat_ghost : global.cheat_invincible) = 1;
    scr_open_savefile(save1);
    // The key is the same in both lists, so the section alone decides whether a write is kept.
    for (const char* s : progress) ini_write_real2(s, "7", 1);
    for (const char* s : kept) ini_write_real2(s, "7", 1);
    scr_close_savefile(1);
    rt::files::IniDocument doc = stored(save1);
    for (const char* s : progress) EXPECT_FALSE(doc.key_exists(s, "7")) << s << " cheat " << cheat;
    for (const char* s : kept) EXPECT_TRUE(doc.key_exists(s, "7")) << s << " cheat " << cheat;
    EXPECT_TRUE(doc.key_exists("Other", game_application_id));
    // The second pass must start without a file, or keys stored in the first could pass for its
    // own.
    ASSERT_TRUE(save_file_delete(save1));
  }

  // The trailer drops every write but "Fullscreen", the mark included, and
  // the close still rewrites the file.
  static_cast<StoreGlobals&>(global) = StoreGlobals{};
  global.trailer = 1;
  scr_open_savefile(save1);
  ini_write_real2("Settings", "Fullscreen", 0);
  ini_write_real2("Settings", "Music", 0.5);
  ini_write_real2("Misc", "lang", 1);
  scr_close_savefile(1);
  rt::files::IniDocument doc = stored(save1);
  // Three writes and the mark were tried, and one key is left.
  EXPECT_EQ(doc.key_count(), 1u);
  EXPECT_EQ(doc.read_string("Settings", "Fullscreen", "?"), "0");
}

TEST_F(SaveStore, TheLineLimitIsExactlyOneMillion) {
  rt::files::IniDocument doc;
  doc.set("Coins", "Total", "42");
  const std::string line = rt::files::base64_encode(doc.to_text());
  // The coded line, then empty lines: N line ends make N lines.
  put("Pobbel_the_Mottlepuff_Save_1", line + std::string(1000000, '\n'));
  put("Pobbel_the_Mottlepuff_Save_2", line + std::string(1000001, '\n'));

  scr_open_savefile(save_profile_file_name(1));
  // At exactly one million line ends the file is still read, and the empty lines after the coded
  // one do not disturb it.
  EXPECT_EQ(ini_read_real("Coins", "Total", 0), 42);
  scr_close_savefile(0);
  EXPECT_TRUE(created(1));

  scr_open_savefile(save_profile_file_name(2));
  // One line end more and the whole file is refused: the 42 in its first line is not used and the
  // default comes back.
  EXPECT_EQ(ini_read_real("Coins", "Total", 0), 0);
  ini_write_real2("Settings", "Music", 1);
  scr_close_savefile(1);
  EXPECT_TRUE(created(2));  // replaced by a sound file
  rt::files::IniDocument back = stored("Pobbel_the_Mottlepuff_Save_2");
  // The new file holds the setting just written and the mark. Nothing of the refused content was
  // carried over.
  EXPECT_EQ(back.key_count(), 2u);
  EXPECT_TRUE(back.key_exists("Other", game_application_id));
  EXPECT_EQ(back.read_string("Settings", "Music", "?"), "1");
}

TEST_F(SaveStore, AnEmptyFileIsNotACreatedProfile) {
  // The check goes by lines: a file of no bytes has none and does not count, while a single line
  // end is enough.
  put(save1, "");
  EXPECT_FALSE(created(1));
  put(save1, "\n");
  EXPECT_TRUE(created(1));  // one empty line is one line
}

TEST_F(SaveStore, HostileFilesGiveDefaultsAndTheNextWriteLeavesASoundFile) {
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 rng(1234);
  std::string noise(4096, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  rt::files::IniDocument good;
  good.set("Coins", "Total", "15");
  good.set("Settings", "Music", "0.50");
  const std::string good_line = rt::files::base64_encode(good.to_text());

  const std::pair<const char*, std::string> cases[] = {
      {"noise", noise},
      {"noise_decoded", rt::files::base64_encode(noise)},
      {"truncated", good_line.substr(0, good_line.size() / 2 + 1)},
      {"not_numbers", rt::files::base64_encode(
                          "[Coins]\nTotal=nan\n[Settings]\nMusic=1e999\nFX=inf\nFullscreen=yes\n")},
      {"plain_ini", "[Coins]\nTotal=15\n"},
      {"nul_bytes", std::string(1000, '\0')},
      {"long_line", std::string(3000000, 'A')},
  };
  for (const auto& [name, bytes] : cases) {
    put(save1, bytes);
    scr_open_savefile(save1);
    double total = ini_read_real("Coins", "Total", 0);
    // The cut keeps a little over half of the coded line, which may still hold the complete total,
    // so 15 is allowed for that case. Elsewhere the default must come back, also for "nan".
    EXPECT_TRUE(total == 0 || (std::string(name) == "truncated" && total == 15)) << name;
    double music = ini_read_real("Settings", "Music", 0.75);
    // 1e999 is too large for a double and has to give the default, as does a text that is no
    // number. The 0.5 leaves room for a value that survived a cut.
    EXPECT_TRUE(music == 0.75 || music == 0.5) << name;
    EXPECT_EQ(ini_read_real("Settings", "FX", 0.75), 0.75) << name;
    EXPECT_EQ(ini_read_real("Settings", "Fullscreen", 1), 1) << name;
    ini_write_real2("Coins", "Total", 3);
    scr_close_savefile(1);

    scr_open_savefile(save1);
    // The open after the write must find a readable profile, whatever bytes were there before.
    EXPECT_EQ(ini_read_real("Coins", "Total", 0), 3) << name;
    scr_close_savefile(0);
    rt::files::IniDocument back = stored(save1);
    EXPECT_EQ(back.read_string("Other", game_application_id, "?"), "1") << name;
    // Parsing the stored text and writing it out again changes nothing, so no remains of the bad
    // input are left in a form that reads differently the next time.
    EXPECT_EQ(rt::files::IniDocument::parse(back.to_text()).to_text(), back.to_text()) << name;
  }
}

// The export hands on the file's first lines, joined as they stand.
TEST_F(SaveStore, TheExportedTextIsTheFirstLinesJoined) {
  // Line ends are removed and nothing is put in their place: with a limit of 3, the lines a, b, c
  // and d give "abc". A last line without a line end still counts.
  const struct {
    const char* bytes;
    std::size_t max_lines;
    const char* text;
  } cases[] = {
      {"[Coins]\nTotal=9\n", 10, "[Coins]Total=9"},
      {"a\nb\nc\nd\n", 3, "abc"},
      {"a\nb", 3, "ab"},
      {"", 3, ""},
  };
  for (const auto& c : cases) {
    put(save1, c.bytes);
    EXPECT_EQ(save_file_text(save1, c.max_lines), c.text) << c.bytes;
  }
  // A file that does not exist exports as an empty text, the same as an empty file.
  EXPECT_EQ(save_file_text("Pobbel_the_Mottlepuff_Save_3", 10), "");
}

TEST_F(SaveStore, AReceivedTextIsCheckedWithoutTouchingFiles) {
  scr_open_savefile(save1);
  ini_write_real2("Coins", "Total", 9);
  scr_close_savefile(1);
  const std::string exported = save_file_text(save1, export_max_lines);
  // The stored profile is one line without a line end, so joining lines leaves it exactly as it is
  // on disk.
  EXPECT_EQ(exported, raw(save1));

  // A file that carries the mark, and one that does not.
  for (const auto& [text, mark] :
       {std::pair{exported, 1.0},
        std::pair{rt::files::base64_encode("[Coins]\nTotal=9\n"), -99.0}}) {
    ini_open_from_string(rt::files::base64_decode(text));
    // The fallback of -99 tells a missing mark from a stored one, while the total is readable in
    // both texts.
    EXPECT_EQ(ini_read_real("Other", game_application_id, -99), mark);
    EXPECT_EQ(ini_read_real("Coins", "Total", 0), 9);
    scr_close_savefile(1);  // names no file, so writes none
  }
  // Two documents were closed with writing since the export, and the profile's file is still the
  // same.
  EXPECT_EQ(raw(save1), exported);

  // The exported text can be stored under another slot as it is and opens there with the same
  // total.
  ASSERT_TRUE(save_file_replace("Pobbel_the_Mottlepuff_Save_3", exported));
  scr_open_savefile(save_profile_file_name(3));
  EXPECT_EQ(ini_read_real("Coins", "Total", 0), 9);
  scr_close_savefile(0);
}

}  // namespace
