#pragma once
// Text files in the game's save area. Names are plain file names inside the
// area; a name that would reach outside it is refused.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rt::files {

// The folder the game keeps its files in: $XDG_DATA_HOME/pobbel on Linux,
// else ~/.local/share/pobbel. The run's override (rt::set_save_dir_override:
// pobbel-sim's --save-dir, tests) takes precedence; set_save_dir sets that
// same override, and an empty path drops it.
std::filesystem::path save_dir();
void set_save_dir(const std::filesystem::path& dir);

// A file name is usable when it names a file directly inside the save area.
bool valid_name(std::string_view name);
std::filesystem::path save_path(std::string_view name);

bool file_exists(std::string_view name);

// Files larger than this read as having no lines: the game's own files stay
// far below it (a full profile is a few hundred kilobytes), and decoding and
// indexing a hostile giant would only exhaust memory.
inline constexpr std::uintmax_t max_read_bytes = 16u * 1024u * 1024u;

struct Lines {
  bool exists = false;    // the file was there and could be read
  bool too_many = false;  // more than max_lines lines, or too large: lines is empty
  std::vector<std::string> lines;
};

// The file's lines without their line ends ("\n" or "\r\n"). A last line
// without a line end still counts; an empty file has no lines.
Lines read_lines(std::string_view name, std::size_t max_lines);

// How a read went: the file was missing, read, or there but refused (over
// the caps, or not readable at all).
enum class ReadState { missing, read, refused };

// The lines as read_lines gives them, each followed by `separator` (none
// when it is '\0'), in one text; empty when the file is missing or has more
// than max_lines lines. `state`, when given, tells which.
std::string read_lines_joined(std::string_view name, std::size_t max_lines, char separator,
                              ReadState* state = nullptr);

// True when a text of this size and line count would be read back: what the
// writer of a file that is read with read_lines_joined must check first.
bool within_read_caps(std::string_view text, std::size_t max_lines);

// Moves a file the game cannot read out of the way, to NAME.unreadable-N
// (the first N free), and says so on stderr, so that a fresh file never
// replaces it. False when it could not be moved.
bool move_aside(std::string_view name);

// The whole content, or "" when missing or too large.
std::string read_text(std::string_view name);
// The whole content as it stands (the newest queued text, else the disk's)
// into `text`, whose memory is reused: what a reader that looks at a file
// often calls. Missing, read, or refused (too large, or unreadable).
ReadState read_raw(std::string_view name, std::string& text);

// Replaces the file with the text atomically: a new temporary file of a
// unique name beside it (never following a link) is written and flushed,
// renamed over it, and the folder flushed, so a reader (or a crash at any
// moment) sees the old content or the new, never a mix. Creates the save area
// when needed. False when anything failed, or the text is over the read cap;
// the old file then stays, and the failure is reported on stderr once per
// file and run, with the path and the reason.
bool write_text(std::string_view name, std::string_view text);

// The game's own saves go through a writer thread, so a slow disk never
// holds up a step: write_queued hands the text over and returns at once.
// Writes keep their order; a file written again before its last write
// reached the disk is written once, with the newest text. Every read of the
// file in this process sees the newest text at once. flush_writes waits for
// the disk; the game calls it before it ends or changes profile, and it runs
// at exit. Off (writes happen at once) unless set_queued_writes(true).
void set_queued_writes(bool on);
bool queued_writes();
// write_text, or queued when the writer is on (then true once handed over;
// a failure on disk is reported as write_text reports it).
bool write_queued(std::string_view name, std::string_view text);
void flush_writes();

// One game per save folder: takes a lock on the folder, held until the
// process ends, and clears temporary files that an interrupted write left.
// False, with the reason, when another game holds it.
bool lock_save_dir(std::string* error);

// True when the file is gone afterwards.
bool delete_file(std::string_view name);

}  // namespace rt::files
