#pragma once
// The audio layer's game-wide state, carried by `Global` under the game's
// names (`global.audio_volume`, ...).
struct AudioGlobals {
  // The effects gain as applied (0.9 x the effects step); 1 until the
  // effects volume is first applied.
  double audio_volume = 1;
  double music_is_playing = 0;
  double dont_play_button_sound = 0;
};
