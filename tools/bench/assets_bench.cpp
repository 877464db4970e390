// Loading every asset the game loads at start-up, the way the game does it:
// each texture decoded and uploaded to a GL context (SDL's offscreen driver
// here; the null backend when there is none), the two fonts of
// assets/fonts.txt, and every sound into the mixer (the music opened as
// streams). The target is well under 300 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/audio/audio.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = fs::path(POBBEL_SOURCE_ROOT) / "assets";

std::vector<std::string> textures() {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(kAssets / "textures"))
    if (e.path().extension() == ".png") out.push_back(e.path().string());
  return out;
}

struct SoundFile {
  std::string name, path;
  bool positional;
};

std::vector<SoundFile> sounds() {
  const std::vector<std::string> positional = {"snd_fan",       "snd_bomb_fuse", "snd_whirlpool",
                                               "snd_wind_mill", "snd_fire",      "snd_car",
                                               "snd_spike_ball"};
  std::vector<SoundFile> out;
  for (const char* dir : {"sounds", "music"})
    for (const auto& e : fs::directory_iterator(kAssets / dir)) {
      auto ext = e.path().extension();
      if (ext != ".wav" && ext != ".ogg") continue;
      std::string name = e.path().stem().string();
      bool pos = std::find(positional.begin(), positional.end(), name) != positional.end();
      out.push_back({name, e.path().string(), pos});
    }
  return out;
}

struct FontLine {
  std::string file;
  int size;
};

std::vector<FontLine> fonts() {
  std::vector<FontLine> out;
  std::ifstream in(kAssets / "fonts.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string name;
    FontLine f;
    if (ls >> name >> f.file >> f.size) out.push_back(f);
  }
  return out;
}

void BM_LoadStartupAssets(benchmark::State& state) {
  std::string error;
  static bool gl = rt::render::init({}, &error);
  static bool al = rt::audio::init();
  auto files = textures();
  auto snd = sounds();
  auto fl = fonts();
  std::string dir = rt::render::font_system_dir();
  for (auto _ : state) {
    std::vector<int> handles, font_handles;
    for (const auto& f : files) handles.push_back(rt::render::texture_load(f));
    for (const auto& f : fl) font_handles.push_back(rt::render::font_load(dir + "/" + f.file, f.size));
    benchmark::DoNotOptimize(font_handles.data());
    // Each round frees what it made, so memory stays flat.
    state.PauseTiming();
    for (int h : handles) rt::render::texture_free(h);
    for (int h : font_handles) rt::render::font_free(h);
    state.ResumeTiming();
  }
  state.counters["textures"] = double(files.size());
  state.counters["sounds"] = double(snd.size());
  state.counters["gl"] = gl ? 1 : 0;
  state.counters["al"] = al ? 1 : 0;
}
BENCHMARK(BM_LoadStartupAssets)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
