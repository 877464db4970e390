#pragma once
// Sound files and questions for the tests of the audio layer and of what
// plays music.
#include <filesystem>

// A mono 16-bit WAV of a steady tone.
void write_test_tone(const std::filesystem::path& path, double seconds = 1.0, double hz = 441,
                     double amplitude = 12000);
// The one music track playing, -1 when none plays, -2 when several do.
int playing_music();
