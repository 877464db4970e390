// stb_vorbis, compiled here once from Debian's header.
#include <stb_vorbis.h>

#include "runtime/audio/decode.hpp"

namespace rt::audio {

bool decode_ogg(const uint8_t* data, size_t size, Pcm& out, std::string& error) {
  VorbisStream s;
  if (!s.open(data, size, error)) return false;
  out.channels = s.channels();
  out.rate = s.rate();
  out.samples.clear();
  int16_t buf[4096 * 2];
  for (;;) {
    int n = s.read(buf, 4096);
    if (n <= 0) break;
    out.samples.insert(out.samples.end(), buf, buf + n * out.channels);
  }
  return true;
}

VorbisStream::~VorbisStream() {
  if (v_) stb_vorbis_close(static_cast<stb_vorbis*>(v_));
}

bool VorbisStream::open(const uint8_t* data, size_t size, std::string& error) {
  int err = 0;
  if (size > 0x7fffffff) {
    error = "file too large";
    return false;
  }
  stb_vorbis* v = stb_vorbis_open_memory(data, static_cast<int>(size), &err, nullptr);
  if (!v) {
    error = "not an Ogg Vorbis stream (error " + std::to_string(err) + ")";
    return false;
  }
  stb_vorbis_info info = stb_vorbis_get_info(v);
  if (info.channels < 1 || info.channels > 2) {
    stb_vorbis_close(v);
    error = "only mono and stereo streams play";
    return false;
  }
  v_ = v;
  channels_ = info.channels;
  rate_ = static_cast<int>(info.sample_rate);
  seconds_ = stb_vorbis_stream_length_in_seconds(v);
  return true;
}

int VorbisStream::read(int16_t* out, int frames) {
  if (!v_) return 0;
  return stb_vorbis_get_samples_short_interleaved(static_cast<stb_vorbis*>(v_), channels_, out,
                                                  frames * channels_);
}

void VorbisStream::rewind() {
  if (v_) stb_vorbis_seek_start(static_cast<stb_vorbis*>(v_));
}

}  // namespace rt::audio
