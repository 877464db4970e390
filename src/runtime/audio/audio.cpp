/*
 * Plays sounds through a fixed set of voices, each with an OpenAL source of its own while a
 * context is open. The static Mixer holds the voices and loaded assets; play() and play_at() go
 * through start(), which claims a voice, sets up its source and returns an instance handle. From
 * then on update() has to run once per step: it moves fades on, refills stream queues and releases
 * ended voices. load_all() decodes on worker threads, but leaves the Mixer and OpenAL to the
 * calling thread. Without a context the same bookkeeping runs and a step count ends the instances.
 */
#include "runtime/audio/audio.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "runtime/audio/decode.hpp"

namespace rt::audio {
namespace {

constexpr double kStepSeconds = 1.0 / 30.0;
constexpr int kStreamBuffers = 4;
// Frames per stream buffer. A full queue of four holds 16384 frames, about 0.37 s at 44100 Hz,
// which is the longest gap between updates a stream can bridge.
constexpr int kStreamFrames = 4096;

struct Asset {
  std::string name;
  std::string path;
  bool positional = false;
  bool ok = false;
  bool streamed = false;
  ALuint buffer = 0;  // a streamed sound has none: it is read from its file as it plays
  uint32_t played = 0;  // the room visit it last started in (0 never)
  double seconds = 0;
  double gain = 1;
  double fade_from = 1, fade_to = 1;
  int fade_steps = 0, fade_done = 0;
};

// One playing slot. The source stays with the slot from open_context() to shutdown(); the other
// fields belong to the current instance and are reset by release() or set by start().
struct Voice {
  bool busy = false;
  Sound sound = -1;
  Instance id = -1;
  int priority = 0;
  bool loop = false;
  bool paused = false;
  bool positional = false;
  uint64_t order = 0;
  long clock = 0;  // steps played on the silent clock
  ALuint source = 0;
  std::unique_ptr<VorbisStream> stream;
  bool stream_done = false;
  ALuint buffers[kStreamBuffers] = {};
};

// State of the whole mixer. shutdown() and unload_all() leave next_id and next_order as they are,
// so an old instance handle does not come to mean a new instance.
struct Mixer {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  LPALCRENDERSAMPLESSOFT render = nullptr;
  std::vector<Asset> assets;
  Voice voices[kVoices];
  Instance next_id = 1;
  uint64_t next_order = 1;
};

Mixer& M() {
  static Mixer m;
  return m;
}

bool live() {
  return M().context != nullptr;
}

// Room coordinates go to OpenAL as they are. The game's listener looks down
// (-z) with +y as its up, which in OpenAL's right-handed sums puts +x, the
// right of the screen, on the right ear.
void to_al(double x, double y, double z, ALfloat* out) {
  out[0] = static_cast<ALfloat>(x);
  out[1] = static_cast<ALfloat>(y);
  out[2] = static_cast<ALfloat>(z);
}

// Null for a handle out of range. The pointer goes stale when add_sound() grows the vector, so
// don't keep it across a load.
Asset* asset(Sound s) {
  if (s < 0 || s >= static_cast<int>(M().assets.size())) return nullptr;
  return &M().assets[s];
}

// Searches busy voices only, so the handle of an ended or stopped instance gives null and calls
// made with it do nothing.
Voice* voice(Instance i) {
  if (i <= 0) return nullptr;
  for (Voice& v : M().voices)
    if (v.busy && v.id == i) return &v;
  return nullptr;
}

// In one read: the music is megabytes, and byte by byte that shows in the
// start-up.
bool read_file(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return false;
  const std::streamoff size = f.tellg();
  if (size < 0) return false;
  out.resize(static_cast<size_t>(size));
  f.seekg(0);
  return static_cast<bool>(f.read(reinterpret_cast<char*>(out.data()), size)) || size == 0;
}

bool ends_with(const std::string& s, const char* tail) {
  size_t n = std::char_traits<char>::length(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

void upload(ALuint buffer, const int16_t* samples, int frames, int channels, int rate) {
  alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples,
               frames * channels * static_cast<int>(sizeof(int16_t)), rate);
}

// Reads and decodes a WAV sound; with a device, into an OpenAL buffer.
bool load_wav(Asset& a, const std::vector<uint8_t>& bytes, std::string& error) {
  Pcm pcm;
  if (!decode_wav(bytes.data(), bytes.size(), pcm, error)) return false;
  if (a.positional) to_mono(pcm);
  a.seconds = pcm.rate ? static_cast<double>(pcm.frames()) / pcm.rate : 0;
  // With no samples the buffer stays 0 and seconds is 0, which is how start() tells an empty sound
  // from one put away.
  if (live() && !pcm.samples.empty()) {
    alGenBuffers(1, &a.buffer);
    upload(a.buffer, pcm.samples.data(), static_cast<int>(pcm.frames()), pcm.channels, pcm.rate);
  }
  return true;
}

// Rebuilds an asset's buffer from its file. A failure clears ok for good; later plays then run on
// the step clock with the length known from before.
void make_buffer(Asset& a) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!read_file(a.path, bytes) || !load_wav(a, bytes, error)) a.ok = false;
}

// Fills one stream buffer; false at the end of a stream that does not loop.
bool fill(Voice& v, ALuint buffer) {
  VorbisStream& s = *v.stream;
  static int16_t pcm[kStreamFrames * 2];
  int got = 0;
  bool rewound = false;  // guards against a stream with nothing in it
  // Short reads are joined until the buffer is full. A looping stream is rewound at its end and
  // goes on in the same buffer, so the loop has no gap.
  while (got < kStreamFrames) {
    int n = s.read(pcm + got * s.channels(), kStreamFrames - got);
    if (n > 0) {
      got += n;
      rewound = false;
      continue;
    }
    if (!v.loop || rewound) break;
    s.rewind();
    rewound = true;
  }
  if (got == 0) return false;
  int channels = s.channels();
  if (v.positional && channels == 2) {
    // Averaged in place: frame f is written at f and read from 2f and 2f + 1, so no sample is
    // overwritten before it has been read.
    for (int f = 0; f < got; ++f) pcm[f] = static_cast<int16_t>((pcm[2 * f] + pcm[2 * f + 1]) / 2);
    channels = 1;
  }
  upload(buffer, pcm, got, channels, s.rate());
  return true;
}

void release(Voice& v) {
  if (v.source) {
    // The order matters: a playing source refuses a buffer change, and OpenAL will not delete
    // buffers still attached to a source. Detaching also lets put_away_unheard() and unload_all()
    // delete the asset's own buffer.
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    if (v.stream) alDeleteBuffers(kStreamBuffers, v.buffers);
  }
  v.stream.reset();
  v.busy = false;
  v.paused = false;
  v.id = -1;
  v.sound = -1;
  v.stream_done = false;
  for (ALuint& b : v.buffers) b = 0;
}

void apply_gain(Voice& v) {
  if (v.source && live()) alSourcef(v.source, AL_GAIN, static_cast<ALfloat>(asset(v.sound)->gain));
}

// Gives a free voice if there is one, else picks a busy one and releases it here, ending its
// instance. When the busy voices have priorities 3 and 5, a request of 4 takes the oldest 3 and a
// request of 2 gets null.
Voice* take_voice(int priority) {
  Mixer& m = M();
  for (Voice& v : m.voices)
    if (!v.busy) return &v;
  Voice* best = nullptr;
  for (Voice& v : m.voices)
    if (v.priority <= priority && (!best || v.priority < best->priority ||
                                   (v.priority == best->priority && v.order < best->order)))
      best = &v;
  if (best) release(*best);
  return best;
}

// Room visits count from 1; sounds started in visit g_visit are in use.
uint32_t g_visit = 1;

// Common path of play() and play_at(). The voice gets its handle before any OpenAL work, so
// without a device or with a broken file the caller still has an instance for update() to time.
// Returns -1 for a bad sound or when no voice can be taken; pos is read only when positional.
Instance start(Sound s, int priority, bool loop, bool positional, const double* pos, double ref,
               double max, double factor) {
  Asset* a = asset(s);
  if (!a) return -1;
  // Marked before a voice is sought, so even a start that finds no voice keeps the sound's buffer
  // from being put away.
  a->played = g_visit;
  Voice* v = take_voice(priority);
  if (!v) return -1;
  Mixer& m = M();
  v->busy = true;
  v->sound = s;
  v->id = m.next_id++;
  v->priority = priority;
  v->loop = loop;
  v->paused = false;
  v->positional = positional;
  v->order = m.next_order++;
  v->clock = 0;
  if (!live() || !a->ok) return v->id;
  if (!a->streamed && !a->buffer && a->seconds > 0) {
    // Put away since it last played: read from its file again.
    make_buffer(*a);
    if (!a->ok) return v->id;
  }
  ALuint src = v->source;
  // The source may still carry its last instance's state: it is rewound and emptied before it is
  // given a buffer or a queue.
  alSourceRewind(src);
  alSourcei(src, AL_BUFFER, 0);
  if (positional) {
    ALfloat p[3];
    to_al(pos[0], pos[1], pos[2], p);
    alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(src, AL_POSITION, p);
    alSourcef(src, AL_REFERENCE_DISTANCE, static_cast<ALfloat>(std::max(0.0, ref)));
    // The linear model divides by maximum minus reference, so the maximum is held above the
    // reference: 100 and 100 become 100 and 100.001.
    alSourcef(src, AL_MAX_DISTANCE, static_cast<ALfloat>(std::max(ref + 0.001, max)));
    alSourcef(src, AL_ROLLOFF_FACTOR, static_cast<ALfloat>(std::max(0.0, factor)));
  } else {
    const ALfloat zero[3] = {0, 0, 0};
    // Placed at the listener with no rolloff, so listener moves and an earlier positional use of
    // the source do not change the level.
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcefv(src, AL_POSITION, zero);
    alSourcef(src, AL_ROLLOFF_FACTOR, 0);
  }
  apply_gain(*v);
  if (a->streamed) {
    v->stream = std::make_unique<VorbisStream>();
    std::string error;
    // A file gone since it was loaded plays silence of no length.
    v->stream->open_file(a->path, error);
    alGenBuffers(kStreamBuffers, v->buffers);
    int queued = 0;
    for (ALuint b : v->buffers) {
      // Buffers fill in order, so the first ones up to queued are those to queue; the rest stay in
      // v->buffers for release() to delete.
      if (!fill(*v, b)) break;
      ++queued;
    }
    // fill() does the looping. With AL_LOOPING set, the source would repeat its queue and the
    // buffers would not count as processed.
    alSourcei(src, AL_LOOPING, AL_FALSE);
    if (queued) alSourceQueueBuffers(src, queued, v->buffers);
    v->stream_done = queued < kStreamBuffers;
  } else {
    alSourcei(src, AL_BUFFER, static_cast<ALint>(a->buffer));
    alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  alSourcePlay(src);
  return v->id;
}

// Takes back played buffers, refills them and queues them again at the end. One that cannot be
// refilled stays out of the queue, but remains in v.buffers for release().
void feed_stream(Voice& v) {
  ALint processed = 0;
  alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint b = 0;
    alSourceUnqueueBuffers(v.source, 1, &b);
    if (!v.stream_done && fill(v, b))
      alSourceQueueBuffers(v.source, 1, &b);
    else
      v.stream_done = true;
  }
  ALint state = 0, queued = 0;
  alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
  // A source that played its whole queue before this call has stopped, and queueing more buffers
  // does not restart it.
  if (state == AL_STOPPED && queued > 0 && !v.paused) alSourcePlay(v.source);  // ran dry
}

// Tells update() whether a voice can be released, and on the way feeds a streamed one, so streams
// depend on this call in each step. Paused voices are neither fed nor ended.
bool finished(Voice& v) {
  Asset* a = asset(v.sound);
  if (v.paused) return false;
  // A looping instance does not end by itself here. The 1e-9 absorbs rounding: a 0.1 s sound ends
  // on the third update, at 3 / 30 s.
  if (!live() || !a->ok) return !v.loop && v.clock * kStepSeconds >= a->seconds - 1e-9;
  if (a->streamed) {
    feed_stream(v);
    ALint queued = 0, state = 0;
    alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    // The end of the stream is not enough: the buffers still queued must have played too.
    return v.stream_done && (queued == 0 || state == AL_STOPPED);
  }
  ALint state = 0;
  alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  return state == AL_STOPPED;
}

// Takes ownership of dev: on failure it is closed here and the mixer stays silent. m.context is
// set before the buffers are made, because load_wav() uploads only when live().
void open_context(ALCdevice* dev, const ALCint* attrs) {
  Mixer& m = M();
  m.device = dev;
  m.context = alcCreateContext(dev, attrs);
  if (!m.context || !alcMakeContextCurrent(m.context)) {
    std::fprintf(stderr, "audio: no context, running silent\n");
    if (m.context) alcDestroyContext(m.context);
    alcCloseDevice(dev);
    m.context = nullptr;
    m.device = nullptr;
    return;
  }
  alDistanceModel(AL_LINEAR_DISTANCE);
  alDopplerFactor(0);
  for (Voice& v : m.voices) alGenSources(1, &v.source);
  // Sounds loaded before the device came get their buffers now.
  for (Asset& a : m.assets)
    if (a.ok && !a.streamed && !a.buffer) make_buffer(a);
}

}  // namespace

bool init() {
  if (live()) return true;
  ALCdevice* dev = alcOpenDevice(nullptr);
  if (!dev) {
    std::fprintf(stderr, "audio: no sound device, running silent\n");
    return false;
  }
  // No effects, so no effect sends: each of OpenAL's voices is smaller.
  const ALCint attrs[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
  open_context(dev, attrs);
  return live();
}

// Replaces a context that is already open, where init() would keep it. That goes through
// shutdown(), which forgets the loaded sounds, so they must be loaded again.
bool init_loopback(int sample_rate) {
  if (live()) shutdown();
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !render) return false;
  ALCdevice* dev = open(nullptr);
  if (!dev) return false;
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_SHORT_SOFT,
                          ALC_FREQUENCY,
                          sample_rate,
                          ALC_HRTF_SOFT,
                          ALC_FALSE,
                          ALC_MAX_AUXILIARY_SENDS,
                          0,
                          0};
  open_context(dev, attrs);
  M().loopback = live();
  M().render = render;
  return live();
}

// Works on the loopback device only. out needs room for frames * 2 samples, since that device is
// opened as stereo.
bool render(int16_t* out, int frames) {
  Mixer& m = M();
  if (!m.loopback || !m.render || frames <= 0) return false;
  m.render(m.device, out, frames);
  return true;
}

// Sounds go first, because unload_all() deletes buffers only while the context is there. Sources
// follow, then the context, which must not be current when destroyed, and the device last.
void shutdown() {
  Mixer& m = M();
  unload_all();
  if (m.context) {
    for (Voice& v : m.voices)
      if (v.source) alDeleteSources(1, &v.source), v.source = 0;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m.context);
    alcCloseDevice(m.device);
  }
  m.context = nullptr;
  m.device = nullptr;
  m.loopback = false;
  m.render = nullptr;
}

bool has_device() {
  return live();
}

namespace {

// A sound read and decoded, not yet given to OpenAL.
struct Read {
  Asset a;
  Pcm pcm;
  std::string error;
};

// Touches no shared state, so several files can be read at once.
Read read_sound(const SoundFile& f) {
  Read r;
  Asset& a = r.a;
  a.name = f.name;
  a.path = f.path;
  a.positional = f.positional;
  std::vector<uint8_t> bytes;
  // The ending picks the decoder and is matched in lower case only. An OGG is opened here to check
  // it and learn its length; start() opens it anew for each instance.
  if (ends_with(f.path, ".ogg")) {
    VorbisStream probe;
    if (!std::ifstream(f.path, std::ios::binary)) {
      r.error = "missing";
    } else if (probe.open_file(f.path, r.error)) {
      a.ok = true;
      a.streamed = true;
      a.seconds = probe.seconds();
    }
  } else if (!read_file(f.path, bytes)) {
    r.error = "missing";
  } else if (decode_wav(bytes.data(), bytes.size(), r.pcm, r.error)) {
    if (a.positional) to_mono(r.pcm);
    a.ok = true;
    a.seconds = r.pcm.rate ? static_cast<double>(r.pcm.frames()) / r.pcm.rate : 0;
  }
  return r;
}

// The part of loading that touches the mixer and OpenAL, kept to the calling thread. A failed
// sound is added too, so it has a handle and loading its name again does not retry the file.
Sound add_sound(Read&& r) {
  Mixer& m = M();
  Asset& a = r.a;
  // Loaded for the room being set up or on screen: kept as if played.
  a.played = g_visit;
  if (a.ok && !a.streamed && live() && !r.pcm.samples.empty()) {
    alGenBuffers(1, &a.buffer);
    upload(a.buffer, r.pcm.samples.data(), static_cast<int>(r.pcm.frames()), r.pcm.channels,
           r.pcm.rate);
  }
  if (!a.ok)
    std::fprintf(stderr, "audio: %s (%s): %s; it plays silence\n", a.name.c_str(),
                 a.path.c_str(), r.error.c_str());
  m.assets.push_back(std::move(a));
  return static_cast<Sound>(m.assets.size() - 1);
}

}  // namespace

Sound load(const std::string& name, const std::string& path, bool positional) {
  if (Sound s = find(name); s >= 0) return s;
  return add_sound(read_sound({name, path, positional}));
}

void load_all(const std::vector<SoundFile>& files) {
  std::vector<const SoundFile*> todo;
  for (const SoundFile& f : files) {
    bool seen = find(f.name) >= 0;
    for (const SoundFile* t : todo) seen = seen || t->name == f.name;
    if (!seen) todo.push_back(&f);
  }
  // A few workers read and decode; the sounds are then added in the list's
  // order, so their handles are what loading them one by one would give.
  std::vector<Read> done(todo.size());
  // The calling thread is one of the workers. With 8 hardware threads and 10 files this is min(7,
  // 4, 10) = 4, so 3 threads are started; an unknown count of 0 gives 1 and starts none.
  const std::size_t workers =
      std::min<std::size_t>({std::max(2u, std::thread::hardware_concurrency()) - 1, 4, todo.size()});
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // The atomic counter hands each index to one worker, so writing to done needs no lock.
    for (std::size_t i; (i = next++) < todo.size();) done[i] = read_sound(*todo[i]);
  };
  std::vector<std::thread> threads;
  for (std::size_t k = 1; k < workers; ++k) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  for (Read& r : done) add_sound(std::move(r));
}

Sound find(std::string_view name) {
  const auto& as = M().assets;
  for (size_t i = 0; i < as.size(); ++i)
    if (as[i].name == name) return static_cast<Sound>(i);
  return -1;
}

int sound_count() {
  return static_cast<int>(M().assets.size());
}
int64_t memory_bytes() {
  int64_t n = 0;
  for (const Asset& a : M().assets) {
    ALint size = 0;
    if (live() && a.buffer) alGetBufferi(a.buffer, AL_SIZE, &size);
    n += size;
  }
  return n;
}
bool sound_ok(Sound s) {
  return asset(s) && asset(s)->ok;
}
double sound_seconds(Sound s) {
  return asset(s) ? asset(s)->seconds : 0;
}

// A gain that is negative or not finite becomes 0. A fade starts from the present gain, so
// replacing one midway makes no jump; setting without a fade drops the running one.
void set_gain(Sound s, double g, double fade_ms) {
  Asset* a = asset(s);
  if (!a) return;
  if (!std::isfinite(g)) g = 0;
  g = std::max(0.0, g);
  // Rounded up to whole steps: 50 ms is 1.5 steps, so 2, and a fade from 1 to 0 passes 0.5 on its
  // way.
  int steps = fade_ms > 0 && std::isfinite(fade_ms)
                  ? static_cast<int>(std::ceil(fade_ms / 1000.0 / kStepSeconds))
                  : 0;
  if (steps > 0) {
    a->fade_from = a->gain;
    a->fade_to = g;
    a->fade_steps = steps;
    a->fade_done = 0;
    return;
  }
  a->fade_steps = 0;
  a->gain = g;
  for (Voice& v : M().voices)
    if (v.busy && v.sound == s) apply_gain(v);
}

double gain(Sound s) {
  return asset(s) ? asset(s)->gain : 0;
}

Instance play(Sound s, int priority, bool loop) {
  return start(s, priority, loop, false, nullptr, 0, 0, 0);
}

Instance play_at(Sound s, double x, double y, double z, double ref, double max, double factor,
                 int priority, bool loop) {
  const double pos[3] = {x, y, z};
  return start(s, priority, loop, true, pos, ref, max, factor);
}

void set_instance_position(Instance i, double x, double y, double z) {
  Voice* v = voice(i);
  if (!v || !v->positional || !v->source || !live()) return;
  ALfloat p[3];
  to_al(x, y, z, p);
  alSourcefv(v->source, AL_POSITION, p);
}

// An instance that has run out still counts until the next update() releases its voice.
bool is_playing(Sound s) {
  for (const Voice& v : M().voices)
    if (v.busy && v.sound == s) return true;
  return false;
}
bool instance_playing(Instance i) {
  return voice(i) != nullptr;
}
bool instance_paused(Instance i) {
  return voice(i) && voice(i)->paused;
}
Sound instance_sound(Instance i) {
  return voice(i) ? voice(i)->sound : -1;
}

namespace {
void pause_voice(Voice& v) {
  if (v.paused) return;
  v.paused = true;
  if (v.source && live()) alSourcePause(v.source);
}
// Voices that are not paused are skipped, because alSourcePlay() on a running source would start
// it from the beginning.
void resume_voice(Voice& v) {
  if (!v.paused) return;
  v.paused = false;
  if (v.source && live() && asset(v.sound)->ok) alSourcePlay(v.source);
}
}  // namespace

void stop(Sound s) {
  for (Voice& v : M().voices)
    if (v.busy && v.sound == s) release(v);
}
void pause(Sound s) {
  for (Voice& v : M().voices)
    if (v.busy && v.sound == s) pause_voice(v);
}
void resume(Sound s) {
  for (Voice& v : M().voices)
    if (v.busy && v.sound == s) resume_voice(v);
}
void stop_instance(Instance i) {
  if (Voice* v = voice(i)) release(*v);
}
void pause_instance(Instance i) {
  if (Voice* v = voice(i)) pause_voice(*v);
}
void resume_instance(Instance i) {
  if (Voice* v = voice(i)) resume_voice(*v);
}
void pause_all() {
  for (Voice& v : M().voices)
    if (v.busy) pause_voice(v);
}
// Also resumes voices paused one by one before pause_all(); nothing records who paused them.
void resume_all() {
  for (Voice& v : M().voices)
    if (v.busy) resume_voice(v);
}
bool falloff_clamped() {
  return live() && alGetInteger(AL_DISTANCE_MODEL) == AL_LINEAR_DISTANCE_CLAMPED;
}

void stop_all() {
  for (Voice& v : M().voices)
    if (v.busy) release(v);
}

void set_listener_position(double x, double y, double z) {
  if (!live()) return;
  ALfloat p[3];
  to_al(x, y, z, p);
  alListenerfv(AL_POSITION, p);
}

void set_listener_orientation(double ax, double ay, double az, double ux, double uy, double uz) {
  if (!live()) return;
  ALfloat o[6];
  to_al(ax, ay, az, o);
  to_al(ux, uy, uz, o + 3);
  alListenerfv(AL_ORIENTATION, o);
}

void update() {
  Mixer& m = M();
  // Fades also run for sounds with no voice, so a later instance starts at the gain reached by
  // then.
  for (Asset& a : m.assets) {
    if (a.fade_steps <= 0) continue;
    ++a.fade_done;
    double t = std::min(1.0, static_cast<double>(a.fade_done) / a.fade_steps);
    a.gain = a.fade_from + (a.fade_to - a.fade_from) * t;
    if (t >= 1) a.fade_steps = 0;
    for (Voice& v : m.voices)
      if (v.busy && &m.assets[v.sound] == &a) apply_gain(v);
  }
  for (Voice& v : m.voices) {
    if (!v.busy) continue;
    if (!v.paused) ++v.clock;
    if (finished(v)) release(v);
  }
}

int voices_in_use() {
  int n = 0;
  for (const Voice& v : M().voices) n += v.busy;
  return n;
}

void room_entered() {
  ++g_visit;
}

void put_away_unheard() {
  Mixer& m = M();
  if (!live()) return;
  for (size_t i = 0; i < m.assets.size(); ++i) {
    Asset& a = m.assets[i];
    // Started in neither this visit nor the one before, and not sounding.
    if (!a.buffer || a.streamed || a.played + 1 >= g_visit) continue;
    bool sounding = false;
    for (const Voice& v : m.voices) sounding = sounding || (v.busy && v.sound == static_cast<Sound>(i));
    // OpenAL refuses to delete a buffer attached to a source, and a loop may sound on through many
    // visits.
    if (sounding) continue;
    alDeleteBuffers(1, &a.buffer);
    a.buffer = 0;
  }
}

// Voices are released first to detach the buffers from their sources. Sound handles count from 0
// again afterwards, so earlier ones must be dropped.
void unload_all() {
  Mixer& m = M();
  for (Voice& v : m.voices)
    if (v.busy) release(v);
  if (live())
    for (Asset& a : m.assets)
      if (a.buffer) alDeleteBuffers(1, &a.buffer);
  m.assets.clear();
}

}  // namespace rt::audio
