/*
 * Maps the game's sound numbers to mixer sounds and applies the two volume settings. Calls that
 * take an asset go through mixer_sound, which finds the mixer's handle by name and loads the
 * sounds if needed; calls that take an instance pass it straight on. The volume functions set a
 * gain on every sound of their group, and the music one also starts or stops the music.
 * global.music_is_playing and global.audio_volume carry the result to other code.
 */
#include "engine/audio_layer.hpp"

#include <filesystem>

#include "engine/globals.hpp"
#include "runtime/audio/audio.hpp"
#include "runtime/data_dir.hpp"
#include "runtime/frame_stats.hpp"
#include "runtime/random.hpp"

namespace {

// A row's position is its number in the enum, so both must keep the same order. A missing row
// would shift the ones after it and leave a null name at the end.
constexpr SoundAsset kSounds[sound_asset_count] = {
    {"snd_music_1", true, 0.68, false},
    {"snd_music_2", true, 1, false},
    {"snd_music_3", true, 0.8, false},
    {"snd_music_4", true, 0.36, false},
    {"snd_music_5", true, 1, false},
    {"snd_music_6", true, 0.67, false},
    {"snd_music_7", true, 0.5, false},
    {"snd_bark_1", false, 1, false},
    {"snd_bark_2", false, 1, false},
    {"snd_bark_3", false, 1, false},
    {"snd_bark_4", false, 1, false},
    {"snd_eat", false, 1, false},
    {"snd_bush_1", false, 1, false},
    {"snd_bush_2", false, 1, false},
    {"snd_coin", false, 1, false},
    {"snd_explode", false, 1, false},
    {"snd_fan", false, 1, true},
    {"snd_fence_post", false, 1, false},
    {"snd_metal", false, 1, false},
    {"snd_scroll", false, 1, false},
    {"snd_switch", false, 1, false},
    {"snd_vase", false, 1, false},
    {"snd_bomb_fuse", false, 1, true},
    {"snd_whirlpool", false, 1, true},
    {"snd_wind_mill", false, 1, true},
    {"snd_fire", false, 1, true},
    {"snd_car", false, 1, true},
    {"snd_spike_ball", false, 1, true},
    {"snd_couch", false, 0.9, false},
    {"snd_button", false, 1, false},
    {"snd_button_2", false, 1, false},
    {"snd_menu_item_change", false, 1, false},
    {"snd_menu_item_change_2", false, 1, false},
    {"snd_title", false, 1, false},
    {"snd_company", false, 1, false},
    {"snd_music_trailer", true, 0.75, false},
    {"snd_trailer_start", false, 1, false},
    {"snd_trailer_forest", false, 1, false},
    {"snd_trailer_snow", false, 1, false},
    {"snd_trailer_beach", false, 1, false},
    {"snd_trailer_city", false, 1, false},
    {"snd_trailer_farm", false, 1, false},
    {"snd_trailer_desert", false, 1, false},
    {"snd_trailer_hedges", false, 1, false},
};

// The random choice's eight bands of 100, in the game's order.
constexpr int kMusicBands[8] = {snd_music_1,       snd_music_2, snd_music_3, snd_music_4,
                                snd_music_trailer, snd_music_5, snd_music_6, snd_music_7};

// The mixer's sound of an asset, looked up by name so that a reload of the
// mixer never leaves a stale handle here.
// The game's sounds load on the first call that needs them, so every way of
// running the game (the game itself, pobbel-sim, tests) has them without a
// start-up step of its own; without a device they run on the silent clock.
int mixer_sound(int asset) {
  // A number outside the table becomes -1, the same value the mixer calls get for a sound that was
  // not found.
  if (asset < 0 || asset >= sound_asset_count) return -1;
  int s = rt::audio::find(kSounds[asset].name);
  static bool tried = false;
  // One attempt for the whole run: without the flag, a name that stays unknown would load the full
  // set again on each call. If audio_start has already loaded the sound, this is skipped.
  if (s < 0 && !tried) {
    tried = true;
    audio_load_game_sounds(rt::data_dir());
    s = rt::audio::find(kSounds[asset].name);
  }
  return s;
}

}  // namespace

// A bad index gives a shared empty entry, not null, so sound_name returns "" and callers can read
// the fields.
const SoundAsset& sound_asset(int index) {
  static const SoundAsset none{"", false, 1, false};
  return index >= 0 && index < sound_asset_count ? kSounds[index] : none;
}
const char* sound_name(int index) {
  return sound_asset(index).name;
}

void audio_load_game_sounds(const std::string& root) {
  namespace fs = std::filesystem;
  std::vector<rt::audio::SoundFile> files;
  for (int i = 0; i < sound_asset_count; ++i) {
    const SoundAsset& a = kSounds[i];
    fs::path ogg = fs::path(root) / "assets" / "music" / (std::string(a.name) + ".ogg");
    fs::path wav = fs::path(root) / "assets" / "sounds" / (std::string(a.name) + ".wav");
    // Music is streamed from Ogg, effects are WAV; either kind may come in
    // the other's form, and a missing file is reported under the name it
    // should have had.
    const fs::path& want = a.music ? ogg : wav;
    const fs::path& other = a.music ? wav : ogg;
    std::error_code ec;
    // The other form is taken only if the wanted file is absent and the other exists; with
    // neither, the wanted path stays. The error_code versions of exists make a file system error
    // count as absent where the plain ones would throw.
    const fs::path& path = !fs::exists(want, ec) && fs::exists(other, ec) ? other : want;
    files.push_back({a.name, path.string(), a.positional});
  }
  rt::audio::load_all(files);
  rt::start_trace("sounds loaded");
}

// The mixer is started before the sounds are handed to it.
void audio_start(const std::string& root) {
  rt::audio::init();
  audio_load_game_sounds(root);
}

void audio_stop() {
  rt::audio::shutdown();
}

// Step 0.5 gives g = 0.45, and snd_music_1 with factor 0.68 gets 0.306. Gains are set on all
// tracks before any start below, so the track drawn at random already has its level.
void scr_music_volume(double step) {
  double g = 0.9 * step;
  for (int i = 0; i < sound_asset_count; ++i)
    if (kSounds[i].music) audio_sound_gain_2(i, g * kSounds[i].factor, 0);
  if (global.music_is_playing == 0 && g > 0) {
    scr_play_music();
  } else if (global.music_is_playing == 1 && g <= 0) {
    // Cleared here because scr_stop_music leaves the flag alone, and scr_play_music returns at
    // once while it is set.
    global.music_is_playing = 0;
    scr_stop_music();
  }
}

// Step 0.75 gives g = 0.675; snd_couch, with factor 0.9, gets 0.6075. audio_volume keeps g without
// the factor, so a test for > 0 tells whether effects are on.
void scr_sound_volume(double step) {
  double g = 0.9 * step;
  for (int i = 0; i < sound_asset_count; ++i)
    if (!kSounds[i].music) audio_sound_gain_2(i, g * kSounds[i].factor, 0);
  global.audio_volume = g;
}

void scr_play_music() {
  if (global.music_is_playing != 0) return;
  double r = rt::random(800);
  // Each band is equally likely: a draw of 430 gives band 4, snd_music_trailer. The check below
  // keeps a draw of 800 inside the table.
  int band = static_cast<int>(r / 100);
  if (band > 7) band = 7;
  audio_play_sound_2(kMusicBands[band], 1, true);
  global.music_is_playing = 1;
}

void scr_stop_music() {
  for (int i = 0; i < sound_asset_count; ++i)
    if (kSounds[i].music) audio_stop_sound_2(i);
}

// dont_play_button_sound silences one click: it is cleared on every call, whether or not a sound
// was played.
void scr_play_button_sound() {
  if (global.dont_play_button_sound == 0)
    audio_play_sound_2(rt::irandom_below(2) == 0 ? snd_button : snd_button_2, 1, false);
  global.dont_play_button_sound = 0;
}

void scr_play_menu_select_sound() {
  if (global.audio_volume > 0)
    audio_play_sound_2(rt::irandom_below(2) == 0 ? snd_menu_item_change : snd_menu_item_change_2, 1,
                       false);
}

// The first use of this or another asset call may load all the sounds, so it can take much longer
// than later ones.
int audio_play_sound_2(int asset, int priority, bool loop) {
  return rt::audio::play(mixer_sound(asset), priority, loop);
}
bool audio_is_playing_2(int asset) {
  return rt::audio::is_playing(mixer_sound(asset));
}
void audio_sound_gain_2(int asset, double gain, double fade_ms) {
  rt::audio::set_gain(mixer_sound(asset), gain, fade_ms);
}
void audio_stop_sound_2(int asset) {
  rt::audio::stop(mixer_sound(asset));
}
void audio_pause_sound_2(int asset) {
  rt::audio::pause(mixer_sound(asset));
}
// Takes an instance, not an asset number; the two are both int, so the compiler will not catch a
// mix-up.
void audio_stop_sound_id_2(int instance) {
  rt::audio::stop_instance(instance);
}
void audio_pause_sound_id_2(int instance) {
  rt::audio::pause_instance(instance);
}
void audio_resume_sound_id_2(int instance) {
  rt::audio::resume_instance(instance);
}
void audio_pause_all_2() {
  rt::audio::pause_all();
}
void audio_resume_all_2() {
  rt::audio::resume_all();
}
// Leaves global.music_is_playing as it was, like the pause and resume calls above.
void audio_stop_all_2() {
  rt::audio::stop_all();
}

int audio_play_sound_at(int asset, double x, double y, double z, double ref, double max,
                        double factor, bool loop, int priority) {
  // The mixer takes priority before loop, the reverse of this function's order. int and bool
  // convert to each other silently, so a swap would still compile.
  return rt::audio::play_at(mixer_sound(asset), x, y, z, ref, max, factor, priority, loop);
}
void audio_sound_position(int instance, double x, double y, double z) {
  rt::audio::set_instance_position(instance, x, y, z);
}
void audio_listener_position(double x, double y, double z) {
  rt::audio::set_listener_position(x, y, z);
}
void audio_listener_orientation(double ax, double ay, double az, double ux, double uy, double uz) {
  rt::audio::set_listener_orientation(ax, ay, az, ux, uy, uz);
}
