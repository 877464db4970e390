// The committed assets: the generator reproduces them byte for byte, every
// sound and texture the game names is there in the format the loaders take,
// the ground and wall textures tile, and the music loops are long enough.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

// Declared by hand as POSIX expects of a program; run() passes it on so that the child gets the
// test's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The source root is fixed at compile time, so the tests read the assets in the source tree.
const fs::path kAssets = fs::path(POBBEL_SOURCE_ROOT) / "assets";

// Binary mode keeps the bytes unchanged for the exact comparison. A file that cannot be opened
// reads as an empty string, so a caller that must tell the two apart checks for existence first.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The generator is built beside the tests: build/<preset>/tools/assetgen.
fs::path generator() {
  // Linux's link to the running program gives the starting point. The loop climbs one folder at a
  // time, so the depth of the test binary below the build folder does not matter. It ends before
  // the root, and an empty path means the generator was not found.
  fs::path self = fs::read_symlink("/proc/self/exe");
  for (fs::path d = self.parent_path(); !d.empty() && d != d.root_path(); d = d.parent_path()) {
    fs::path g = d / "tools" / "assetgen" / "pobbel-assetgen";
    if (fs::exists(g)) return g;
  }
  return {};
}

// Runs a program and waits for it. args[0] must be a path, because posix_spawn does not search
// PATH, and no shell touches the arguments. The result is the exit code, or -1 when the program
// could not be started or was ended by a signal.
int run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // These pointers refer to the strings in args, which outlive the spawn; the null added below
  // ends the list.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int st = 0;
  waitpid(pid, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Owns the generator's output folder. The destructor also runs when an ASSERT returns early from
// the test, so a failed comparison still cleans up.
struct TempDir {
  fs::path path;
  TempDir() {
    std::string t = (fs::temp_directory_path() / "pobbel-assets-XXXXXX").string();
    path = mkdtemp(t.data());
  }
  ~TempDir() { fs::remove_all(path); }
};

// Files listed in the manifest, relative to assets/.
std::vector<std::string> manifest() {
  std::vector<std::string> out;
  std::ifstream in(kAssets / "MANIFEST.txt");
  std::string line;
  // The entry is the text before the first tab. Without a tab, find() gives npos and substr()
  // takes the whole line.
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') out.push_back(line.substr(0, line.find('\t')));
  return out;
}

// Runs the generator into an empty folder and compares each file it wrote with the committed one
// at the same relative path. The walk follows the generated files, so a committed file that the
// generator does not write is not noticed here; the manifest test covers that side.
TEST(AssetsFiles, GeneratorReproducesTheCommittedImagesAndSounds) {
  fs::path gen = generator();
  ASSERT_FALSE(gen.empty()) << "pobbel-assetgen was not built";
  TempDir tmp;
  // Music takes seconds to encode and the voices need espeak-ng: both are
  // checked below by their headers instead.
  ASSERT_EQ(run({gen.string(), "--out", tmp.path.string(), "--skip", "music/snd_", "--skip",
                 "sounds/snd_trailer_", "--skip", "sounds/snd_title"}),
            0);
  int compared = 0;
  for (const auto& e : fs::recursive_directory_iterator(tmp.path)) {
    if (!e.is_regular_file()) continue;
    fs::path rel = fs::relative(e.path(), tmp.path);
    ASSERT_TRUE(fs::exists(kAssets / rel)) << rel << " is generated but not committed";
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print the binary contents of both files
    // on a mismatch.
    EXPECT_TRUE(read_file(e.path()) == read_file(kAssets / rel))
        << rel << " differs from what the generator writes; run pobbel-assetgen and commit";
    ++compared;
  }
  // Guards against a generator that exits with 0 but writes next to nothing, which would leave the
  // loop above with little to compare.
  EXPECT_GT(compared, 100);
}

// Checks both directions: what the manifest lists must exist, and what lies directly in the three
// folders must be listed. That includes files that are not media, such as music/CREDITS.txt.
TEST(AssetsFiles, ManifestAndFoldersAgree) {
  auto listed = manifest();
  std::set<std::string> set(listed.begin(), listed.end());
  // The set drops duplicates, so a smaller size than the list means a repeated entry.
  EXPECT_EQ(set.size(), listed.size()) << "a file is listed twice";
  for (const auto& f : listed)
    EXPECT_TRUE(fs::exists(kAssets / f)) << f << " is listed but missing";
  for (const char* dir : {"textures", "sounds", "music"})
    for (const auto& e : fs::directory_iterator(kAssets / dir)) {
      std::string rel = std::string(dir) + "/" + e.path().filename().string();
      // The one file in these folders that may be left out of the manifest.
      if (rel == "textures/origins.txt") continue;
      EXPECT_TRUE(set.count(rel)) << rel << " is not made by any generator";
    }
  // Sums everything under assets, at any depth; the limit is 40 MiB, or 41943040 bytes.
  uintmax_t total = 0;
  for (const auto& e : fs::recursive_directory_iterator(kAssets))
    if (e.is_regular_file()) total += e.file_size();
  EXPECT_LT(total, 40u * 1024 * 1024);
}

// The zero defaults double as the failure result: a file that is no WAV keeps format 0 and no
// frames, and the checks on those fields then fail.
struct Wav {
  int format = 0, channels = 0, rate = 0, bits = 0;
  size_t frames = 0;
  std::vector<int16_t> samples;  // the first channel
};

// Walks the chunks of a RIFF file, taking the format from "fmt " and the samples from "data". The
// format has to come first, since the sample layout depends on its channel count and bit depth.
Wav read_wav(const fs::path& p) {
  std::string b = read_file(p);
  Wav w;
  // Builds little-endian values from single bytes. The uint8_t cast stops a byte of 0x80 or more
  // from being sign-extended.
  auto u16 = [&](size_t o) { return unsigned(uint8_t(b[o])) | unsigned(uint8_t(b[o + 1])) << 8; };
  auto u32 = [&](size_t o) { return u16(o) | u16(o + 2) << 16; };
  // compare() returns 0 on a match, so a nonzero result here means a wrong tag.
  if (b.size() < 12 || b.compare(0, 4, "RIFF") || b.compare(8, 4, "WAVE")) return w;
  for (size_t o = 12; o + 8 <= b.size();) {
    std::string id = b.substr(o, 4);
    size_t len = u32(o + 4);
    if (id == "fmt ") {
      // The chunk's content starts at o + 8, after its tag and length; the offsets below count
      // from the chunk's start.
      w.format = int(u16(o + 8)), w.channels = int(u16(o + 10)), w.rate = int(u32(o + 12));
      w.bits = int(u16(o + 22));
    }
    if (id == "data" && w.channels && w.bits == 16) {
      // The length is cut to the bytes really in the file, so a header that claims too much does
      // not cause reads past the end. A frame has two bytes per channel: 8 bytes of stereo are 2
      // frames.
      w.frames = std::min(len, b.size() - o - 8) / (w.channels * 2);
      for (size_t k = 0; k < w.frames; ++k)
        w.samples.push_back(int16_t(u16(o + 8 + k * w.channels * 2)));
    }
    // Chunks are padded to an even length: one of 5 bytes advances 8 + 5 + 1 = 14.
    o += 8 + len + (len & 1);
  }
  return w;
}

// Checks the format of each effect, then measures the first channel to tell a real sound from
// silence or a constant level. Sounds in the positional set must also be mono and last at least a
// second.
TEST(AssetsFiles, EverySoundEffectIsSixteenBitPcmAndPositionalOnesAreMono) {
  const std::vector<std::string> effects = {"bark_1",
                                            "bark_2",
                                            "bark_3",
                                            "bark_4",
                                            "eat",
                                            "bush_1",
                                            "bush_2",
                                            "coin",
                                            "explode",
                                            "fan",
                                            "fence_post",
                                            "metal",
                                            "scroll",
                                            "switch",
                                            "vase",
                                            "bomb_fuse",
                                            "whirlpool",
                                            "wind_mill",
                                            "fire",
                                            "car",
                                            "spike_ball",
                                            "couch",
                                            "button",
                                            "button_2",
                                            "menu_item_change",
                                            "menu_item_change_2",
                                            "title",
                                            "company",
                                            "trailer_start",
                                            "trailer_forest",
                                            "trailer_snow",
                                            "trailer_beach",
                                            "trailer_city",
                                            "trailer_farm",
                                            "trailer_desert",
                                            "trailer_hedges"};
  const std::set<std::string> positional = {"fan",  "bomb_fuse", "whirlpool", "wind_mill",
                                            "fire", "car",       "spike_ball"};
  // Catches a name dropped from or added to the list by accident; change the number together with
  // the list.
  ASSERT_EQ(effects.size(), 36u);
  for (const auto& e : effects) {
    Wav w = read_wav(kAssets / "sounds" / ("snd_" + e + ".wav"));
    EXPECT_EQ(w.format, 1) << e;
    EXPECT_EQ(w.bits, 16) << e;
    EXPECT_GE(w.rate, 22050) << e;
    // A fiftieth of the rate is 20 ms: at 22050 Hz more than 441 frames are needed.
    EXPECT_GT(w.frames, size_t(w.rate) / 50) << e << " is shorter than 20 ms";
    if (positional.count(e)) EXPECT_EQ(w.channels, 1) << e;
    // Audible: a generator fault (a filter that blew up) writes silence or
    // a flat line.
    double sum = 0;
    // The sum of squares gives the loudness, and the sum of steps between neighbours gives the
    // movement. Both are needed: a constant sample value of 1000 has a loudness of 1000 but a
    // movement of 0.
    for (int16_t v : w.samples) sum += double(v) * v;
    double moved = 0;
    for (size_t i = 1; i < w.samples.size(); ++i)
      moved += std::abs(w.samples[i] - w.samples[i - 1]);
    // The divisor is at least 1, so a file without samples yields 0 and fails instead of dividing
    // by zero.
    EXPECT_GT(std::sqrt(sum / std::max<size_t>(1, w.samples.size())), 300) << e;
    EXPECT_GT(moved / std::max<size_t>(1, w.samples.size()), 10) << e << " is a flat line";
    // Loops hold at least a second, so their repeat is not heard as a buzz.
    if (positional.count(e)) EXPECT_GE(w.frames, size_t(w.rate)) << e;
  }
}

// Plays the loop point in numbers: the jump from the last sample to the first, and the loudness on
// either side of it.
TEST(AssetsFiles, LoopingSoundsJoinTheirEndToTheirStart) {
  for (const char* e :
       {"fan", "bomb_fuse", "whirlpool", "wind_mill", "fire", "car", "spike_ball"}) {
    Wav w = read_wav(kAssets / "sounds" / ("snd_" + std::string(e) + ".wav"));
    // Fatal, because the code below indexes the first and last samples. At 44100 Hz a window is
    // 2205 samples, so more than 4410 also keeps the two windows apart.
    ASSERT_GT(w.samples.size(), 4410u) << e;
    const auto& s = w.samples;
    size_t n = s.size();
    // The step across the seam is one the sound makes inside anyway...
    int biggest = 0;
    // The bound i + 1 < n leaves out the seam itself, which is measured separately below.
    for (size_t i = 0; i + 1 < n; ++i) biggest = std::max(biggest, std::abs(s[i + 1] - s[i]));
    EXPECT_LE(std::abs(s[0] - s[n - 1]), biggest) << e;
    // ...and it neither fades out nor starts from silence: the last and first
    // 50 ms are about as loud.
    size_t win = size_t(w.rate) / 20;
    auto rms = [&](size_t from) {
      double sum = 0;
      for (size_t i = from; i < from + win; ++i) sum += double(s[i]) * s[i];
      return std::sqrt(sum / win);
    };
    double head = rms(0), tail = rms(n - win);
    EXPECT_GT(head, 100) << e;
    // Larger over smaller makes the test the same in both directions: 300 against 200 gives 1.5
    // and passes, 200 against 400 gives 2 and fails.
    EXPECT_LT(std::max(head, tail) / std::min(head, tail), 2.0) << e;
  }
}

// Length in seconds of an Ogg Vorbis file: the last page's granule position
// over the rate in the identification header; -1 when it is not Vorbis.
double ogg_seconds(const fs::path& p, int* channels) {
  std::string b = read_file(p);
  // Finds the identification packet by its type byte and name. Counted from there, the channel
  // count is at byte 11 and the rate in the four bytes from 12.
  size_t id = b.find("\x01vorbis");
  if (b.compare(0, 4, "OggS") || id == std::string::npos) return -1;
  *channels = uint8_t(b[id + 11]);
  // The stored number is little-endian, so the loop starts at the highest byte and shifts the
  // lower ones in.
  uint32_t rate = 0;
  for (int k = 3; k >= 0; --k) rate = rate << 8 | uint8_t(b[id + 12 + k]);
  // The last page's granule position is the total number of samples per channel: 2646000 at 44100
  // Hz is 60 seconds.
  size_t last = b.rfind("OggS");
  uint64_t granule = 0;
  for (int k = 7; k >= 0; --k) granule = granule << 8 | uint8_t(b[last + 6 + k]);
  return rate ? double(granule) / rate : -1;
}

// A file that is not Vorbis gives -1 seconds and so fails the lower limit, which leaves half a
// second of slack below a minute. The size check is in bytes per second: a 60 second track must
// exceed 240000 bytes.
TEST(AssetsFiles, MusicTracksAreVorbisLoopsOfAboutAMinuteOrMore) {
  for (const char* t : {"snd_music_1", "snd_music_2", "snd_music_3", "snd_music_4", "snd_music_5",
                        "snd_music_6", "snd_music_7", "snd_music_trailer"}) {
    int channels = 0;
    double s = ogg_seconds(kAssets / "music" / (std::string(t) + ".ogg"), &channels);
    EXPECT_GE(s, 59.5) << t;
    EXPECT_LE(s, 120) << t;
    EXPECT_TRUE(channels == 1 || channels == 2) << t;
    // Vorbis spends next to nothing on silence: a track that came out silent
    // (a generator fault) is a few kilobytes a minute.
    EXPECT_GT(fs::file_size(kAssets / "music" / (std::string(t) + ".ogg")) / s, 4000) << t;
  }
  // The credits name every track we ship, its composer and its licence.
  std::string credits = read_file(kAssets / "music" / "CREDITS.txt");
  // The newline in front ties a key to the start of a line, and the tab ends it, so "licence_url"
  // cannot stand in for "licence".
  for (const char* key : {"\ncomposer\t", "\nlicence\t", "\nlicence_url\t", "track\tsnd_music_1\t",
                          "track\tsnd_music_trailer\t"})
    EXPECT_NE(credits.find(key), std::string::npos) << key;
}

// A decoded image held as RGBA. Asking the loader for 4 channels gives one layout for all files,
// whatever they store, and n receives the file's own count, which is not used.
struct Png {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  bool load(const fs::path& p) {
    int n;
    unsigned char* d = stbi_load(p.string().c_str(), &w, &h, &n, 4);
    if (!d) return false;
    // Copied into the vector so that the loader's buffer can be freed at once.
    px.assign(d, d + size_t(w) * h * 4);
    stbi_image_free(d);
    return true;
  }
  // Rows lie one after another, four bytes to a pixel: with w = 10, at(2, 1, 3) reads byte (10 +
  // 2) * 4 + 3 = 51, an alpha value. Coordinates are not checked.
  int at(int x, int y, int c) const { return px[(size_t(y) * w + x) * 4 + c]; }
};

// Mean colour step between columns a and b (or rows, when `rows`).
double step(const Png& im, int a, int b, bool rows) {
  // The differences of the four channels are added up, but the division is by pixels only. Lines
  // that differ by 2 in each channel give 8, and the largest result is 1020.
  double sum = 0;
  int n = rows ? im.w : im.h;
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < 4; ++c)
      sum += rows ? std::abs(im.at(i, a, c) - im.at(i, b, c))
                  : std::abs(im.at(a, i, c) - im.at(b, i, c));
  return sum / n;
}

TEST(AssetsFiles, GroundAndWallTexturesTileWithoutASeam) {
  for (const char* t :
       {"txt_grass",     "txt_beach_sand",   "txt_snow",        "txt_tar",
        "txt_soil",      "txt_forest_floor", "txt_feild",       "txt_side_walk",
        "txt_tile",      "txt_brick_road",   "txt_hedge",       "txt_stone",
        "bck_wall",      "bck_wall_city",    "txt_snow_flakes", "txt_snow_fog",
        "txt_water_fog", "spr_water_0",      "spr_water_16",    "txt_spike_ball_track",
        "txt_noise"}) {
    Png im;
    ASSERT_TRUE(im.load(kAssets / "textures" / (std::string(t) + ".png"))) << t;
    // First the columns, for the left and right edges, then the rows, for top and bottom.
    for (bool rows : {false, true}) {
      int n = rows ? im.h : im.w;
      // The allowance of 1 added below lets a nearly flat image, whose inner steps are about 0,
      // pass with a tiny rounding difference at its edge.
      double inner = 0;
      for (int k = 0; k + 1 < n; ++k) inner = std::max(inner, step(im, k, k + 1, rows));
      // The wrap from the last line to the first is no bigger than the biggest
      // step inside the image.
      EXPECT_LE(step(im, n - 1, 0, rows), inner + 1) << t << (rows ? " top/bottom" : " left/right");
    }
  }
}

// Each name must decode as an image, so a damaged file fails as well as a missing one.
TEST(AssetsFiles, TheImagesTheGameLoadsByNameArePresent) {
  std::vector<std::string> names = {"txt_beach_sand",
                                    "txt_burn",
                                    "txt_car_track",
                                    "txt_drk_gray",
                                    "txt_feild",
                                    "txt_flowers",
                                    "txt_forest_floor",
                                    "txt_grass",
                                    "txt_gray",
                                    "txt_hedge",
                                    "txt_hole",
                                    "txt_leaves",
                                    "txt_noise",
                                    "txt_noise_dark",
                                    "txt_red",
                                    "txt_sdw_fence_boards",
                                    "txt_sdw_fence_boards_bottom",
                                    "txt_sdw_fence_boards_side",
                                    "txt_sdw_fence_post",
                                    "txt_sdw_gate",
                                    "txt_sdw_rect",
                                    "txt_sdw_round",
                                    "txt_sdw_switch",
                                    "txt_side_walk",
                                    "txt_snow",
                                    "txt_snow_flakes",
                                    "txt_snow_fog",
                                    "txt_soil",
                                    "txt_sparkle",
                                    "txt_spike_ball_track",
                                    "txt_stone",
                                    "txt_tar",
                                    "txt_tile",
                                    "txt_brick_road",
                                    "txt_water_fog",
                                    "txt_water_ripple",
                                    "txt_wave",
                                    "txt_whirlpool",
                                    "txt_white",
                                    "txt_white_alpha",
                                    "bck_wall",
                                    "bck_wall_city",
                                    "bck_hole_2",
                                    "bck_company",
                                    "bck_title",
                                    "bck_cursor",
                                    "bck_trailer_banner",
                                    "bck_arrow",
                                    "spr_fire_0",
                                    "spr_glow_0"};
  // Numbered frames are added by count: water runs from 0 to 16, the same 17 that
  // load_room_textures() reads.
  for (int f = 0; f < 17; ++f) names.push_back("spr_water_" + std::to_string(f));
  for (int f = 0; f < 6; ++f) names.push_back("spr_food_" + std::to_string(f));
  for (int f = 0; f < 3; ++f) {
    names.push_back("spr_trailer_subtitles_" + std::to_string(f));
    names.push_back("spr_trailer_subtitles_spanish_" + std::to_string(f));
  }
  for (const auto& n : names) {
    Png im;
    EXPECT_TRUE(im.load(kAssets / "textures" / (n + ".png"))) << n;
  }
  // Caption frames are layers of one picture: all the same size.
  Png a, b;
  // Fatal, since the sizes compared below mean nothing unless both images loaded.
  ASSERT_TRUE(a.load(kAssets / "textures" / "spr_trailer_subtitles_0.png"));
  ASSERT_TRUE(b.load(kAssets / "textures" / "spr_trailer_subtitles_spanish_2.png"));
  EXPECT_EQ(a.w, b.w);
  EXPECT_EQ(a.h, b.h);
}

// Each line of origins.txt holds a name and an origin in pixels, and the picture is that name with
// "_0.png" added. The origin check covers all entries; the checks on alpha and size are for names
// starting with "spr_sdw_".
TEST(AssetsFiles, ShadowCastersHaveOriginsInsideThemAndHardAlpha) {
  std::ifstream in(kAssets / "textures" / "origins.txt");
  std::string name;
  int x, y, count = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    ASSERT_TRUE(ls >> name >> x >> y) << line;
    Png im;
    ASSERT_TRUE(im.load(kAssets / "textures" / (name + "_0.png"))) << name;
    // The far edge counts as inside: an image 64 wide accepts x from 0 to 64.
    EXPECT_TRUE(x >= 0 && y >= 0 && x <= im.w && y <= im.h) << name;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (name.rfind("spr_sdw_", 0) == 0) {
      ++count;
      // The map's alpha test keeps texels above one half: no soft edge to lose.
      int soft = 0, solid = 0;
      // Starts at byte 3 and steps by 4 to visit just the alpha values. An alpha between 0 and 255
      // counts as soft, and at least one fully opaque pixel is required.
      for (size_t i = 3; i < im.px.size(); i += 4) {
        soft += im.px[i] != 0 && im.px[i] != 255;
        solid += im.px[i] == 255;
      }
      EXPECT_EQ(soft, 0) << name;
      EXPECT_GT(solid, 0) << name;
      // Sides of a power of two: the map paints them all through one GL set-up.
      EXPECT_EQ(im.w & (im.w - 1), 0) << name;
      EXPECT_EQ(im.h & (im.h - 1), 0) << name;
    }
  }
  // Also fails when origins.txt cannot be opened, since the loop then reads no lines and the count
  // stays 0.
  EXPECT_EQ(count, 12);
}

// Lines hold a font name, a file name and a size. The files are looked up in the system's DejaVu
// folder, so this test needs those fonts installed there.
TEST(AssetsFiles, FontsNameDejaVuFilesWithSizes) {
  std::ifstream in(kAssets / "fonts.txt");
  std::string line;
  std::set<std::string> names;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string name, file;
    int size = 0;
    ASSERT_TRUE(ls >> name >> file >> size) << line;
    EXPECT_TRUE(fs::exists(fs::path("/usr/share/fonts/truetype/dejavu") / file)) << file;
    EXPECT_GT(size, 8);
    names.insert(name);
  }
  // Exact equality catches a missing font as well as an extra one, and an unreadable list, which
  // leaves the set empty.
  EXPECT_EQ(names, (std::set<std::string>{"fnt_hud", "fnt_medium"}));
}

}  // namespace
