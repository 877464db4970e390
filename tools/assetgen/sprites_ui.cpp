// Food icons, logos, cursor, arrow, trailer banner and trailer captions:
// flat cartoon shapes with a dark outline and one highlight, in the same
// bright palette as the world.
#include <algorithm>
#include <cmath>
#include <string>

#include "asset.hpp"
#include "tex_util.hpp"

namespace assetgen {
namespace {

// Draws flat interface pictures from code and hands each to the asset registry as a path, a
// purpose and a function that builds and saves the image. A picture is layered back to front from
// filled shapes on a clear canvas, then outlined as a whole in this shared colour. Lettering goes
// on after that step, because bold_text gives it a rim of its own. The structs with a single
// global instance register numbered families in their constructors, before main; the drawing
// itself stays inside the registered functions.
const RGBA kLine = rgb(0x2B1D14);

// Must be the last step of an icon, since a shape added afterwards would have no rim. The shapes
// need a clear margin at least as wide as the outline: the apple spans x 6 to 58 of 64, which
// leaves room for its 2 pixels.
Image finish(Image im, int outline) {
  return im.outlined(kLine, outline);
}

Image apple() {
  Image im(64, 64);
  im.fill_circle(24, 36, 18, rgb(0xE0312B));
  im.fill_circle(40, 36, 18, rgb(0xE0312B));
  im.fill_circle(32, 44, 16, rgb(0xC4221F));
  im.fill_ellipse(24, 30, 6, 8, rgb(0xFF8A7A));
  im.draw_line(32, 20, 35, 8, 3, rgb(0x6B4424));
  im.fill_ellipse(42, 12, 8, 4, rgb(0x58B83A));
  return finish(im, 2);
}
Image hot_dog() {
  Image im(64, 64);
  im.fill_ellipse(32, 38, 28, 12, rgb(0xE8B064));
  im.fill_ellipse(32, 32, 28, 8, rgb(0xC4442E));
  for (int k = 0; k < 4; ++k) im.draw_line(12 + k * 12, 30, 18 + k * 12, 34, 2.5, rgb(0xFFD43A));
  // The front half of the bun comes last and covers the sausage's lower edge. It starts at y 36,
  // just below the mustard strokes, which run from y 30 to 34.
  im.fill_ellipse(32, 42, 24, 6, rgb(0xF2C680));
  return finish(im, 2);
}
Image sandwich() {
  Image im(64, 64);
  im.fill_polygon({{6, 46}, {32, 14}, {58, 46}}, rgb(0xF2D9A0));
  im.fill_polygon({{8, 46}, {56, 46}, {52, 50}, {12, 50}}, rgb(0x5CC23A));
  im.fill_polygon({{8, 50}, {56, 50}, {56, 54}, {8, 54}}, rgb(0xE05A3A));
  im.fill_polygon({{6, 54}, {58, 54}, {58, 58}, {6, 58}}, rgb(0xE8C070));
  im.fill_polygon({{14, 42}, {32, 20}, {50, 42}}, rgb(0xFFF0C8));
  return finish(im, 2);
}
Image fries() {
  Image im(64, 64);
  // The tops step through y 8, 12 and 16 twice, for an uneven bunch. The sticks end at y 36, below
  // the carton's top edge at 30, so the carton must be drawn after them to hide their ends.
  for (int k = 0; k < 6; ++k)
    im.fill_rect(14 + k * 6, 8 + (k % 3) * 4, 19 + k * 6, 36, rgb(0xFFD54A));
  im.fill_polygon({{10, 30}, {54, 30}, {48, 60}, {16, 60}}, rgb(0xE8302A));
  for (int k = 0; k < 3; ++k) im.fill_rect(20 + k * 10, 32, 24 + k * 10, 58, rgb(0xFFFFFF));
  return finish(im, 2);
}
Image coin() {
  Image im(64, 64);
  im.fill_circle(32, 32, 26, rgb(0xE8A317));
  im.fill_circle(32, 32, 20, rgb(0xFFD23F));
  im.fill_rect(29, 18, 35, 46, rgb(0xE8A317));
  im.fill_ellipse(24, 22, 5, 7, rgb(0xFFF3B0));
  return finish(im, 2);
}
Image trophy() {
  Image im(64, 64);
  im.fill_polygon({{14, 8}, {50, 8}, {46, 30}, {32, 38}, {18, 30}}, rgb(0xFFC21F));
  im.draw_line(14, 14, 6, 18, 4, rgb(0xE8A317));
  im.draw_line(50, 14, 58, 18, 4, rgb(0xE8A317));
  im.fill_rect(28, 36, 36, 48, rgb(0xE8A317));
  im.fill_rect(18, 48, 46, 56, rgb(0x8A5A2E));
  im.fill_ellipse(22, 16, 3, 7, rgb(0xFFF3B0));
  return finish(im, 2);
}

struct FoodReg {
  FoodReg() {
    // Both tables share one order, and the index becomes the number in the file name: entry 4
    // gives the coin in spr_food_4.png. They are static, so the functions can still read them
    // after the constructor returns, and only i is captured.
    static Image (*const make[6])() = {apple, hot_dog, sandwich, fries, coin, trophy};
    static const char* what[6] = {"apple", "hot dog", "sandwich", "french fries", "coin", "trophy"};
    for (int i = 0; i < 6; ++i)
      register_asset(
          {"textures/spr_food_" + std::to_string(i) + ".png",
           std::string("icon of the ") + what[i] + " (txt_food, level portals and cost buttons)",
           "base", [i](const std::string& p) { return save(make[i](), p); }});
  }
} food_reg;

// The dog's face, for the logos: a round cream head with brown patches.
void dog_face(Image& im, double cx, double cy, double r) {
  // All measures scale with r, and the ears reach furthest, to 1.3 r on either side of cx. They
  // come before the head, which covers their inner parts.
  im.fill_ellipse(cx - r * 0.95, cy - r * 0.15, r * 0.35, r * 0.7, rgb(0x7A4A2A));
  im.fill_ellipse(cx + r * 0.95, cy - r * 0.15, r * 0.35, r * 0.7, rgb(0x7A4A2A));
  im.fill_circle(cx, cy, r, rgb(0xF6E2BE));
  // This patch lies behind the right eye, so it has to be painted before the eyes.
  im.fill_ellipse(cx + r * 0.42, cy - r * 0.35, r * 0.4, r * 0.35, rgb(0xC98A4E));
  im.fill_ellipse(cx - r * 0.55, cy + r * 0.35, r * 0.22, r * 0.18, rgb(0xC98A4E));
  im.fill_circle(cx - r * 0.35, cy - r * 0.15, r * 0.13, rgb(0x22160E));
  im.fill_circle(cx + r * 0.35, cy - r * 0.15, r * 0.13, rgb(0x22160E));
  // Both glints are shifted the same way from their pupils, right by 0.04 r and up by 0.05 r, as
  // if lit from one side.
  im.fill_circle(cx - r * 0.31, cy - r * 0.2, r * 0.04, rgb(0xFFFFFF));
  im.fill_circle(cx + r * 0.39, cy - r * 0.2, r * 0.04, rgb(0xFFFFFF));
  im.fill_ellipse(cx, cy + r * 0.22, r * 0.17, r * 0.12, rgb(0x22160E));
  im.draw_line(cx, cy + r * 0.3, cx, cy + r * 0.45, r * 0.05, rgb(0x22160E));
  im.fill_ellipse(cx, cy + r * 0.58, r * 0.13, r * 0.12, rgb(0xF07A8A));
}

// Outlined text: a dark rim under the coloured letters.
void bold_text(Image& im, const std::string& s, double x, double y, double px, RGBA fill,
               double rim) {
  // The letters get a layer of their own so that the rim follows them and not what im already
  // holds. The layer has the size of im, so x and y mean the same on both.
  Image layer(im.width(), im.height());
  layer.draw_text(s, x, y, px, fill, "DejaVuSans-Bold.ttf", 0);
  im.draw_image(layer.outlined(kLine, int(rim)), 0, 0);
}

bool title(const std::string& path) {
  Image im(512, 512);
  dog_face(im, 256, 220, 110);
  // The lettering waits on a second sheet until the face has its outline; drawn onto im earlier,
  // it would gain another 6 pixels around its own rim.
  Image t(512, 512);
  bold_text(t, "Pobbel", 256, 395, 96, rgb(0xFFC94A), 7);
  bold_text(t, "the Mottlepuff", 256, 455, 54, rgb(0x8FE06A), 6);
  Image out = im.outlined(kLine, 6);
  out.draw_image(t, 0, 0);
  return save(out, path);
}
ASSETGEN_REGISTER({"textures/bck_title.png", "the game's title logo (intro, end of the trailer)",
                   "base", title});

// The desktop icon in the hicolor theme's sizes: the dog's face on a round
// sky-blue badge, drawn anew at each size so the small ones stay crisp.
struct IconReg {
  IconReg() {
    for (int size : {16, 32, 48, 64, 128, 256})
      register_asset({"icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                          "/pobbel.png",
                      "the desktop icon, " + std::to_string(size) + " pixels", "base",
                      [size](const std::string& p) {
                        const double n = size;
                        // Whole-number division gives 0 for sizes 16 and 32, so the floor of 1
                        // keeps their outline; 128 gets 2 and 256 gets 5.
                        const int rim = std::max(1, size / 48);
                        Image im(size, size);
                        // The radius is cut by the rim so that the outline still fits: at 256 the
                        // disc reaches 123 pixels from the centre and the rim fills the last 5.
                        im.fill_circle(n / 2, n / 2, n / 2 - rim, rgb(0x7FD0F5));
                        dog_face(im, n / 2, n * 0.53, n * 0.3);
                        return save(im.outlined(kLine, rim), p);
                      }});
  }
} icon_reg;

bool company(const std::string& path) {
  Image im(512, 512);
  // A puff of cloud with a paw print: the studio's mark.
  for (auto [x, y, r] : {std::tuple{180.0, 250.0, 80.0},
                         {260.0, 200.0, 100.0},
                         {340.0, 250.0, 80.0},
                         {256.0, 280.0, 90.0}})
    im.fill_circle(x, y, r, rgb(0x7FD0F5));
  im.fill_circle(256, 270, 42, rgb(0xFFFFFF));
  for (int k = 0; k < 4; ++k) {
    // The angles run from 207 to about 331 degrees. As y grows downward, their sines are negative
    // and the toes arch above the pad, from about (201, 236) to (310, 234).
    double a = kPi * (1.15 + k * 0.23);
    im.fill_ellipse(256 + std::cos(a) * 62, 262 + std::sin(a) * 58, 16, 20, rgb(0xFFFFFF));
  }
  Image out = im.outlined(kLine, 6);
  bold_text(out, "Mottlepuff", 256, 430, 70, rgb(0xFFFFFF), 6);
  bold_text(out, "STUDIO", 256, 480, 40, rgb(0xFFC94A), 5);
  return save(out, path);
}
ASSETGEN_REGISTER({"textures/bck_company.png", "the studio's logo (intro, end of the trailer)",
                   "base", company});

// Pointer: an arrow with its tip near the top-left corner (the game draws it
// 3 by 1.5 design units up and left of the pointer, on a 42 by 48 box).
bool cursor(const std::string& path) {
  // Two pixels per design unit for the 42 by 48 box. The tip at (8, 4) is thus 4 by 2 units into
  // the box, about 1 by 0.5 from the pointer after the game's shift. Moving the tip here shifts
  // where the pointer seems to point.
  Image im(84, 96);
  im.fill_polygon({{8, 4}, {8, 74}, {26, 58}, {40, 90}, {54, 84}, {40, 54}, {64, 54}},
                  rgb(0xFFFFFF));
  im.fill_polygon({{14, 18}, {14, 58}, {24, 50}, {20, 28}}, rgb(0xD8ECFF));
  return save(im.outlined(kLine, 4), path);
}
ASSETGEN_REGISTER({"textures/bck_cursor.png", "the mouse pointer", "base", cursor});

// Hint arrow, pointing up (the game turns it for other directions).
bool arrow(const std::string& path) {
  Image im(64, 64);
  // The shape keeps 4 pixels clear on each side, enough for the 3-pixel outline even when the game
  // turns the image.
  im.fill_polygon({{32, 4}, {60, 32}, {44, 32}, {44, 60}, {20, 60}, {20, 32}, {4, 32}},
                  rgb(0xFFD23F));
  im.fill_polygon({{32, 10}, {50, 28}, {38, 28}, {38, 54}, {30, 54}, {30, 28}, {14, 28}},
                  rgb(0xFFE98A));
  return save(im.outlined(kLine, 3), path);
}
ASSETGEN_REGISTER({"textures/bck_arrow.png", "hint arrow of the level select and the tutorial",
                   "base", arrow});

bool banner(const std::string& path) {
  Image im(600, 200);
  // The notched tails go first: they run in to x 80 and 520, and the band, from 60 to 540, then
  // covers their inner ends.
  im.fill_polygon({{10, 60}, {80, 60}, {80, 170}, {10, 170}, {40, 115}}, rgb(0xB8322A));
  im.fill_polygon({{590, 60}, {520, 60}, {520, 170}, {590, 170}, {560, 115}}, rgb(0xB8322A));
  im.fill_rect(60, 30, 540, 150, rgb(0xE8463A));
  im.fill_rect(60, 30, 540, 48, rgb(0xFF7A66));
  Image out = im.outlined(kLine, 5);
  bold_text(out, "Play it now!", 300, 118, 68, rgb(0xFFFFFF), 5);
  return save(out, path);
}
ASSETGEN_REGISTER({"textures/bck_trailer_banner.png",
                   "ribbon under the title at the end of the trailer", "base", banner});

// Trailer captions: three layers of one picture, one line each.
const int kCapW = 1024, kCapH = 320;
// The row must be 0 to 2, as it indexes the colours. It also sets the height, y 82, 182 or 282, on
// a canvas of the same size for each row, so the three layers stack without overlapping lines.
bool caption(const std::string& path, const std::string& line, int row) {
  Image im(kCapW, kCapH);
  static const uint32_t col[3] = {0xFFC94A, 0x8FE06A, 0x7FD0F5};
  bold_text(im, line, kCapW / 2.0, 82 + row * 100, 76, rgb(col[row]), 6);
  return save(im, path);
}
struct CaptionReg {
  CaptionReg() {
    static const char* en[3] = {"49 levels", "7 worlds", "1 hungry dog"};
    static const char* es[3] = {"49 niveles", "7 mundos", "1 perro hambriento"};
    // The origin is registered once per sprite name, without the frame number, and is the canvas
    // centre (512, 160) for both languages.
    register_origin({"spr_trailer_subtitles", kCapW / 2, kCapH / 2});
    register_origin({"spr_trailer_subtitles_spanish", kCapW / 2, kCapH / 2});
    for (int i = 0; i < 3; ++i) {
      // The index serves as frame number, text index and row at once, so reordering the texts also
      // changes their colours and places.
      register_asset({"textures/spr_trailer_subtitles_" + std::to_string(i) + ".png",
                      "trailer caption, English, line " + std::to_string(i + 1) + " of 3", "base",
                      [i](const std::string& p) { return caption(p, en[i], i); }});
      register_asset({"textures/spr_trailer_subtitles_spanish_" + std::to_string(i) + ".png",
                      "trailer caption, Spanish, line " + std::to_string(i + 1) + " of 3", "base",
                      [i](const std::string& p) { return caption(p, es[i], i); }});
    }
  }
} caption_reg;

}  // namespace
}  // namespace assetgen
