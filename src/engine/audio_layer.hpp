#pragma once
// The game's sound table, its two volume settings, the random music choice,
// the button clicks, and the thin `audio_*_2` wrappers over the mixer.
#include <string>

// Sound assets by index.
enum : int {
  snd_music_1 = 0,
  snd_music_2,
  snd_music_3,
  snd_music_4,
  snd_music_5,
  snd_music_6,
  snd_music_7,
  snd_bark_1,
  snd_bark_2,
  snd_bark_3,
  snd_bark_4,
  snd_eat,
  snd_bush_1,
  snd_bush_2,
  snd_coin,
  snd_explode,
  snd_fan,
  snd_fence_post,
  snd_metal,
  snd_scroll,
  snd_switch,
  snd_vase,
  snd_bomb_fuse,
  snd_whirlpool,
  snd_wind_mill,
  snd_fire,
  snd_car,
  snd_spike_ball,
  snd_couch,
  snd_button,
  snd_button_2,
  snd_menu_item_change,
  snd_menu_item_change_2,
  snd_title,
  snd_company,
  snd_music_trailer,
  snd_trailer_start,
  snd_trailer_forest,
  snd_trailer_snow,
  snd_trailer_beach,
  snd_trailer_city,
  snd_trailer_farm,
  snd_trailer_desert,
  snd_trailer_hedges,
  sound_asset_count
};

inline constexpr double volume_mute = 0;
inline constexpr double volume_low = 0.5;
inline constexpr double volume_medium = 0.75;
inline constexpr double volume_high = 1;

struct SoundAsset {
  const char* name;
  bool music;       // in the music group, else effects
  double factor;    // multiplies the group's applied gain
  bool positional;  // played by emitters in the world; loaded mono
};
const SoundAsset& sound_asset(int index);
const char* sound_name(int index);

// Loads the 44 sounds from ROOT/assets (music/NAME.ogg when there is one,
// else sounds/NAME.wav). Missing files play silence.
void audio_load_game_sounds(const std::string& root);
// Opens the sound device (silent without one) and loads the game's sounds.
void audio_start(const std::string& root);
void audio_stop();

void scr_music_volume(double step);
void scr_sound_volume(double step);
void scr_play_music();
void scr_stop_music();
void scr_play_button_sound();
void scr_play_menu_select_sound();

int audio_play_sound_2(int asset, int priority, bool loop);
bool audio_is_playing_2(int asset);
void audio_sound_gain_2(int asset, double gain, double fade_ms);
void audio_stop_sound_2(int asset);
void audio_pause_sound_2(int asset);
void audio_stop_sound_id_2(int instance);
void audio_pause_sound_id_2(int instance);
void audio_resume_sound_id_2(int instance);
void audio_pause_all_2();
void audio_resume_all_2();
void audio_stop_all_2();

// Emitters in the world: full gain at ref, silent from max on (linear).
int audio_play_sound_at(int asset, double x, double y, double z, double ref, double max,
                        double factor, bool loop, int priority);
void audio_sound_position(int instance, double x, double y, double z);
void audio_listener_position(double x, double y, double z);
void audio_listener_orientation(double at_x, double at_y, double at_z, double up_x, double up_y,
                                double up_z);
