// A full frame of 2,000 models of 100 triangles, each under its own
// transform, lit and textured as the game draws them, at 1280 x 720 on
// whatever GL the machine has (llvmpipe here). The targets: a median frame
// under 16 ms, and no heap allocation per frame once running.
//
// On the development machine (15 cores, Mesa 22.3 llvmpipe, shared with
// other builds), "CPU" being the drawing thread's own time:
//   one GL draw per model:             44 ms median, 39 ms CPU (load ~10)
//   batched multi-draws:               36 ms median, 32 ms CPU (load ~10)
//   batched, lean own program:         44 ms median, 26 ms CPU (load ~40)
//                                      58-85 ms median, 24-33 ms CPU (load 45-50)
// No allocation per frame throughout. The 16 ms target is not met here:
// llvmpipe shades vertices and sets up and bins triangles on the calling
// thread, about half each of what is left, so 400,000 vertices and 200,000
// triangles cost that thread ~20 ms however they are submitted; only the
// rasterising is spread over the other cores. The wall time also swings
// with how busy those cores are. The floor benchmark below draws the same
// triangles as one model in one draw: 44 ms median, 22 ms CPU (load ~23),
// against 47 ms and 28 ms for the 2,000 models at that moment, so the GL's
// own cost for these triangles is already over the target here.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/model.hpp"
#include "runtime/render/renderer.hpp"

namespace rr = rt::render;

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Every allocation in the process is counted, to see a frame's.
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

// A ring of 50 quads (100 triangles) with normals and texture coordinates,
// written into the open primitive of model m, centred on (cx, cy).
void write_ring(model m, double radius, double cx, double cy) {
  const int n = 50;
  for (int i = 0; i < n; ++i) {
    double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
    double x0 = cx + radius * std::cos(a0), y0 = cy + radius * std::sin(a0);
    double x1 = cx + radius * std::cos(a1), y1 = cy + radius * std::sin(a1);
    double nx = std::cos((a0 + a1) / 2), ny = std::sin((a0 + a1) / 2);
    double c[4][3] = {{x0, y0, 0}, {x1, y1, 0}, {x1, y1, 10}, {x0, y0, 10}};
    int order[6] = {0, 2, 1, 0, 3, 2};
    for (int k : order)
      d3d_model_vertex_normal_texture_2(m, c[k][0], c[k][1], c[k][2], nx, ny, 0, i / double(n),
                                        c[k][2] / 10);
  }
}

model ring_model(double radius) {
  model m = d3d_model_create_2();
  d3d_model_primitive_begin_2(m, d3d_model_create_format_2(1, 1, 1), prim_triangle_list);
  write_ring(m, radius, 0, 0);
  d3d_model_primitive_end_2(m);
  return m;
}

// Where model i of the frame stands.
double grid_x(size_t i) {
  return -300 + (i % 50) * 12.0;
}
double grid_y(size_t i) {
  return -160 + (i / 50) * 8.0;
}

struct Scene {
  std::vector<model> models;
  int tex = -1;
  bool ok = false;
  std::string error;
  Scene() {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    rr::InitOptions opt;
    opt.width = 1280, opt.height = 720;
    ok = rr::init(opt, &error);
    if (!ok) return;
    for (int i = 0; i < 2000; ++i) models.push_back(ring_model(6 + (i % 5)));
    std::vector<uint8_t> px(64 * 64 * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>((i * 37) & 0xFF);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    tex = rr::texture_from_pixels(px.data(), 64, 64);
  }
  static void begin_world() {
    rr::frame_begin();
    rr::set_projection_perspective(0, 0, 512, 0, -1, 0, 0, -1, 0, 32.93, 1280.0 / 720, 1, 520);
    rr::set_lighting(true);
    rr::light_define_direction(0, -1, -1, -2, 0xFFFFFF);
    rr::light_enable(0, true);
    rr::set_ambient(0x404040);
    rr::set_culling(true);
    rr::set_depth_test(true);
    rr::set_alpha_test(true);
    rr::set_alpha_test_ref(128);
    rr::texture_set_repeat(true);
  }
  void frame(double t) {
    begin_world();
    for (size_t i = 0; i < models.size(); ++i) {
      rr::transform_identity();
      rr::transform_add_rotation_z(t * 3 + i);
      rr::transform_add_translation(grid_x(i), grid_y(i), 0);
      d3d_model_draw_2(models[i], prim_triangle_list, tex);
    }
    rr::overlay_begin();
    rr::finish();
  }
  // The floor under any way of sending the frame: the same 200,000 triangles
  // as one model, placed once, in a single draw.
  model all_in_one = -1;
  void frame_one_draw() {
    if (all_in_one < 0) {
      all_in_one = d3d_model_create_2();
      d3d_model_primitive_begin_2(all_in_one, d3d_model_create_format_2(1, 1, 1),
                                  prim_triangle_list);
      for (size_t i = 0; i < models.size(); ++i)
        write_ring(all_in_one, 6 + (i % 5), grid_x(i), grid_y(i));
      d3d_model_primitive_end_2(all_in_one);
    }
    begin_world();
    rr::transform_identity();
    d3d_model_draw_2(all_in_one, prim_triangle_list, tex);
    rr::overlay_begin();
    rr::finish();
  }
};

// One window and one set of models for every benchmark here.
Scene& shared_scene() {
  static Scene scene;
  return scene;
}

void BM_Frame2000Models(benchmark::State& state) {
  Scene& scene = shared_scene();
  if (!scene.ok) {
    state.SkipWithError(("no GL context: " + scene.error).c_str());
    return;
  }
  double t = 0;
  for (int i = 0; i < 3; ++i) scene.frame(t++);  // uploads and first-use costs
  long before = g_allocations.load();
  long frames = 0;
  for (auto _ : state) {
    scene.frame(t++);
    ++frames;
  }
  double per_frame = frames ? double(g_allocations.load() - before) / frames : 0;
  state.counters["allocations_per_frame"] = per_frame;
  if (per_frame > 0) state.SkipWithError("a steady frame allocates on the heap");
}
BENCHMARK(BM_Frame2000Models)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same triangles in one draw: what the GL alone costs for them. When this
// is over the target, no batching of the models can meet it on this GL.
void BM_FloorOneDrawOfAllTriangles(benchmark::State& state) {
  Scene& scene = shared_scene();
  if (!scene.ok) {
    state.SkipWithError(("no GL context: " + scene.error).c_str());
    return;
  }
  for (int i = 0; i < 3; ++i) scene.frame_one_draw();
  for (auto _ : state) scene.frame_one_draw();
}
BENCHMARK(BM_FloorOneDrawOfAllTriangles)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The 2,000 models and their floor in turns, frame by frame, so that both see the same
// load on a shared machine: the ratio of their medians is how much the
// batching adds over the GL's own cost (target: at most 1.1).
void BM_BatchingOverFloor(benchmark::State& state) {
  Scene& scene = shared_scene();
  if (!scene.ok) {
    state.SkipWithError(("no GL context: " + scene.error).c_str());
    return;
  }
  double t = 0;
  for (int i = 0; i < 3; ++i) scene.frame(t++), scene.frame_one_draw();
  std::vector<double> models_ms, floor_ms;
  models_ms.reserve(4096), floor_ms.reserve(4096);
  auto time_ms = [](auto&& draw) {
    auto from = std::chrono::steady_clock::now();
    draw();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from)
        .count();
  };
  for (auto _ : state) {
    if (models_ms.size() == models_ms.capacity()) break;
    models_ms.push_back(time_ms([&] { scene.frame(t++); }));
    floor_ms.push_back(time_ms([&] { scene.frame_one_draw(); }));
  }
  auto median = [](std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  const double m = median(models_ms), f = median(floor_ms);
  state.counters["models_ms"] = m;
  state.counters["floor_ms"] = f;
  state.counters["ratio"] = f > 0 ? m / f : 0;
  state.counters["ratio_target"] = 1.1;
}
BENCHMARK(BM_BatchingOverFloor)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace
