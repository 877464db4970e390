// The world setup entities over the real mixer (loopback device) and the
// real model scripts: the world's track, and the model set built at room
// start and freed at room end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "runtime/audio/audio.hpp"
#include "runtime/world.hpp"
#include "world/world_setup.hpp"

namespace fs = std::filesystem;

namespace {

void write_tone(const fs::path& path) {
  const int rate = 44100, frames = rate;
  std::vector<int16_t> pcm(frames);
  for (int i = 0; i < frames; ++i) pcm[i] = int16_t(9000 * std::sin(2 * M_PI * 330.0 * i / rate));
  auto u32 = [](std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<char*>(&v), 4); };
  auto u16 = [](std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<char*>(&v), 2); };
  std::ofstream f(path, std::ios::binary);
  f.write("RIFF", 4);
  u32(f, 36 + frames * 2);
  f.write("WAVEfmt ", 8);
  u32(f, 16);
  u16(f, 1);
  u16(f, 1);
  u32(f, rate);
  u32(f, rate * 2);
  u16(f, 2);
  u16(f, 16);
  f.write("data", 4);
  u32(f, frames * 2);
  f.write(reinterpret_cast<const char*>(pcm.data()), frames * 2);
}

int playing_music() {
  int found = -1, n = 0;
  for (int i = 0; i < sound_asset_count; ++i)
    if (sound_asset(i).music && audio_is_playing_2(i)) found = i, ++n;
  return n == 1 ? found : n == 0 ? -1 : -2;
}

class WorldSetupRoom : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / "pobbel_world_setup_test";
    fs::create_directories(root / "assets" / "sounds");
    for (const char* n : {"snd_music_1", "snd_music_2", "snd_music_4"})
      write_tone(root / "assets" / "sounds" / (std::string(n) + ".wav"));
    ASSERT_TRUE(rt::audio::init_loopback(44100));
    audio_load_game_sounds(root.string());
    global.music_is_playing = 1;
    global.trailer = 0;
  }
  void TearDown() override {
    for (rt::Entity* e : rt::world().instances())
      if (e->alive()) e->room_end();
    rt::world().clear_all();
    rt::audio::shutdown();
    fs::remove_all(root);
    global = Global{};
  }
  template <class T>
  T* enter() {
    auto* e = rt::instance_create<T>(0, 0);
    e->room_start();
    return e;
  }
  fs::path root;
};

TEST_F(WorldSetupRoom, TrackChangesWithTheWorldOnlyWhenMusicIsOnOutsideTheTrailer) {
  obj_grass* g = enter<obj_grass>();
  EXPECT_EQ(playing_music(), snd_music_1);
  g->room_end();
  enter<obj_grass>();  // a restart leaves the track running
  EXPECT_EQ(playing_music(), snd_music_1);
  enter<obj_desert>();
  EXPECT_EQ(playing_music(), snd_music_2);

  global.trailer = 1;
  enter<obj_city>();
  EXPECT_EQ(playing_music(), snd_music_2) << "the trailer leaves the music alone";
  global.trailer = 0;
  global.music_is_playing = 0;
  scr_stop_music();
  enter<obj_city>();
  EXPECT_EQ(playing_music(), -1);
}

TEST_F(WorldSetupRoom, ModelSetLivesFromRoomStartToRoomEnd) {
  obj_city* c = enter<obj_city>();
  EXPECT_GE(global.mod_sky_scraper, 0);
  EXPECT_GE(global.mod_coin_dark, 0);
  EXPECT_GE(global.mod_switch, 0);
  EXPECT_GE(global.mod_sparkle, 0);
  EXPECT_GE(c->mod_room_floor, 0);
  EXPECT_EQ(c->built, world_model_set(4));
  EXPECT_EQ(global.mod_pyramid, -1) << "not in the city's set";
  c->room_end();
  EXPECT_EQ(global.mod_sky_scraper, -1);
  EXPECT_EQ(global.mod_sparkle, -1);
  EXPECT_EQ(c->mod_room_floor, -1);
  EXPECT_TRUE(c->built.empty());
}

}  // namespace
