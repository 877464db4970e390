#pragma once
// The save store: base64-wrapped INI files, one per profile and one shared.
//
// Every access is a short transaction within one handler: open, read and
// write keys, close; closing with writing replaces the whole file atomically.
// Each open sees the file as it stands: the last document is kept only to be
// used again when the file still holds exactly the text it came from.
#include <string>
#include <string_view>

// A file holding more lines than this reads as empty.
inline constexpr std::size_t save_max_lines = 1000000;

// "Pobbel_the_Mottlepuff_Save_" followed by the profile number (made once
// per profile: saves happen every second).
const std::string& save_profile_file_name(double profile);

// Key forms: "17", "17,2" (level and food), "17,5" (level and item serial).
std::string level_key(double level);
std::string level_food_key(double level, double food);
std::string level_item_key(double level, double item);

// Opens the named file as the current document (a missing, unreadable or
// oversized file gives an empty one) and writes the ownership mark.
void scr_open_savefile(std::string_view file_name);

// The key's number in the current document; the default when there is no
// document, no such key, or its text is not a finite number.
double ini_read_real(std::string_view section, std::string_view key, double def);

// A level's stored best time in seconds, at most 999999; any time below
// zero (none stored, or a damaged file) reads as -1, no best time.
double ini_read_best_time(std::string_view level_key);

// The guarded writer, the only way the game writes a key: while a cheat is on
// progress sections are dropped, while the promo trailer runs everything but
// "Fullscreen" is.
void ini_write_real2(std::string_view section, std::string_view key, double value);

// Closes the current document; with a write flag of 1 it replaces the file
// named by `global.current_file` and clears that name.
void scr_close_savefile(double write);

// Opens a document over an INI text without a file (a received save being
// checked). A later close with writing writes nothing unless a file was named.
void ini_open_from_string(std::string_view ini_text);

// Whether a document is open now.
bool save_document_open();

// What `scr_check_if_save_exists` reads and sets on its entity.
struct ProfileSlot {
  double profile = 0;
  double profile_is_created = 0;
};
// Sets `profile_is_created` to 1 when the profile's file exists and has at
// least one line (and not more than the line limit), else 0.
void scr_check_if_save_exists(ProfileSlot& self);

// Waits until every save handed to the writer is on disk.
void save_store_flush();

// True when a save text written as it stands would be read back (the
// reader's caps on size and lines).
bool save_text_readable(std::string_view text);

// The raw save text as the save export hands it on: the file's first
// `max_lines` lines joined without separators ("" when missing or unreadable).
std::string save_file_text(std::string_view file_name, std::size_t max_lines);
// Puts a text in place as the file, unchanged (the save import).
bool save_file_replace(std::string_view file_name, std::string_view text);
// Deletes a save file (the delete buttons).
bool save_file_delete(std::string_view file_name);
