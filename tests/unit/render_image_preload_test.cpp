// Images decoded ahead on worker threads: the pixels handed over are the
// file's own, once each, whatever order the game asks in; files that were
// not preloaded or do not decode are left to the caller.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "runtime/render/image_preload.hpp"
#include "runtime/render/renderer.hpp"

namespace fs = std::filesystem;
namespace rr = rt::render;

namespace {

struct Folder {
  fs::path dir;
  explicit Folder(const std::string& name) {
    dir = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~Folder() {
    rr::preload_images_stop();
    fs::remove_all(dir);
  }
  // A w x h picture whose every byte depends on its place and the seed.
  std::string png(const std::string& name, int w, int h, int seed) const {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7 + seed * 31 + i / 13);
    const std::string path = (dir / (name + ".png")).string();
    EXPECT_TRUE(rr::write_png(path, px.data(), w, h));
    return path;
  }
  // Starts decoding every .png here, as a room asked for does with its own.
  void preload() const {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".png") files.push_back(e.path().string());
    rr::preload_image_files(std::move(files));
  }
};

std::vector<uint8_t> read(const std::string& path, int& w, int& h) {
  std::vector<uint8_t> px;
  EXPECT_TRUE(rr::read_png(path, px, w, h));
  return px;
}

}  // namespace

TEST(ImagePreload, HandsOverEachFilesOwnPixelsOnceInAnyOrder) {
  Folder f("pobbel-preload-order");
  std::vector<std::string> paths;
  // Sizes from one texel to a few hundred thousand, so workers finish out of order.
  const int sizes[][2] = {{1, 1}, {300, 200}, {17, 3}, {64, 64}, {2, 257}, {128, 96}};
  for (int i = 0; i < 24; ++i)
    paths.push_back(f.png("img_" + std::to_string(i), sizes[i % 6][0], sizes[i % 6][1], i));
  f.preload();
  // Backwards: the main thread meets files the workers have not reached.
  for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
    SCOPED_TRACE(*it);
    int w = 0, h = 0;
    const std::vector<uint8_t> want = read(*it, w, h);
    rr::DecodedImage got;
    ASSERT_TRUE(rr::take_preloaded_image(*it, got));
    EXPECT_EQ(got.w, w);
    EXPECT_EQ(got.h, h);
    EXPECT_EQ(got.rgba, want);
    rr::DecodedImage again;
    EXPECT_FALSE(rr::take_preloaded_image(*it, again)) << "handed over twice";
  }
}

TEST(ImagePreload, MatchesAPathHoweverItIsSpelled) {
  Folder f("pobbel-preload-spelling");
  f.png("txt_coin", 8, 8, 1);
  rr::preload_image_files({f.dir.string() + "/./txt_coin.png"});
  rr::DecodedImage got;
  EXPECT_TRUE(rr::take_preloaded_image(f.dir.string() + "//./txt_coin.png", got));
  EXPECT_EQ(got.w, 8);
}

TEST(ImagePreload, LeavesUnknownAndBrokenFilesToTheCaller) {
  Folder f("pobbel-preload-broken");
  f.png("good", 4, 4, 2);
  const std::string broken = (f.dir / "broken.png").string();
  std::ofstream(broken, std::ios::binary) << "\x89PNG not really";
  f.preload();
  rr::DecodedImage got;
  EXPECT_FALSE(rr::take_preloaded_image(broken, got));
  EXPECT_FALSE(rr::take_preloaded_image((f.dir / "missing.png").string(), got));
  EXPECT_FALSE(rr::take_preloaded_image((f.dir / "good.txt").string(), got));
  // The renderer still reports the broken one and draws it white.
  const int t = rr::texture_load(broken);
  EXPECT_TRUE(rr::texture_exists(t));
  EXPECT_EQ(rr::texture_width(t), 1);
  rr::texture_free(t);
}

TEST(ImagePreload, TextureLoadLeavesThePreloadedPixelsAndAStoppedPreloadStartsAgain) {
  Folder f("pobbel-preload-texture");
  const std::string path = f.png("wide", 40, 10, 3);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    f.preload();
    // Loading reads the size; the pixels stay for the texture's first draw.
    const int t = rr::texture_load(path);
    EXPECT_EQ(rr::texture_width(t), 40);
    EXPECT_EQ(rr::texture_height(t), 10);
    rr::DecodedImage got;
    EXPECT_TRUE(rr::take_preloaded_image(path, got)) << "round " << round;
    EXPECT_EQ(got.w, 40);
    rr::texture_free(t);
    rr::preload_images_stop();
  }
}

TEST(ImagePreload, AStopDropsWhatNobodyTookAndALaterLoadReadsTheFile) {
  Folder f("pobbel-preload-settle");
  const std::string taken = f.png("taken", 6, 5, 4);
  const std::string later = f.png("later", 33, 7, 5);
  f.preload();
  rr::DecodedImage got;
  ASSERT_TRUE(rr::take_preloaded_image(taken, got));
  rr::preload_images_stop();
  EXPECT_FALSE(rr::take_preloaded_image(later, got)) << "kept after the stop";
  const int t = rr::texture_load(later);
  EXPECT_EQ(rr::texture_width(t), 33);
  EXPECT_EQ(rr::texture_height(t), 7);
  rr::texture_free(t);
  // Stopping again, with nothing left to drop, is harmless.
  rr::preload_images_stop();
}
