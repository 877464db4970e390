/*
 * Turns the text of a room file into placements and back into text. parse_room walks the lines
 * once: tokenize cuts each line into tokens, parse_placement reads placement lines and grid keys
 * alike, and grid rows are kept raw until 'end', when expand_grid turns them into placements.
 * Results go into record.placements and sources, which are pushed in pairs, so one index names the
 * same instance in both; room_to_text and attach_placement_code count on that. Errors go through
 * Ctx, whose line must be set before fail is called. attach_placement_code is a separate step for
 * the caller after a parse.
 */
#include "levels/room_data.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "runtime/physics/physics.hpp"

namespace levels {
namespace {

// One word of a line with its quote marks and escapes already removed: a="x y" becomes the text
// a=x y with quoted set.
struct Token {
  std::string text;
  // Set if any part of the token stood in quotes. It keeps a quoted ":" from being taken for the
  // separator, and makes a="5" a text rather than a number.
  bool quoted = false;
};

// Splits at blanks; "..." is one token with \" and \\ inside.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& why) {
  out.clear();
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // This holds for the first token alone, so a trailing '#' is no comment: after a placement it
    // is refused as an unknown option or a bad setting.
    if (c == '#' && out.empty()) break;  // a comment line ('#' is also a grid key)
    Token t;
    // A field=value token may carry a quoted text after the '='.
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
      if (line[i] == '"') {
        t.quoted = true;
        ++i;
        bool closed = false;
        while (i < n) {
          // A backslash takes the next character as it stands, so \n gives a plain n. As the last
          // character of a line it is kept as text, and the line then fails as unterminated.
          if (line[i] == '\\' && i + 1 < n) {
            t.text += line[i + 1];
            i += 2;
          } else if (line[i] == '"') {
            ++i;
            closed = true;
            break;
          } else {
            t.text += line[i++];
          }
        }
        if (!closed) {
          why = "unterminated text";
          return false;
        }
      } else {
        t.text += line[i++];
      }
    }
    // A bare "" still makes a token, so a token's text can be empty; valid_name and parse_number
    // both refuse that.
    out.push_back(std::move(t));
  }
  return true;
}

// Accepts a string only if the whole of it is one finite decimal number. On failure v may already
// have been overwritten, so callers must not use it then.
bool parse_number(const std::string& s, double& v) {
  if (s.empty()) return false;
  const char* b = s.c_str();
  char* e = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
  // otherwise reject a good number.
  errno = 0;
  v = std::strtod(b, &e);
  if (e != b + s.size() || errno == ERANGE || !std::isfinite(v)) return false;
  // Hex floats and words like "inf" are not room numbers.
  for (char c : s)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' ||
          c == 'e' || c == 'E'))
      return false;
  return true;
}

// Brackets are allowed so that a name can carry an index, such as a[0]. 64 characters pass, 65 do
// not.
bool valid_name(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '[' || c == ']'))
      return false;
  return true;
}

// Carries the file name, the current line and the caller's error string through the parse. It
// holds references, so it must not outlive parse_room's arguments.
struct Ctx {
  const std::string& file;
  int line = 0;
  std::string& error;
  // Returns false so that a caller can report and leave in one statement. The message uses the
  // line as it is now, so code that reports on an earlier line sets it first.
  bool fail(const std::string& msg) {
    error = file + ":" + std::to_string(line) + ": " + msg;
    return false;
  }
};

// FIELD=VALUE tokens into settings. The raw text of a quoted value is a text.
bool parse_settings(Ctx& c, const std::vector<Token>& toks, std::size_t from,
                    std::vector<rt::Setting>& out) {
  // Without a colon, from is one past the token count; the loop then does not run and the settings
  // stay empty.
  for (std::size_t i = from; i < toks.size(); ++i) {
    const std::string& t = toks[i].text;
    std::size_t eq = t.find('=');
    if (eq == std::string::npos || eq == 0) return c.fail("expected FIELD=VALUE, got '" + t + "'");
    std::string name = t.substr(0, eq);
    // The split is at the first '=', so a quoted value may hold further ones.
    std::string val = t.substr(eq + 1);
    if (!valid_name(name)) return c.fail("bad field name '" + name + "'");
    // Tested before the slash, so a="1/2" stays one text and is not read as a play and trailer
    // pair.
    if (toks[i].quoted) {
      out.emplace_back(name, rt::FieldValue(val));
      continue;
    }
    // speed=4/2 gives 4 in play and 2 in the trailer. A second slash fails, since the rest after
    // the first, as in 2/3, is no number.
    std::size_t slash = val.find('/');
    double a = 0, b = 0;
    if (slash == std::string::npos) {
      if (!parse_number(val, a)) return c.fail("field '" + name + "': bad number '" + val + "'");
      out.emplace_back(name, rt::FieldValue(a));
    } else {
      if (!parse_number(val.substr(0, slash), a) || !parse_number(val.substr(slash + 1), b))
        return c.fail("field '" + name + "': expected PLAY/TRAILER numbers, got '" + val + "'");
      out.emplace_back(name, rt::FieldValue(a), rt::FieldValue(b));
    }
  }
  return true;
}

// Index of the first unquoted ":", or the token count if there is none, so the tokens before it
// are the part ahead of the settings either way.
std::size_t colon_at(const std::vector<Token>& toks) {
  for (std::size_t i = 0; i < toks.size(); ++i)
    if (!toks[i].quoted && toks[i].text == ":") return i;
  return toks.size();
}

// TYPE X Y [options] [: settings]
bool parse_placement(Ctx& c, const std::vector<Token>& toks, rt::Placement& p,
                     PlacementSource& src) {
  if (!valid_name(toks[0].text)) return c.fail("bad type name '" + toks[0].text + "'");
  std::size_t colon = colon_at(toks);
  // Catches short lines as well as an early colon: "obj_coin 5 : a=1" has it at index 2. Past this
  // point tokens 1 and 2 exist.
  if (colon < 3) return c.fail("expected TYPE X Y");
  p.type = toks[0].text;
  if (!parse_number(toks[1].text, p.x) || !parse_number(toks[2].text, p.y))
    return c.fail("bad position '" + toks[1].text + " " + toks[2].text + "'");
  for (std::size_t i = 3; i < colon; ++i) {
    const std::string& t = toks[i].text;
    if (t == "play_only") {
      p.play_only = true;
    } else if (t == "trailer_only") {
      p.trailer_only = true;
    } else if (t == "body_off") {
      src.body_off = true;
    } else if (t.rfind("scale=", 0) == 0) {
      // 6 is the length of "scale=", and of "angle=" below. scale=2 sets both axes to 2; scale=2,3
      // sets x to 2 and y to 3.
      std::string v = t.substr(6);
      std::size_t comma = v.find(',');
      if (comma == std::string::npos) {
        if (!parse_number(v, p.xscale)) return c.fail("bad scale '" + v + "'");
        p.yscale = p.xscale;
      } else if (!parse_number(v.substr(0, comma), p.xscale) ||
                 !parse_number(v.substr(comma + 1), p.yscale)) {
        return c.fail("bad scale '" + v + "'");
      }
    } else if (t.rfind("angle=", 0) == 0) {
      if (!parse_number(t.substr(6), p.angle)) return c.fail("bad angle '" + t.substr(6) + "'");
    } else {
      return c.fail("unknown option '" + t + "' (settings go after ':')");
    }
  }
  if (p.play_only && p.trailer_only) return c.fail("both play_only and trailer_only");
  return parse_settings(c, toks, colon + 1, p.settings);
}

enum class Merge { none, wall, hole, invisible };

// Compares exact type names, so a type derived from a wall is not merged but placed once per cell.
Merge merge_kind(const std::string& type) {
  if (type == "obj_wall") return Merge::wall;
  if (type == "obj_wall_hole") return Merge::hole;
  if (type == "obj_invisible_wall") return Merge::invisible;
  return Merge::none;
}

// What one key stands for. The prototype is copied for each box or cell and then given its own
// position, and for boxes its own scale.
struct LegendEntry {
  rt::Placement proto;
  PlacementSource src;
  double dx = 0, dy = 0;
  Merge merge = Merge::none;
};

struct Grid {
  double cell = 32, x0 = 0, y0 = 0;
  int start_line = 0;
  std::map<char, LegendEntry> legend;
  std::vector<std::string> rows;
  // Runs parallel to rows: the file line of each row, for messages and for the sources of the
  // placements.
  std::vector<int> row_lines;
  long cells = 0;
};

// A placement waiting to be sorted, with the cell of its top-left corner as the sort key.
struct Item {
  int row, col;
  rt::Placement p;
  PlacementSource src;
};

bool expand_grid(Ctx& c, Grid& g, RoomData& out) {
  const int nrows = static_cast<int>(g.rows.size());
  // Rows may differ in length. Cells outside the grid or past a row's end read as '.', which
  // cannot be a key, so wall faces on the grid's border stay.
  auto key_at = [&](int r, int col) -> char {
    if (r < 0 || r >= nrows || col < 0 || col >= static_cast<int>(g.rows[r].size())) return '.';
    return g.rows[r][col];
  };
  auto kind_at = [&](int r, int col) -> Merge {
    char k = key_at(r, col);
    auto it = g.legend.find(k);
    return it == g.legend.end() ? Merge::none : it->second.merge;
  };
  // Unknown keys are refused before anything is built, with the line moved back to the row at
  // fault, as parsing already stands at 'end'.
  for (int r = 0; r < nrows; ++r) {
    for (char k : g.rows[r]) {
      if (k == '.' || k == ' ') continue;
      if (!g.legend.count(k)) {
        c.line = g.row_lines[r];
        return c.fail(std::string("no key '") + k + "' in this grid");
      }
    }
  }

  // Runs per row, then boxes grown down over equal runs.
  struct Box {
    char key;
    int row, col, w, h;
  };
  std::vector<Box> boxes;
  // With # as a wall key, the rows ##.#, ##.# and #..# give three boxes: 2 by 2 at column 0, 1 by
  // 3 at column 3, and a new 1 by 1 at column 0 of the last row, because its run has another
  // width.
  std::map<std::pair<int, int>, std::size_t> open;  // (col, w) -> box open on the previous row
  for (int r = 0; r < nrows; ++r) {
    std::map<std::pair<int, int>, std::size_t> next;
    const std::string& row = g.rows[r];
    int col = 0;
    const int w = static_cast<int>(row.size());
    while (col < w) {
      char k = row[col];
      auto it = g.legend.find(k);
      if (it == g.legend.end() || it->second.merge == Merge::none) {
        ++col;
        continue;
      }
      int end = col;
      while (end < w && row[end] == k) ++end;
      auto o = open.find({col, end - col});
      // A run at the same column and width but of another key starts its own box, since its
      // settings may differ.
      if (o != open.end() && boxes[o->second].key == k) {
        boxes[o->second].h += 1;
        next[{col, end - col}] = o->second;
      } else {
        boxes.push_back({k, r, col, end - col, 1});
        next[{col, end - col}] = boxes.size() - 1;
      }
      col = end;
    }
    // Boxes that this row did not continue drop out here, so a box cannot resume after a gap.
    open.swap(next);
  }

  // The cap is checked before any cell's settings are copied: a hostile
  // grid would otherwise take memory by the gigabyte first.
  std::size_t count = boxes.size();
  for (const std::string& row : g.rows)
    for (char k : row) {
      auto f = g.legend.find(k);
      if (f != g.legend.end() && f->second.merge == Merge::none) ++count;
    }
  if (out.record.placements.size() + count > static_cast<std::size_t>(max_placements))
    return c.fail("too many placements");
  std::vector<Item> items;
  items.reserve(count);
  for (const Box& b : boxes) {
    const LegendEntry& le = g.legend.at(b.key);
    Item it{b.row, b.col, le.proto, le.src};
    it.p.x = g.x0 + b.col * g.cell + le.dx;
    it.p.y = g.y0 + b.row * g.cell + le.dy;
    // A scale of 1 stands for 32 units. Four cells of 16 units give 4 * 16 / 32 = 2, times the
    // key's own scale.
    it.p.xscale = le.proto.xscale * b.w * g.cell / 32.0;
    it.p.yscale = le.proto.yscale * b.h * g.cell / 32.0;
    if (le.merge != Merge::invisible) {
      // The rule is one-sided: a hole face against a wall goes, while the wall's face against the
      // hole stays.
      auto hides = [&](int r, int col) {
        Merge m = kind_at(r, col);
        return m == Merge::wall || (le.merge == Merge::hole && m == Merge::hole);
      };
      // Walks the n cells along one side of the box. A single uncovered cell keeps the whole face,
      // as a face is switched for the full side.
      auto side = [&](int r0, int c0, int dr, int dc, int n) {
        for (int i = 0; i < n; ++i)
          if (!hides(r0 + dr * i, c0 + dc * i)) return false;
        return true;
      };
      std::vector<rt::Setting> faces;
      // Take ### above #.. as walls: the lower box has a wall above it and gets t=0, but the upper
      // box keeps its bottom face because two of the three cells below are empty.
      if (side(b.row, b.col - 1, 1, 0, b.h)) faces.emplace_back("l", 0);
      if (side(b.row - 1, b.col, 0, 1, b.w)) faces.emplace_back("t", 0);
      if (side(b.row, b.col + b.w, 1, 0, b.h)) faces.emplace_back("r", 0);
      if (side(b.row + b.h, b.col, 0, 1, b.w)) faces.emplace_back("b", 0);
      // Put in front so that a face the key sets itself comes later and wins.
      it.p.settings.insert(it.p.settings.begin(), faces.begin(), faces.end());
    }
    items.push_back(std::move(it));
  }
  for (int r = 0; r < nrows; ++r) {
    for (int col = 0; col < static_cast<int>(g.rows[r].size()); ++col) {
      char k = g.rows[r][col];
      auto f = g.legend.find(k);
      if (f == g.legend.end() || f->second.merge != Merge::none) continue;
      Item it{r, col, f->second.proto, f->second.src};
      it.p.x = g.x0 + col * g.cell + f->second.dx;
      it.p.y = g.y0 + r * g.cell + f->second.dy;
      items.push_back(std::move(it));
    }
  }
  // Boxes were added before the single cells, so sorting restores reading order: a coin in row 0
  // comes before a wall box that starts in row 1. No two items share a top-left cell.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.row != b.row ? a.row < b.row : a.col < b.col;
  });
  for (Item& it : items) {
    // Replaces the key's line with that of the row, so later messages point to where the instance
    // is drawn. A merged box takes its top row.
    it.src.line = g.row_lines[it.row];
    // Finite numbers each, but a product of them need not be.
    if (!std::isfinite(it.p.x) || !std::isfinite(it.p.y) || !std::isfinite(it.p.xscale) ||
        !std::isfinite(it.p.yscale)) {
      c.line = it.src.line;
      return c.fail("a position or scale out of range");
    }
    out.record.placements.push_back(std::move(it.p));
    out.sources.push_back(it.src);
  }
  return true;
}

}  // namespace

bool parse_room(const std::string& text, const std::string& file, RoomData& out,
                std::string& error) {
  out = RoomData{};
  out.file = file;
  Ctx c{file, 0, error};
  std::istringstream in(text);
  std::string line;
  std::vector<Token> toks;
  bool in_grid = false;
  bool named = false;
  Grid grid;
  while (std::getline(in, line)) {
    ++c.line;
    std::string why;
    // Grid rows keep their characters as they stand.
    if (in_grid) {
      std::size_t a = line.find_first_not_of(" \t");
      if (a != std::string::npos && line[a] == '|') {
        // getline leaves the \r of a CRLF file in place, so it is skipped as a blank when looking
        // for the closing bar.
        std::size_t b = line.find_last_not_of(" \t\r");
        // A lone bar is refused, but || is an empty row that still takes up one row of height.
        if (b == a || line[b] != '|') return c.fail("a grid row ends with '|'");
        std::string row = line.substr(a + 1, b - a - 1);
        // Summed over all rows and tested before the row is stored, so the limit bounds what one
        // grid can hold.
        grid.cells += static_cast<long>(row.size());
        if (grid.cells > max_grid_cells) return c.fail("grid too large");
        grid.rows.push_back(row);
        grid.row_lines.push_back(c.line);
        continue;
      }
    }
    if (!tokenize(line, toks, why)) return c.fail(why);
    if (toks.empty()) continue;
    const std::string& head = toks[0].text;
    if (in_grid) {
      if (head == "end" && toks.size() == 1) {
        if (!expand_grid(c, grid, out)) return false;
        in_grid = false;
        continue;
      }
      if (head == "key") {
        if (!grid.rows.empty()) return c.fail("keys come before the rows");
        // The key must be a single byte, so a character outside ASCII in UTF-8 is refused.
        if (toks.size() < 3 || toks[1].text.size() != 1)
          return c.fail("expected: key CHAR TYPE [DX DY] [: settings]");
        char k = toks[1].text[0];
        if (k == '.' || k == '|' || k == ' ')
          return c.fail("'" + toks[1].text + "' cannot be a key");
        if (grid.legend.count(k)) return c.fail("key '" + toks[1].text + "' given twice");
        LegendEntry le;
        // Reuse the placement parser: TYPE DX DY (offset defaults to 0 0).
        std::vector<Token> pt(toks.begin() + 2, toks.end());
        std::size_t colon = colon_at(pt);
        // "key c obj_coin : dark=1" is read as "obj_coin 0 0 : dark=1"; a key without a colon gets
        // the zeros too. Options such as scale=2 need the offset written out, or they are counted
        // as half of one and refused.
        if (colon == 1) {
          pt.insert(pt.begin() + 1, {Token{"0"}, Token{"0"}});
        } else if (colon == 2) {
          return c.fail("a key's offset needs DX and DY");
        }
        if (!parse_placement(c, pt, le.proto, le.src)) return false;
        le.dx = le.proto.x;
        le.dy = le.proto.y;
        le.merge = merge_kind(le.proto.type);
        // Merging and face hiding both assume that boxes fill their cells exactly, which an offset
        // would break.
        if (le.merge != Merge::none && (le.dx != 0 || le.dy != 0))
          return c.fail("wall keys take no offset");
        le.src.line = c.line;
        grid.legend[k] = std::move(le);
        continue;
      }
      return c.fail("expected a key, a row or 'end' inside a grid");
    }
    if (head == "room") {
      if (toks.size() != 2 || !valid_name(toks[1].text)) return c.fail("expected: room NAME");
      if (named) return c.fail("the room is named twice");
      out.record.name = toks[1].text;
      named = true;
    } else if (head == "size") {
      double w = 0, h = 0;
      if (toks.size() != 3 || !parse_number(toks[1].text, w) || !parse_number(toks[2].text, h))
        return c.fail("expected: size WIDTH HEIGHT");
      if (w <= 0 || h <= 0 || w > 100000 || h > 100000) return c.fail("size out of range");
      if (out.has_size) return c.fail("the size is given twice");
      out.record.width = w;
      out.record.height = h;
      out.has_size = true;
    } else if (head == "check") {
      if (toks.size() != 2 || toks[1].text != "strict" || toks[1].quoted)
        return c.fail("expected: check strict");
      if (out.strict()) return c.fail("'check strict' is given twice");
      // Lines count from 1, so a nonzero value also serves as the flag that strict() reads.
      out.strict_line = c.line;
    } else if (head == "grid") {
      // Starts with an empty legend, so keys do not carry over from an earlier grid.
      grid = Grid{};
      if (toks.size() != 4 || !parse_number(toks[1].text, grid.cell) ||
          !parse_number(toks[2].text, grid.x0) || !parse_number(toks[3].text, grid.y0))
        return c.fail("expected: grid CELL X0 Y0");
      if (grid.cell <= 0 || grid.cell > 4096) return c.fail("cell size out of range");
      grid.start_line = c.line;
      in_grid = true;
    } else if (head == "end" || head == "key") {
      return c.fail("'" + head + "' outside a grid");
    } else {
      // Any other first word is taken as a type name. Just its spelling is checked here, so a
      // mistyped type or keyword followed by two numbers still parses.
      rt::Placement p;
      PlacementSource src;
      src.line = c.line;
      if (!parse_placement(c, toks, p, src)) return false;
      if (static_cast<int>(out.record.placements.size()) >= max_placements)
        return c.fail("too many placements");
      out.record.placements.push_back(std::move(p));
      out.sources.push_back(src);
    }
  }
  // The fault shows only at the end of the file, so the message is moved back to the line that
  // opened the grid.
  if (in_grid) {
    c.line = grid.start_line;
    return c.fail("grid without 'end'");
  }
  // Only the name is required; without a size line has_size stays false and the record keeps its
  // defaults.
  if (!named) {
    c.line = 1;
    return c.fail("the file names no room ('room NAME')");
  }
  return true;
}

bool load_room_file(const std::string& path, RoomData& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = path + ":0: cannot read the file";
    return false;
  }
  std::ostringstream ss;
  ss << f.rdbuf();
  return parse_room(ss.str(), path, out, error);
}

namespace {
std::string num(double v) {
  return rt::format_number(v);
}
std::string value_text(const rt::FieldValue& v) {
  if (v.is_text) return rt::detail::quote(v.str);
  return num(v.num);
}
}  // namespace

std::string room_to_text(const RoomData& room) {
  std::string s = "room " + room.record.name + "\n";
  // Written even if the file gave no size, so parsing this text again sets has_size.
  s += "size " + num(room.record.width) + " " + num(room.record.height) + "\n";
  if (room.strict()) s += "check strict\n";
  for (std::size_t i = 0; i < room.record.placements.size(); ++i) {
    const rt::Placement& p = room.record.placements[i];
    s += p.type + " " + num(p.x) + " " + num(p.y);
    if (p.xscale != 1 || p.yscale != 1) s += " scale=" + num(p.xscale) + "," + num(p.yscale);
    if (p.angle != 0) s += " angle=" + num(p.angle);
    if (p.play_only) s += " play_only";
    if (p.trailer_only) s += " trailer_only";
    if (i < room.sources.size() && room.sources[i].body_off) s += " body_off";
    if (!p.settings.empty()) {
      s += " :";
      for (const rt::Setting& st : p.settings) {
        s += " " + st.field + "=" + value_text(st.value);
        if (st.has_trailer) s += "/" + value_text(st.trailer);
      }
    }
    s += "\n";
  }
  return s;
}

// Must run after parsing and before the room is entered. It replaces any code already on such a
// placement; the others are left alone.
void attach_placement_code(RoomData& room) {
  for (std::size_t i = 0; i < room.record.placements.size() && i < room.sources.size(); ++i) {
    if (!room.sources[i].body_off) continue;
    // Captures nothing, so it does not depend on the room staying alive. A negative body means the
    // entity has none to switch off.
    room.record.placements[i].code = [](rt::Entity& e) {
      if (e.body >= 0) rt::phys::world().set_active(e.body, false);
    };
  }
}

}  // namespace levels
