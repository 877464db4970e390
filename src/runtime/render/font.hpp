#pragma once
// Fonts baked from TrueType files (stb_truetype) and text drawing with the
// game's markup: "#" breaks the line, "\#" shows a "#". Letters come from
// Latin-1, which holds the Spanish á é í ó ú ñ ü ¡ ¿ and their capitals;
// anything else shows as "?".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt::render {

// Loads a TrueType file at a pixel size. A file that cannot be read is
// reported once and gives -1; text in font -1 is measured as empty and
// drawn as nothing (but still recorded).
int font_load(const std::string& path, int pixel_size);
// Rasterises a file at a size on a worker thread; the first font_load of
// that file and size takes the result instead of baking it.
void font_preload(const std::string& path, int pixel_size);
// Frees the font and its atlas; the handle is not used again.
void font_free(int font);
bool font_exists(int font);
int font_pixel_size(int font);
// The DejaVu folder the game's fonts come from ("" when absent).
std::string font_system_dir();
// Bytes the loaded fonts hold on the CPU (their atlases and glyph tables).
int64_t font_memory_bytes();

// One line of the game's font table (assets/fonts.txt): "NAME FILE SIZE".
struct FontTableEntry {
  std::string name, file;
  int size = 0;
};
// The well-formed lines of a font table, in order; comments ('#'), blank
// and malformed lines (a size that is not 1 to 512 whole pixels, a file
// name with a folder in it) are skipped.
std::vector<FontTableEntry> parse_font_table(std::string_view text);

enum class HAlign { left, centre, right };
enum class VAlign { top, middle, bottom };

struct TextStyle {
  HAlign halign = HAlign::left;
  VAlign valign = VAlign::top;
  double sep = -1;    // line distance; -1 takes the font's own
  double width = -1;  // wrap width before scaling; -1 never wraps
  double xscale = 1, yscale = 1;
  double angle = 0;   // degrees, counterclockwise on the screen
  uint32_t colour = 0xFFFFFF;  // 0xBBGGRR
  double alpha = 1;
};

// Splits the markup into the lines that are drawn (after wrapping).
std::vector<std::string> text_lines(int font, std::string_view text, double wrap_width);
// Unscaled size of the text block as it would be drawn.
double text_width(int font, std::string_view text, double sep = -1, double wrap_width = -1);
double text_height(int font, std::string_view text, double sep = -1, double wrap_width = -1);
double text_line_width(int font, std::string_view line);
double font_line_height(int font);

// Draws at (x, y) under the current transform and projection; the text is
// recorded in the draw log with the font's name (the file's base name).
void text_draw(int font, double x, double y, std::string_view text, const TextStyle& style);

// Makes room for measuring and drawing this text later, wrapped at any width
// (its layout, its letters, its line in the draw log, the font's atlas): a
// room calls it on entry for a text it shows only later in play, so that
// showing it takes no memory then.
void text_reserve(int font, std::string_view text);

}  // namespace rt::render
