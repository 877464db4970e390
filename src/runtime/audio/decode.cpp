/*
 * Turns the bytes of a WAV file into interleaved 16-bit samples, and can average samples down to
 * one channel. decode_wav() walks the chunks, noting format and data, and checks them only
 * afterwards, so the two may come in either order. The output is written once the checks have
 * passed.
 */
#include "runtime/audio/decode.hpp"

#include <cstring>

namespace rt::audio {
namespace {

// The top byte is cast first: shifted as an int, it could run into the sign bit.
uint32_t le32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

bool decode_wav(const uint8_t* d, size_t size, Pcm& out, std::string& error) {
  if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  int format = 0, channels = 0, rate = 0, bits = 0;
  const uint8_t* pcm = nullptr;
  size_t pcm_size = 0;
  size_t pos = 12;
  while (pos + 8 <= size) {
    uint32_t len = le32(d + pos + 4);
    const uint8_t* body = d + pos + 8;
    size_t avail = size - pos - 8;
    if (std::memcmp(d + pos, "fmt ", 4) == 0) {
      if (len < 16 || avail < 16) {
        error = "short format chunk";
        return false;
      }
      format = le16(body);
      channels = le16(body + 2);
      rate = static_cast<int>(le32(body + 4));
      bits = le16(body + 14);
      // An extensible header holds the real format in the first two bytes of its subformat field.
      if (format == 0xFFFE && len >= 40 && avail >= 40) format = le16(body + 24);
    } else if (std::memcmp(d + pos, "data", 4) == 0) {
      pcm = body;
      pcm_size = len < avail ? len : avail;  // a cut file plays what is there
    }
    // Chunks are padded to an even length: a length of 5 moves on by 8 + 5 + 1 = 14 bytes.
    pos += 8 + static_cast<size_t>(len) + (len & 1);
    if (len > size) break;
  }
  if (format != 1) {
    error = "not plain PCM";
    return false;
  }
  if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000 || (bits != 16 && bits != 8)) {
    error = "unsupported channels, rate or sample size";
    return false;
  }
  if (!pcm) {
    error = "no data chunk";
    return false;
  }
  out.channels = channels;
  out.rate = rate;
  size_t n = bits == 16 ? pcm_size / 2 : pcm_size;
  // Drops an incomplete last frame: 5 stereo samples become 4.
  n -= n % channels;
  out.samples.resize(n);
  // 8-bit samples are unsigned around 128: 128 gives 0, 255 gives 32512 and 0 gives -32768.
  for (size_t i = 0; i < n; ++i)
    out.samples[i] = bits == 16 ? static_cast<int16_t>(le16(pcm + 2 * i))
                                : static_cast<int16_t>((pcm[i] - 128) << 8);
  return true;
}

void to_mono(Pcm& pcm) {
  if (pcm.channels <= 1) return;
  size_t frames = pcm.frames();
  std::vector<int16_t> mono(frames);
  for (size_t f = 0; f < frames; ++f) {
    int sum = 0;
    for (int c = 0; c < pcm.channels; ++c) sum += pcm.samples[f * pcm.channels + c];
    mono[f] = static_cast<int16_t>(sum / pcm.channels);
  }
  pcm.samples = std::move(mono);
  pcm.channels = 1;
}

}  // namespace rt::audio
