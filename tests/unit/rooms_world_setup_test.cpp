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
#include "support/sound_files.hpp"
#include "support/temp_dir.hpp"
#include "world/world_setup.hpp"

namespace fs = std::filesystem;

namespace {

class WorldSetupRoom : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testsupport::make_temp_dir("pobbel-world-setup");
    ASSERT_FALSE(root.empty());
    fs::create_directories(root / "assets" / "sounds");
    // The tones must be on disk before audio_load_game_sounds reads the folder. They cover the
    // three worlds entered here: grass, desert and city.
    for (const char* n : {"snd_music_1", "snd_music_2", "snd_music_4"})
      write_test_tone(root / "assets" / "sounds" / (std::string(n) + ".wav"), 1.0, 330, 9000);
    ASSERT_TRUE(rt::audio::init_loopback(44100));
    audio_load_game_sounds(root.string());
    global.music_is_playing = 1;
    global.trailer = 0;
  }
  // room_end comes first, while the mixer runs and global still holds the model ids it resets.
  // Global is replaced last, so no flag or id reaches the next test.
  void TearDown() override {
    for (rt::Entity* e : rt::world().instances())
      if (e->alive()) e->room_end();
    rt::world().clear_all();
    rt::audio::shutdown();
    fs::remove_all(root);
    global = Global{};
  }
  // Runs create and then room_start by hand; entities from earlier calls stay in the world until
  // TearDown.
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
  // The desert's track is still playing at this point, so it has to be stopped first; -1 then
  // shows that entering the city started nothing.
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
  // The entity keeps the list of what it built, and room_end empties it. A global id of -1 means
  // the model is not built, as for the pyramid, which is outside this set.
  EXPECT_EQ(c->built, world_model_set(4));
  EXPECT_EQ(global.mod_pyramid, -1) << "not in the city's set";
  c->room_end();
  EXPECT_EQ(global.mod_sky_scraper, -1);
  EXPECT_EQ(global.mod_sparkle, -1);
  EXPECT_EQ(c->mod_room_floor, -1);
  EXPECT_TRUE(c->built.empty());
}

}  // namespace
