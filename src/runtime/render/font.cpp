#include "runtime/render/font.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

#include "runtime/render/renderer.hpp"

namespace rt::render {
namespace {

constexpr int kFirst = 32;
constexpr int kCount = 224;  // 32..255: ASCII and Latin-1

struct Font {
  bool alive = false;
  std::string name;
  std::string path;  // baked again from here when the GL needs the atlas anew
  int size = 0;
  int atlas_w = 0, atlas_h = 0;
  std::vector<uint8_t> alpha;  // the atlas, one byte a texel, until the GL has it
  stbtt_bakedchar chars[kCount];
  float ascent = 0, line_height = 0;
  int tex = -1;  // made on first draw, so fonts load before the window
};

std::vector<Font>& fonts() {
  static std::vector<Font> f;
  return f;
}

Font* live(int id) {
  auto& f = fonts();
  if (id < 0 || id >= static_cast<int>(f.size()) || !f[id].alive) return nullptr;
  return &f[id];
}

// Decodes UTF-8 into the baked range, calling f for each letter; bad bytes
// and other letters become '?'.
template <class F>
void each_letter(std::string_view s, F&& f) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int cp = '?';
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
      cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
    }
    if (cp < kFirst || cp >= kFirst + kCount) cp = (cp == '\t') ? ' ' : '?';
    f(cp);
    i += len;
  }
}

float advance(const Font& f, int cp) { return f.chars[cp - kFirst].xadvance; }

float width_of(const Font& f, std::string_view s) {
  float w = 0;
  each_letter(s, [&](int cp) { w += advance(f, cp); });
  return w;
}

// A text laid out in lines, kept from call to call so that drawing and
// measuring take no memory once the longest text has been seen.
struct Layout {
  struct Span {
    size_t at, len;
  };
  std::string text;          // the markup's letters, "\#" already a "#"
  std::vector<Span> marked;  // the lines the markup asks for
  std::vector<Span> lines;   // after wrapping
  std::string_view line(size_t i) const { return std::string_view(text).substr(lines[i].at, lines[i].len); }
};

// The markup: "#" ends a line, "\#" is a "#", a newline ends a line too.
// Lines wider than wrap_width (when not negative) break at spaces; a word
// longer than the width stands on its own line.
void lay_out(const Font* f, std::string_view markup, double wrap_width, Layout& out) {
  out.text.clear();
  out.marked.clear();
  out.lines.clear();
  size_t from = 0;
  for (size_t i = 0; i < markup.size(); ++i) {
    char c = markup[i];
    if (c == '\\' && i + 1 < markup.size() && markup[i + 1] == '#') {
      out.text += '#';
      ++i;
    } else if (c == '#' || c == '\n') {
      out.marked.push_back({from, out.text.size() - from});
      from = out.text.size();
    } else if (c != '\r') {
      out.text += c;
    }
  }
  out.marked.push_back({from, out.text.size() - from});
  const std::string_view all(out.text);
  for (const Layout::Span& m : out.marked) {
    const std::string_view line = all.substr(m.at, m.len);
    if (!f || wrap_width < 0 || width_of(*f, line) <= wrap_width) {
      out.lines.push_back(m);
      continue;
    }
    // The line so far is [cur_at, cur_end) of `line`: words joined by the
    // single spaces between them.
    size_t cur_at = 0, cur_end = 0;
    size_t i = 0;
    while (i <= line.size()) {
      size_t sp = line.find(' ', i);
      if (sp == std::string_view::npos) sp = line.size();
      const bool cur_empty = cur_end == cur_at;
      const size_t trial_at = cur_empty ? i : cur_at;
      if (!cur_empty && width_of(*f, line.substr(trial_at, sp - trial_at)) > wrap_width) {
        out.lines.push_back({m.at + cur_at, cur_end - cur_at});
        cur_at = i;
      } else {
        cur_at = trial_at;
      }
      cur_end = sp;
      i = sp + 1;
    }
    out.lines.push_back({m.at + cur_at, cur_end - cur_at});
  }
}

// The one layout that measuring and drawing fill in turn, and the letters'
// vertices of the text being drawn.
Layout& shared_layout() {
  static Layout l;
  return l;
}
std::vector<Vertex>& shared_verts() {
  static std::vector<Vertex> v;
  return v;
}

}  // namespace

std::string font_system_dir() {
  const char* dirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                        "/usr/local/share/fonts/dejavu"};
  for (const char* d : dirs) {
    std::ifstream probe(std::string(d) + "/DejaVuSans.ttf");
    if (probe) return d;
  }
  return "";
}

std::vector<FontTableEntry> parse_font_table(std::string_view text) {
  std::vector<FontTableEntry> out;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    std::istringstream ls{std::string(line)};
    FontTableEntry e;
    std::string size, extra;
    if (!(ls >> e.name >> e.file >> size) || (ls >> extra)) continue;
    if (size.empty() || size.size() > 3 || e.file.find('/') != std::string::npos) continue;
    bool digits = true;
    for (char c : size) digits = digits && c >= '0' && c <= '9';
    if (!digits) continue;
    e.size = std::stoi(size);
    if (e.size < 1 || e.size > 512) continue;
    out.push_back(std::move(e));
  }
  return out;
}

namespace {

// Bakes the letters into the font's atlas; false when the file is unusable.
// The atlas keeps only the rows the letters take (the last one blank, as
// between letters) rounded up to a power of two, so it holds no empty
// square below them.
bool bake(Font& f, const std::vector<unsigned char>& data, int pixel_size) {
  stbtt_fontinfo info;
  if (data.empty() || !stbtt_InitFont(&info, data.data(), 0)) return false;
  int side = 256;
  while (side * side < pixel_size * pixel_size * kCount * 2 && side < 4096) side *= 2;
  std::vector<uint8_t> alpha(static_cast<size_t>(side) * side);
  int rows = -1;
  while ((rows = stbtt_BakeFontBitmap(data.data(), 0, static_cast<float>(pixel_size), alpha.data(),
                                      side, side, kFirst, kCount, f.chars)) <= 0 &&
         side < 4096) {
    side *= 2;
    alpha.assign(static_cast<size_t>(side) * side, 0);
  }
  // A negative count: not every letter fitted even the largest atlas. The
  // rows kept are a power of two (blank below the letters), as a software
  // GL builds other code for textures of other sides.
  int used = 1;
  while (used < (rows > 0 ? std::min(rows, side) : side)) used *= 2;
  alpha.resize(static_cast<size_t>(side) * used);
  alpha.shrink_to_fit();
  f.atlas_w = side, f.atlas_h = used;
  f.alpha = std::move(alpha);
  return true;
}

std::vector<unsigned char> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
}

// A font read and baked, or nothing when the file is unusable. Touches no
// shared state, so it may run on a worker.
std::optional<Font> make_font(const std::string& path, int pixel_size) {
  std::vector<unsigned char> data = read_file(path);
  stbtt_fontinfo info;
  if (data.empty() || pixel_size <= 0 || !stbtt_InitFont(&info, data.data(), 0)) return {};
  Font f;
  f.alive = true;
  size_t slash = path.find_last_of('/');
  f.name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  f.path = path;
  f.size = pixel_size;
  bake(f, data, pixel_size);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixel_size));
  f.ascent = asc * scale;
  f.line_height = std::round((asc - desc + gap) * scale);
  return f;
}

// Fonts baking on workers, each taken by the first font_load of its file
// and size. Baking a large size takes tens of milliseconds.
struct Ahead {
  std::mutex m;
  std::map<std::pair<std::string, int>, std::future<std::optional<Font>>> baking;
};

Ahead& ahead() {
  static Ahead a;
  return a;
}

}  // namespace

void font_preload(const std::string& path, int pixel_size) {
  if (pixel_size <= 0) return;
  Ahead& a = ahead();
  std::lock_guard lock(a.m);
  auto [it, added] = a.baking.try_emplace({path, pixel_size});
  if (added) it->second = std::async(std::launch::async, make_font, path, pixel_size);
}

int font_load(const std::string& path, int pixel_size) {
  static std::set<std::string> reported;
  std::optional<Font> f;
  std::future<std::optional<Font>> baked;
  {
    Ahead& a = ahead();
    std::lock_guard lock(a.m);
    if (auto it = a.baking.find({path, pixel_size}); it != a.baking.end()) {
      baked = std::move(it->second);
      a.baking.erase(it);
    }
  }
  f = baked.valid() ? baked.get() : make_font(path, pixel_size);
  if (!f) {
    if (reported.insert(path).second)
      std::fprintf(stderr, "pobbel: font %s could not be read\n", path.c_str());
    return -1;
  }
  fonts().push_back(std::move(*f));
  return static_cast<int>(fonts().size()) - 1;
}

void font_free(int font) {
  Font* f = live(font);
  if (!f) return;
  if (f->tex >= 0) texture_free(f->tex);
  *f = Font{};
}

bool font_exists(int font) { return live(font) != nullptr; }

int64_t font_memory_bytes() {
  int64_t n = static_cast<int64_t>(fonts().capacity() * sizeof(Font));
  for (const Font& f : fonts()) n += static_cast<int64_t>(f.alpha.capacity());
  return n;
}

int font_pixel_size(int font) {
  Font* f = live(font);
  return f ? f->size : 0;
}
double font_line_height(int font) {
  Font* f = live(font);
  return f ? f->line_height : 0;
}

double text_line_width(int font, std::string_view line) {
  Font* f = live(font);
  return f ? width_of(*f, line) : 0;
}

std::vector<std::string> text_lines(int font, std::string_view text, double wrap_width) {
  Layout l;
  lay_out(live(font), text, wrap_width, l);
  std::vector<std::string> out;
  for (size_t i = 0; i < l.lines.size(); ++i) out.emplace_back(l.line(i));
  return out;
}

double text_width(int font, std::string_view text, double sep, double wrap_width) {
  Font* f = live(font);
  Layout& l = shared_layout();
  lay_out(f, text, wrap_width, l);
  double w = 0;
  if (f)
    for (size_t i = 0; i < l.lines.size(); ++i) w = std::max(w, double(width_of(*f, l.line(i))));
  return w;
}

double text_height(int font, std::string_view text, double sep, double wrap_width) {
  Font* f = live(font);
  if (!f) return 0;
  Layout& l = shared_layout();
  lay_out(f, text, wrap_width, l);
  double step = sep < 0 ? f->line_height : sep;
  return step * static_cast<double>(l.lines.size());
}

namespace {

// The atlas in GL, made on the font's first draw and again after the GL lost
// it with its context (the same letters baked again).
void make_atlas(Font& f) {
  if (f.tex >= 0 && texture_exists(f.tex)) return;
  if (f.alpha.empty()) bake(f, read_file(f.path), f.size);
  f.tex = texture_from_alpha(f.alpha.data(), f.atlas_w, f.atlas_h);
  texture_set_always_smooth(f.tex, true);
  // The GL keeps the only copy it needs.
  if (f.tex >= 0) {
    f.alpha.clear();
    f.alpha.shrink_to_fit();
  }
}

}  // namespace

void text_reserve(int font, std::string_view text) {
  Font* f = live(font);
  // However it wraps, a text has no more lines than its spaces and breaks
  // allow, and no more letters than bytes.
  size_t breaks = 1;
  for (char c : text) breaks += (c == ' ' || c == '#' || c == '\n');
  Layout& l = shared_layout();
  l.text.reserve(text.size());
  l.marked.reserve(breaks);
  l.lines.reserve(breaks);
  shared_verts().reserve(6 * text.size());
  draw_log_reserve(text.size(), f ? f->name.size() : 0);
  if (f && gl_active()) make_atlas(*f);
}

void text_draw(int font, double x, double y, std::string_view text, const TextStyle& st) {
  Font* f = live(font);
  draw_log_text(text, x, y, f ? std::string_view(f->name) : std::string_view());
  if (!f || !gl_active()) return;
  make_atlas(*f);
  Layout& lines = shared_layout();
  lay_out(f, text, st.width, lines);
  double step = st.sep < 0 ? f->line_height : st.sep;
  double block_h = step * static_cast<double>(lines.lines.size());
  double top = 0;
  if (st.valign == VAlign::middle) top = -block_h / 2;
  if (st.valign == VAlign::bottom) top = -block_h;
  double a = st.angle * 3.14159265358979323846 / 180.0;
  double ca = std::cos(a), sa = std::sin(a);
  // Local (lx, ly) with y down, scaled, turned counterclockwise on screen.
  auto place = [&](double lx, double ly, Vertex& v) {
    lx *= st.xscale, ly *= st.yscale;
    v.x = static_cast<float>(x + lx * ca + ly * sa);
    v.y = static_cast<float>(y - lx * sa + ly * ca);
    v.z = 0;
  };
  Vertex base;
  base.r = st.colour & 0xFF, base.g = (st.colour >> 8) & 0xFF, base.b = (st.colour >> 16) & 0xFF;
  base.a = static_cast<uint8_t>(std::lround(std::clamp(st.alpha, 0.0, 1.0) * 255));
  std::vector<Vertex>& verts = shared_verts();
  verts.clear();
  for (size_t li = 0; li < lines.lines.size(); ++li) {
    const std::string_view line = lines.line(li);
    float lw = width_of(*f, line);
    float pen_x = 0;
    if (st.halign == HAlign::centre) pen_x = -lw / 2;
    if (st.halign == HAlign::right) pen_x = -lw;
    float pen_y = static_cast<float>(top + step * li) + f->ascent;
    each_letter(line, [&](int cp) {
      stbtt_aligned_quad q;
      stbtt_GetBakedQuad(f->chars, f->atlas_w, f->atlas_h, cp - kFirst, &pen_x, &pen_y, &q, 0);
      if (q.x1 <= q.x0) return;
      Vertex c[4] = {base, base, base, base};
      place(q.x0, q.y0, c[0]), c[0].u = q.s0, c[0].v = q.t0;
      place(q.x1, q.y0, c[1]), c[1].u = q.s1, c[1].v = q.t0;
      place(q.x1, q.y1, c[2]), c[2].u = q.s1, c[2].v = q.t1;
      place(q.x0, q.y1, c[3]), c[3].u = q.s0, c[3].v = q.t1;
      const int order[6] = {0, 1, 2, 0, 2, 3};
      for (int k : order) verts.push_back(c[k]);
    });
  }
  if (!verts.empty()) draw_vertices(4, verts.data(), static_cast<int>(verts.size()), f->tex);
}

}  // namespace rt::render
