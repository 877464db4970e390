// Textures read from files are held by the GL only while the room on
// screen or the one before it draws them; one put away comes back from its
// file, drawing the same picture, and a room about to be entered has its
// textures decoded ahead: those it drew before, or on a first visit the
// files it names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/render/image_preload.hpp"
#include "runtime/render/renderer.hpp"
#include "support/flat_state.hpp"
#include "support/image_compare.hpp"

namespace fs = std::filesystem;
namespace rr = rt::render;

namespace {

constexpr int kSize = 16;

struct Folder {
  fs::path dir;
  Folder() {
    dir = fs::temp_directory_path() / ("pobbel-residency-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~Folder() {
    rr::preload_images_stop();
    fs::remove_all(dir);
  }
  // A picture whose every texel differs from its neighbours.
  std::string png(const std::string& name, int seed) const {
    std::vector<uint8_t> px(kSize * kSize * 4);
    for (size_t i = 0; i < px.size(); ++i)
      px[i] = (i % 4 == 3) ? 255 : static_cast<uint8_t>(i * 11 + seed * 53);
    const std::string path = (dir / (name + ".png")).string();
    EXPECT_TRUE(rr::write_png(path, px.data(), kSize, kSize));
    return path;
  }
};

// The texture over the whole target, texel for pixel.
Picture draw(int tex) {
  const int target = rr::target_create(kSize, kSize, false);
  EXPECT_TRUE(rr::target_set(target));
  rr::clear(0x000000, 1);
  testsupport::flat_state(kSize, kSize);
  rr::Vertex v[6];
  const float xy[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 6; ++i) {
    v[i].x = xy[i][0] * kSize, v[i].y = xy[i][1] * kSize;
    v[i].u = xy[i][0], v[i].v = xy[i][1];
    v[i].r = v[i].g = v[i].b = v[i].a = 255;
  }
  rr::draw_vertices(4, v, 6, tex);
  Picture p;
  EXPECT_TRUE(grab_picture(p));
  rr::target_reset();
  rr::target_free(target);
  return p;
}

}  // namespace

TEST(TextureResidency, PutAwayWhenNoRoomInReachDrawsItAndReadAgainTheSame) {
  ASSERT_TRUE(ensure_test_gl(64, 64));
  Folder f;
  const int64_t before = rr::memory_use().textures;
  const int64_t one = kSize * kSize * 4;
  const std::string pa = f.png("a", 1);
  const int a = rr::texture_load(pa);
  const int b = rr::texture_load(f.png("b", 2));
  const int c = rr::texture_load(f.png("c", 3));
  // Loading reads the file's size only: the GL gets a texture when it is
  // first drawn.
  for (int t : {a, b, c}) EXPECT_FALSE(rr::texture_resident(t)) << t;
  EXPECT_EQ(rr::texture_width(a), kSize);
  EXPECT_EQ(rr::texture_height(c), kSize);
  EXPECT_EQ(rr::memory_use().textures, before);
  std::vector<uint8_t> made(kSize * kSize * 4, 90);
  const int pixels = rr::texture_from_pixels(made.data(), kSize, kSize);
  const int64_t with_made = rr::memory_use().textures;

  rr::textures_room_entered(39);
  draw(c);
  rr::textures_room_entered(40);
  const Picture first = draw(a);
  std::vector<uint8_t> file;
  int w = 0, h = 0;
  ASSERT_TRUE(rr::read_png(pa, file, w, h));
  EXPECT_EQ(first.rgba, file) << "drawn texel for pixel";
  draw(pixels);
  // c was drawn in the room before: kept; b was never drawn.
  rr::textures_put_away_unreached();
  EXPECT_TRUE(rr::texture_resident(a));
  EXPECT_TRUE(rr::texture_resident(c));
  EXPECT_FALSE(rr::texture_resident(b));
  EXPECT_EQ(rr::memory_use().textures, with_made + 2 * one);

  // The next room draws only b: a is kept, drawn in the room before; c,
  // drawn two rooms ago, goes.
  rr::textures_room_entered(41);
  draw(b);
  rr::textures_put_away_unreached();
  EXPECT_TRUE(rr::texture_resident(a));
  EXPECT_TRUE(rr::texture_resident(b));
  EXPECT_FALSE(rr::texture_resident(c));
  EXPECT_EQ(rr::memory_use().textures, with_made + 2 * one);

  // Two rooms on without it: a goes. A texture made from pixels has no file
  // to come back from and stays whatever draws it.
  rr::textures_room_entered(42);
  draw(b);
  rr::textures_put_away_unreached();
  EXPECT_FALSE(rr::texture_resident(a));
  EXPECT_TRUE(rr::texture_exists(a));
  EXPECT_EQ(rr::texture_width(a), kSize);
  EXPECT_TRUE(rr::texture_exists(pixels));
  EXPECT_TRUE(rr::texture_resident(pixels));
  EXPECT_EQ(rr::memory_use().textures, with_made + one);

  // Drawn again, it is read from its file: the same picture.
  const Picture again = draw(a);
  EXPECT_TRUE(rr::texture_resident(a));
  ASSERT_EQ(first.w, again.w);
  EXPECT_EQ(first.rgba, again.rgba);
  for (int t : {a, b, c, pixels}) rr::texture_free(t);
}

// A file whose header reads but whose pixels do not is drawn white, as a
// missing one is, and its size stays what the header said.
TEST(TextureResidency, AFileBrokenPastItsHeaderIsDrawnWhite) {
  ASSERT_TRUE(ensure_test_gl(64, 64));
  Folder f;
  const std::string good = f.png("whole", 8);
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string cut = (f.dir / "cut.png").string();
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, 40);
  const int t = rr::texture_load(cut);
  ASSERT_TRUE(rr::texture_exists(t));
  EXPECT_EQ(rr::texture_width(t), kSize);
  const Picture p = draw(t);
  ASSERT_FALSE(p.rgba.empty());
  for (size_t i = 0; i < p.rgba.size(); ++i) ASSERT_EQ(p.rgba[i], 255) << i;
  EXPECT_FALSE(rr::texture_resident(t));
  rr::texture_free(t);
}

TEST(TextureResidency, ARoomEnteredAgainHasWhatItDrewDecodedAhead) {
  ASSERT_TRUE(ensure_test_gl(64, 64));
  Folder f;
  const std::string pa = f.png("ahead_a", 3), pb = f.png("ahead_b", 4);
  const int a = rr::texture_load(pa);
  const int b = rr::texture_load(pb);
  rr::textures_room_entered(50);
  draw(a);
  rr::textures_room_entered(51);
  draw(b);
  rr::textures_room_entered(52);
  draw(b);
  rr::textures_put_away_unreached();
  ASSERT_FALSE(rr::texture_resident(a));

  // Room 50 drew a: going to it again decodes a ahead, and not b, which is
  // in the GL still. What the room names for a first visit does not count.
  rr::preload_images_stop();
  rr::textures_room_ahead(50, {pb});
  rr::DecodedImage got;
  EXPECT_TRUE(rr::take_preloaded_image(pa, got));
  EXPECT_EQ(got.w, kSize);
  EXPECT_FALSE(rr::take_preloaded_image(pb, got));
  rr::preload_images_stop();
  for (int t : {a, b}) rr::texture_free(t);
}

TEST(TextureResidency, ARoomNeverShownHasTheFilesItNamesDecodedAhead) {
  ASSERT_TRUE(ensure_test_gl(64, 64));
  Folder f;
  const std::string pa = f.png("first_a", 5), pb = f.png("first_b", 6);
  const std::string pc = f.png("first_c", 7);
  const int a = rr::texture_load(pa);
  const int b = rr::texture_load(pb);
  for (int room : {60, 61, 62}) {
    rr::textures_room_entered(room);
    draw(b);
  }
  rr::textures_put_away_unreached();
  ASSERT_FALSE(rr::texture_resident(a));
  ASSERT_TRUE(rr::texture_resident(b));

  // a is put away, b in the GL, c not loaded yet (the room loads it as it
  // is set up): a and c are decoded, b is not. The same file however its
  // path is put together.
  rr::preload_images_stop();
  const std::string pa_other = (f.dir / "." / "first_a.png").string();
  rr::textures_room_ahead(63, {pa_other, pb, pc});
  rr::DecodedImage got;
  EXPECT_TRUE(rr::take_preloaded_image(pa, got));
  EXPECT_FALSE(rr::take_preloaded_image(pb, got));
  EXPECT_TRUE(rr::take_preloaded_image(pc, got));
  rr::preload_images_stop();
  for (int t : {a, b}) rr::texture_free(t);
}

// What is decoded ahead for the room asked for goes in the GL as frames are
// presented, before the room draws it, and it draws the file's own pixels;
// a texture loaded later (by the room as it is set up) joins in.
TEST(TextureResidency, DecodedAheadGoesInTheGlBeforeTheRoomDrawsIt) {
  ASSERT_TRUE(ensure_test_gl(64, 64));
  Folder f;
  const std::string pa = f.png("up_a", 9), pb = f.png("up_b", 10), pc = f.png("up_c", 11);
  const int a = rr::texture_load(pa);
  const int b = rr::texture_load(pb);
  rr::textures_room_entered(70);
  rr::textures_room_ahead(71, {pa, pb, pc});
  const int c = rr::texture_load(pc);
  for (int i = 0; i < 2000; ++i) {
    rr::textures_upload_ahead();
    if (rr::texture_resident(a) && rr::texture_resident(b) && rr::texture_resident(c)) break;
    usleep(1000);
  }
  for (int t : {a, b, c}) EXPECT_TRUE(rr::texture_resident(t)) << t;
  rr::DecodedImage got;
  EXPECT_FALSE(rr::take_preloaded_image(pa, got)) << "decoded twice";
  std::vector<uint8_t> file;
  int w = 0, h = 0;
  ASSERT_TRUE(rr::read_png(pc, file, w, h));
  EXPECT_EQ(draw(c).rgba, file);
  for (int t : {a, b, c}) rr::texture_free(t);
}
