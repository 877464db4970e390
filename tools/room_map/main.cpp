// room_map FILE OUT.png [--trailer] [--scale S]: draws a room file from
// above (S pixels per unit, default 0.5): floors, walls, wall holes and
// invisible walls, hazards, pickups, switches and gates, and the dog's
// start, for anyone reviewing a layout.
//
// room_map --render FILE OUT.png [--scale S]: the room's poster, the whole
// room from straight above through the game's own renderer (models,
// textures, shadows, the world's ground), S pixels per unit (default 0.5).
// room_map --first-screen FILE OUT.png: the player's first view at
// 1280x720 once the level start card has closed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "levels/room_data.hpp"
#include "levels/room_poster.hpp"
#include "runtime/render/renderer.hpp"

namespace {

// Draws a room file as a PNG in one of three ways. The poster and the first view are handed to the
// game's renderer, while the default plan is painted here: main sizes a Canvas from the room and
// the scale, fills it with the ground colour, and goes over the placements in three passes so that
// floors lie under walls and walls under objects. Canvas takes room units, multiplies them by its
// scale and clips to the picture. Usage errors exit with 2, failures to load, draw or write with
// 1.
struct Canvas {
  int w, h;
  double s;
  std::vector<unsigned char> px;
  Canvas(int w_, int h_, double s_)
      : w(w_), h(h_), s(s_), px(static_cast<std::size_t>(w_) * h_ * 4) {}
  void put(int x, int y, unsigned rgb, double a = 1) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
    const unsigned char c[3] = {static_cast<unsigned char>(rgb >> 16),
                                static_cast<unsigned char>(rgb >> 8),
                                static_cast<unsigned char>(rgb)};
    for (int i = 0; i < 3; ++i) p[i] = static_cast<unsigned char>(p[i] * (1 - a) + c[i] * a);
    p[3] = 255;
  }
  // A box in room units, filled, with an optional outline.
  void box(double l, double t, double r, double b, unsigned fill, double a, unsigned line = 0,
           bool outline = false) {
    // The left edge rounds down and the right edge up, with the last pixel excluded: at scale 0.5
    // a box from 0 to 32 covers pixels 0 to 15 and its neighbour starts at 16, so they meet
    // without overlapping.
    int x0 = static_cast<int>(std::floor(l * s)), x1 = static_cast<int>(std::ceil(r * s)) - 1;
    int y0 = static_cast<int>(std::floor(t * s)), y1 = static_cast<int>(std::ceil(b * s)) - 1;
    // Clamping comes before the edge test below, so a box reaching past the picture gets its
    // outline along the picture's border.
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w - 1), y1 = std::min(y1, h - 1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const bool edge = x == x0 || x == x1 || y == y0 || y == y1;
        if (outline && edge)
          put(x, y, line);
        else if (a > 0)
          put(x, y, fill, a);
      }
  }
  void disc(double cx, double cy, double r, unsigned rgb) {
    // Small things stay visible at low scales: a radius of 6 at scale 0.1 would be 0.6 pixels and
    // is drawn as 1.5.
    const double pr = std::max(1.5, r * s);
    for (int y = static_cast<int>(cy * s - pr); y <= static_cast<int>(cy * s + pr); ++y)
      for (int x = static_cast<int>(cx * s - pr); x <= static_cast<int>(cx * s + pr); ++x) {
        // Distance is measured from the pixel's centre, hence the half.
        const double dx = x + 0.5 - cx * s, dy = y + 0.5 - cy * s;
        if (dx * dx + dy * dy <= pr * pr) put(x, y, rgb);
      }
  }
};

// The first placement with one of these types decides the colour, so their order in the record
// matters; a room with none of them is grey.
unsigned ground_of(const levels::RoomData& d) {
  for (const rt::Placement& p : d.record.placements) {
    if (p.type == "obj_grass" || p.type == "obj_farm") return 0x4f8a3a;
    if (p.type == "obj_desert") return 0xd8c084;
    if (p.type == "obj_snow") return 0xe8eef2;
    if (p.type == "obj_city") return 0x505458;
    if (p.type == "obj_beach") return 0x4a86b8;
    if (p.type == "obj_forest") return 0x5e6a38;
  }
  return 0x808080;
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool starts_with(const std::string& s, const char* p) {
  return s.rfind(p, 0) == 0;
}

}  // namespace

const char* const usage =
    "usage: room_map FILE OUT.png [--trailer] [--scale S]\n"
    "       room_map --render FILE OUT.png [--scale S]\n"
    "       room_map --first-screen FILE OUT.png\n";

int main(int argc, char** argv) {
  std::string in, out;
  double scale = 0.5;
  bool trailer = false, render = false, first = false, bad = false;
  // Plain arguments fill the input name, then the output name; a third is an error. A lone "-"
  // counts as a name, and --scale as the last argument falls through to the unknown options.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--trailer") == 0)
      trailer = true;
    else if (std::strcmp(argv[i], "--render") == 0)
      render = true;
    else if (std::strcmp(argv[i], "--first-screen") == 0)
      first = true;
    else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc)
      scale = std::atof(argv[++i]);
    else if (argv[i][0] == '-' && argv[i][1] != '\0')
      bad = true;
    else if (in.empty())
      in = argv[i];
    else if (out.empty())
      out = argv[i];
    else
      bad = true;
  }
  // atof yields 0 for text that is no number, which the range test refuses; written as a negation,
  // it refuses NaN too.
  if (bad || in.empty() || out.empty() || !(scale > 0 && scale <= 8) || (render && first) ||
      ((render || first) && trailer)) {
    std::fputs(usage, stderr);
    return 2;
  }
  levels::RoomData d;
  std::string error;
  if (!levels::load_room_file(in, d, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (render || first) {
    // Only the poster grows with the scale; the first view has a fixed size. An 8000 by 4000 room
    // is 8 million pixels at 0.5, but 128 million at 2, which is refused.
    if (render && static_cast<double>(d.record.width) * d.record.height * scale * scale > 64e6) {
      std::fputs("room_map: picture too large; lower --scale\n", stderr);
      return 1;
    }
    const bool ok = render ? levels::poster_render(d, out, scale, error)
                           : levels::poster_first_screen(d, out, 1280, 720, error);
    if (!ok) {
      std::fprintf(stderr, "room_map: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  // Rounds up as box does, so a width of 101 at 0.5 gives 51 pixels and the ground fill reaches
  // the last one.
  const int w = std::max(1, static_cast<int>(std::ceil(d.record.width * scale)));
  const int h = std::max(1, static_cast<int>(std::ceil(d.record.height * scale)));
  if (static_cast<double>(w) * h > 64e6) {
    std::fputs("room_map: picture too large; lower --scale\n", stderr);
    return 1;
  }
  Canvas c(w, h, scale);
  // The buffer starts transparent, so this opaque fill must come first for the blended boxes to
  // have a ground to mix with.
  c.box(0, 0, d.record.width, d.record.height, ground_of(d), 1);
  // Three passes: floors, then walls, then what stands on them.
  for (int pass = 0; pass < 3; ++pass) {
    // Within a pass the placements keep their own order, so a later one covers an earlier one.
    for (std::size_t i = 0; i < d.record.placements.size(); ++i) {
      const rt::Placement& p = d.record.placements[i];
      // Trailer-only placements need --trailer, and play-only ones vanish with it; unmarked ones
      // are drawn either way.
      if ((p.trailer_only && !trailer) || (p.play_only && trailer)) continue;
      const std::string& t = p.type;
      // Scales count in units of 32: an xscale of 4 is 128 units, or 64 pixels at scale 0.5.
      const double W = 32 * p.xscale, H = 32 * p.yscale;
      if (pass == 0) {
        if (t == "obj_grass_square") c.box(p.x, p.y, p.x + 2 * W, p.y + 2 * H, 0x5fa044, 1);
        if (t == "obj_feild") c.box(p.x, p.y, p.x + 4 * W, p.y + 4 * H, 0xb89a4a, 1);
        if (t == "obj_side_walk" || t == "obj_tile") c.box(p.x, p.y, p.x + W, p.y + H, 0xb8b8b0, 1);
        if (t == "obj_brick_road") c.box(p.x, p.y, p.x + W, p.y + W, 0xa0583c, 1);
        if (t == "obj_ice_patch") c.box(p.x, p.y, p.x + W, p.y + H, 0xbfe8ff, 0.8);
      } else if (pass == 1) {
        if (t == "obj_wall") c.box(p.x, p.y, p.x + W, p.y + H, 0x23401c, 1, 0x101010, true);
        if (t == "obj_wall_hole") c.box(p.x, p.y, p.x + W, p.y + H, 0x6a8a50, 0.7, 0x23401c, true);
        // Zero opacity skips the fill, leaving just the outline with the floor showing through.
        if (t == "obj_invisible_wall") c.box(p.x, p.y, p.x + W, p.y + H, 0, 0, 0xff00ff, true);
        if (t == "obj_gate") c.box(p.x, p.y, p.x + W, p.y + H, 0x8040c0, 0.8, 0x401060, true);
      } else {
        // Here x and y are the middle of the mark, unlike the boxes of the earlier passes, which
        // start at their top left corner.
        if (t == "obj_coin") c.disc(p.x, p.y, 6, 0xffd700);
        if (t == "obj_collectable") c.disc(p.x, p.y, 9, 0xff8c00);
        if (t == "obj_scroll") c.disc(p.x, p.y, 8, 0xfff8e0);
        if (t == "obj_couch") c.box(p.x - 24, p.y - 16, p.x + 24, p.y + 16, 0x2050d0, 1);
        if (t == "obj_switch") c.disc(p.x, p.y, 8, 0xc080ff);
        if (t == "obj_spike_ball" || t == "obj_fire_pipe" || t == "obj_hole" ||
            t == "obj_bomb_pile" || t == "obj_whirlpool" || t == "obj_shark" || t == "obj_car")
          c.disc(p.x, p.y, 10, 0xe02020);
        if (starts_with(t, "obj_bush") || starts_with(t, "obj_tree") || t == "obj_pine_tree" ||
            t == "obj_palm_tree" || t == "obj_birch_tree")
          c.disc(p.x, p.y, 10, 0x1f6a1f);
        if (t == "obj_player") {
          // The larger white disc goes first and shows as a rim around the green one.
          c.disc(p.x, p.y, 14, 0xffffff);
          c.disc(p.x, p.y, 10, 0x10c010);
        }
      }
    }
  }
  if (!rt::render::write_png(out, c.px.data(), w, h)) {
    std::fprintf(stderr, "room_map: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
