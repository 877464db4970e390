#pragma once
// The audio mixer: OpenAL Soft behind sound and instance handles.
//
// Sounds are loaded once and addressed by their index (the order of loading).
// A playing instance has a handle of its own; handles are never reused.
// 32 voices: when all are busy a new sound takes the voice of the lowest
// priority that is not above its own (the oldest of those), or does not play.
// A sound's gain applies at once to its playing and its later instances.
//
// Positional instances fall off linearly from full gain at the reference
// distance to silence at the maximum distance, and stay silent beyond.
// Positions are room coordinates (x right, y down, z up), handed to OpenAL
// unchanged: with the game's listener orientation (looking along -z, up +y)
// a sound on the right of the screen comes from the right.
//
// Without a device everything still runs on a silent clock: instances last
// as long as their sound, one step of 1/30 s per update(), so the game's
// timing does not depend on a sound card. A missing or broken file is
// reported once and plays silence of no length (or loops silence).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt::audio {

using Sound = int;     // -1 none
using Instance = int;  // -1 none
inline constexpr int kVoices = 32;

// Opens the default device; false (and silence) without one.
bool init();
// Opens OpenAL Soft's loopback device at the rate, stereo 16-bit, for tests
// and tools that want the mixed samples.
bool init_loopback(int sample_rate);
// Mixes `frames` stereo frames from the loopback device.
bool render(int16_t* out, int frames);
void shutdown();
bool has_device();

// Loads a sound file (WAV, or OGG which is streamed from its file as it
// plays). `positional` sounds
// are made mono so OpenAL can place them. Loading the same name again
// returns the sound already loaded.
Sound load(const std::string& name, const std::string& path, bool positional);
struct SoundFile {
  std::string name, path;
  bool positional = false;
};
// Loads each as load() would, in the list's order, reading and decoding the
// files on a few threads at once.
void load_all(const std::vector<SoundFile>& files);
Sound find(std::string_view name);
int sound_count();
// Bytes the loaded sounds hold: the decoded samples in OpenAL's buffers.
int64_t memory_bytes();
// Sound buffers are held only while the room on screen or the one before it
// plays them; one put away is read from its file when next played.
// A room is entered: the one left is the one before it now.
void room_entered();
// Puts away the buffers of sounds neither room started and none plays.
void put_away_unheard();
bool sound_ok(Sound s);  // false when the file was missing or broken
double sound_seconds(Sound s);

void set_gain(Sound s, double gain, double fade_ms = 0);
double gain(Sound s);

Instance play(Sound s, int priority, bool loop);
Instance play_at(Sound s, double x, double y, double z, double ref_distance, double max_distance,
                 double falloff_factor, int priority, bool loop);
void set_instance_position(Instance i, double x, double y, double z);

// Playing counts paused instances too: they have not ended.
bool is_playing(Sound s);
bool instance_playing(Instance i);
bool instance_paused(Instance i);
Sound instance_sound(Instance i);
void stop(Sound s);
void pause(Sound s);
void resume(Sound s);
void stop_instance(Instance i);
void pause_instance(Instance i);
void resume_instance(Instance i);
void pause_all();
void resume_all();
void stop_all();
// Whether positional sounds use the clamped linear falloff (false: the
// plain linear one the game asks for; also false without a device).
bool falloff_clamped();

void set_listener_position(double x, double y, double z);
void set_listener_orientation(double at_x, double at_y, double at_z, double up_x, double up_y,
                              double up_z);

// Once per step: ends finished instances, feeds streams, runs fades, and
// moves the silent clock on by one step.
void update();
int voices_in_use();
// Stops everything and forgets every sound (tests).
void unload_all();

}  // namespace rt::audio
