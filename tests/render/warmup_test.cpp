// The warm-up's children fill Mesa's shader cache with the code of the
// states the game draws under, so that the game's own first draws under
// them find it there instead of building it: drawn after the children
// have ended, they add no entry to the cache, and a later start, the cache
// warm, starts no children. The warm-up stays off where the cache is off,
// and its children are gone once the renderer shuts down.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/model.hpp"
#include "engine/shaders.hpp"
#include "presentation/shadows.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/render/shapes.hpp"
#include "runtime/render/warmup.hpp"

namespace rr = rt::render;
namespace fs = std::filesystem;

namespace {

constexpr int kW = 96, kH = 96;

int cache_entries(const fs::path& dir) {
  int n = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
       it.increment(ec))
    if (it->is_regular_file() && it->path().filename() != "index" &&
        it->path().filename() != "pobbel-warm-up")
      ++n;
  return n;
}

bool start(bool warm_up) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  rr::InitOptions opt;
  opt.width = kW, opt.height = kH;
  opt.warm_up = warm_up;
  std::string error;
  if (!rr::init(opt, &error)) ADD_FAILURE() << error;
  return rr::gl_active();
}

class WarmUp : public ::testing::Test {
 protected:
  void SetUp() override {
    // Mesa reads these when its library loads: this process's first context.
    cache_ = fs::temp_directory_path() / ("pobbel-warmup-" + std::to_string(getpid()));
    fs::remove_all(cache_);
    setenv("MESA_SHADER_CACHE_DIR", cache_.c_str(), 1);
    unsetenv("MESA_SHADER_CACHE_DISABLE");
    unsetenv("MESA_GLSL_CACHE_DISABLE");
    unsetenv("POBBEL_WARM_UP");
  }
  void TearDown() override {
    rr::shutdown();
    fs::remove_all(cache_);
  }
  fs::path cache_;
};

model square(double x, double y, double side) {
  model m = d3d_model_create_2();
  d3d_model_primitive_begin_2(m, d3d_model_create_format_2(1, 1, 1), prim_triangle_list);
  const double v[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
  for (const auto& c : v)
    d3d_model_vertex_normal_texture_color_2(m, x + c[0] * side, y + c[1] * side, 0, 0, 0, 1, c[0],
                                            c[1], 0xFFFFFF, 0.6);
  d3d_model_primitive_end_2(m);
  return m;
}

TEST_F(WarmUp, TheGamesFirstDrawsFindTheirCodeInTheCache) {
  shaders_warm_up();
  shadow_paint_warm_up();
  ASSERT_TRUE(start(true));
  ASSERT_FALSE(rr::backend::warm_up_children().empty());
  rr::backend::warm_up_wait();
  const int warmed = cache_entries(cache_);
  EXPECT_GT(warmed, 0);

  shaders_create();
  uint8_t texels[4 * 4 * 4];
  for (int i = 0; i < 64; ++i) texels[i] = static_cast<uint8_t>(i * 4);
  const int tex = rr::texture_from_pixels(texels, 4, 4);
  const int map = rr::target_create_alpha(64, 64);
  rr::target_set(map);
  rr::clear(0, 0);
  rr::target_reset();
  // The intro's text: a blended flat shape on the window.
  rr::clear(0x203040, 1);
  rr::set_projection_ortho(0, 0, kW, kH, 0);
  rr::set_depth_test(false);
  rr::set_blending(true);
  rr::shape_rectangle(4, 4, 40, 20, false, {0xFFFFFF, 0.5});
  // The world blended over the shadow map, its images repeated and smooth.
  rr::set_projection_perspective(0, 0, 400, 0, -1, 0, 0, -1, 0, 40, 1, 1, 520);
  rr::set_depth_test(true);
  rr::set_lighting(true);
  rr::texture_set_repeat(true);
  rr::texture_set_interpolation(true);
  const int stage = rr::shader_sampler(shd_shadows, "txtShadow");
  rr::texture_set_stage(stage, rr::target_texture(map));
  rr::shader_set(shd_normal);
  model m = square(-50, -50, 100);
  d3d_model_draw_2(m, prim_triangle_list, tex);
  // The dog, darkened where the map holds shadow: the receivers' own build.
  rr::shader_set(shd_shadows);
  d3d_model_draw_2(m, prim_triangle_list, tex);
  // A sparkle: the world added on, a state its child draws after another
  // of the same program.
  rr::shader_set(shd_normal);
  rr::set_blend_mode(rr::BlendMode::additive);
  d3d_model_draw_2(m, prim_triangle_list, tex);
  rr::set_blend_mode(rr::BlendMode::normal);
  rr::finish();
  rr::shader_reset();
  rr::texture_set_stage(stage, -1);
  d3d_model_destroy_2(m);
  // Letting the GL go writes what it built.
  rr::shutdown();
  EXPECT_EQ(cache_entries(cache_), warmed) << "the game built code the warm-up had not";
  // The cache is warm now: the next start has nothing to warm up.
  ASSERT_TRUE(start(true));
  EXPECT_TRUE(rr::backend::warm_up_children().empty());
}

// One picture: a shape painted into the shadow map, the world over it, the
// dog receiving, text on top. With `here`, the game's context draws under
// every state it can while the map is being painted and again before the
// world, so whatever it leaves bound shows in what follows.
std::vector<uint8_t> picture(bool here, int& drawn_here) {
  uint8_t texels[4 * 4 * 4];
  for (int i = 0; i < 64; ++i) texels[i] = static_cast<uint8_t>(i * 4);
  const int tex = rr::texture_from_pixels(texels, 4, 4);
  // The map's texel 256 lies under the world's origin.
  const int map = rr::target_create_alpha(512, 512);
  // A state at a time, so that each place below gets some.
  auto drain = [&] {
    if (here && rr::backend::warm_up_here()) ++drawn_here;
    if (here && rr::backend::warm_up_here()) ++drawn_here;
  };
  rr::target_set(map);
  rr::clear(0, 0);
  rr::set_projection_ortho(0, 0, 512, 512, 0);
  rr::set_blending(false);
  drain();
  rr::shape_rectangle(200, 200, 250, 312, false, {0xFFFFFF, 1});
  rr::target_reset();
  rr::clear(0x203040, 1);
  rr::set_projection_perspective(0, 0, 400, 0, -1, 0, 0, -1, 0, 40, 1, 1, 520);
  rr::set_depth_test(true);
  rr::set_lighting(true);
  rr::texture_set_repeat(true);
  rr::texture_set_interpolation(true);
  const int stage = rr::shader_sampler(shd_shadows, "txtShadow");
  rr::texture_set_stage(stage, rr::target_texture(map));
  drain();
  rr::shader_set(shd_normal);
  model m = square(-50, -50, 100);
  d3d_model_draw_2(m, prim_triangle_list, tex);
  drain();
  rr::shader_set(shd_shadows);
  model dog = square(-10, -10, 20);
  d3d_model_draw_2(dog, prim_triangle_list, tex);
  rr::shader_reset();
  rr::texture_set_stage(stage, -1);
  rr::set_projection_ortho(0, 0, kW, kH, 0);
  rr::set_depth_test(false);
  rr::set_blending(true);
  drain();
  rr::shape_rectangle(4, 4, 40, 20, false, {0xFFFFFF, 0.5});
  while (here && rr::backend::warm_up_here()) ++drawn_here;
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  EXPECT_TRUE(rr::read_pixels(rgba, w, h));
  d3d_model_destroy_2(m);
  d3d_model_destroy_2(dog);
  rr::target_free(map);
  rr::texture_free(tex);
  return rgba;
}

TEST_F(WarmUp, DrawingUnderTheStatesInTheGamesContextShowsNothing) {
  shaders_warm_up();
  shadow_paint_warm_up();
  ASSERT_TRUE(start(true));
  // Nothing is drawn under a state before its child has it in the cache.
  rr::backend::warm_up_wait();
  shaders_create();
  int drawn = 0;
  const std::vector<uint8_t> with = picture(true, drawn);
  EXPECT_GT(drawn, 4);
  // Every state is drawn once: none are left for the next picture.
  int again = 0;
  const std::vector<uint8_t> without = picture(true, again);
  EXPECT_EQ(again, 0);
  ASSERT_EQ(with.size(), without.size());
  EXPECT_TRUE(with == without) << "a draw under a state showed or left the renderer's state changed";
}

TEST_F(WarmUp, StartsOnlyWhereTheCacheKeepsWhatItBuilds) {
  const struct {
    const char* name;
    const char* value;
    bool asked;
    bool children;
  } cases[] = {
      {nullptr, nullptr, true, true},
      {nullptr, nullptr, false, false},
      {"MESA_SHADER_CACHE_DISABLE", "true", true, false},
      {"MESA_SHADER_CACHE_DISABLE", "1", true, false},
      {"MESA_GLSL_CACHE_DISABLE", "true", true, false},
      {"POBBEL_WARM_UP", "0", true, false},
  };
  for (const auto& c : cases) {
    if (c.name) setenv(c.name, c.value, 1);
    ASSERT_TRUE(start(c.asked));
    const std::vector<int> children = rr::backend::warm_up_children();
    EXPECT_EQ(!children.empty(), c.children) << (c.name ? c.name : "asked") << " " << c.asked;
    // Shutting down stops and reaps them, however far they got.
    rr::shutdown();
    EXPECT_TRUE(rr::backend::warm_up_children().empty());
    for (int pid : children) EXPECT_NE(kill(pid, 0), 0) << "child " << pid << " still there";
    if (c.name) unsetenv(c.name);
  }
}

}  // namespace
