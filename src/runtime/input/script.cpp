/*
 * Turns script text into a list of events, line by line: the comment is cut off, the rest is split
 * into words, and the step, event name and argument count are checked before an event is stored.
 * The first bad line ends the parse. Argument values stay as text and are not checked here.
 */
#include "runtime/input/script.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>

namespace rt::input {
namespace {

// Event name -> number of arguments.
const std::map<std::string, int, std::less<>> kArity = {
    {"key_down", 1},    {"key_up", 1},     {"mouse_move", 2}, {"mouse_down", 1},
    {"mouse_up", 1},    {"touch_down", 3}, {"touch_move", 3}, {"touch_up", 1},
    {"pad_connect", 4}, {"pad_button", 3}, {"pad_axis", 3},   {"pad_disconnect", 1},
    {"resize", 2},
};

// A quote opens a quoted word only at the start of a word; a pair with nothing between still adds
// an empty word, which counts as an argument.
bool split(std::string_view line, std::vector<std::string>& words, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    std::string w;
    if (line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') {
        // A backslash makes the next character literal, so \" puts a quote in the word and \n
        // gives a plain n.
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        w += line[i++];
      }
      if (i >= line.size()) {
        error = "unterminated quote";
        return false;
      }
      ++i;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        w += line[i++];
    }
    words.push_back(std::move(w));
  }
  return true;
}

// Tracks quotes so that a description such as "Pad #2" keeps its # and the text after it.
std::string_view strip_comment(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) return line.substr(0, i);
  }
  return line;
}

}  // namespace

// Appends to out without clearing it, so events from lines before a bad one remain there after a
// false return.
bool parse_script(std::string_view text, std::vector<ScriptEvent>& out, std::string& error) {
  int line_no = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = strip_comment(text.substr(pos, end - pos));
    // Both counters move before the blank-line skip below, so the loop advances and error numbers
    // count blank and comment lines too.
    pos = end + 1;
    ++line_no;
    std::vector<std::string> words;
    std::string why;
    if (!split(line, words, why)) {
      error = std::to_string(line_no) + ": " + why;
      return false;
    }
    if (words.empty()) continue;
    char* stop = nullptr;
    // strtol sets errno on overflow but does not reset it on success, so an old ERANGE would
    // reject a good step.
    errno = 0;
    long step = std::strtol(words[0].c_str(), &stop, 10);
    // A step past what a run can count is no step.
    if (*stop || step < 0 || words[0].empty() || errno == ERANGE || step > INT_MAX) {
      error = std::to_string(line_no) + ": bad step number '" + words[0] + "'";
      return false;
    }
    if (words.size() < 2) {
      error = std::to_string(line_no) + ": missing event";
      return false;
    }
    auto it = kArity.find(words[1]);
    if (it == kArity.end()) {
      error = std::to_string(line_no) + ": unknown event '" + words[1] + "'";
      return false;
    }
    if (static_cast<int>(words.size()) - 2 != it->second) {
      error = std::to_string(line_no) + ": " + words[1] + " takes " + std::to_string(it->second) +
              " arguments";
      return false;
    }
    ScriptEvent e;
    e.step = static_cast<int>(step);
    e.kind = words[1];
    e.args.assign(words.begin() + 2, words.end());
    e.line = line_no;
    out.push_back(std::move(e));
    if (end == text.size()) break;
  }
  return true;
}

}  // namespace rt::input
