/*
 * Levels and fades interleaved float samples in place, then encodes them as WAV or Ogg Vorbis.
 * Both writers check the samples before they open the target, so a sound with NaN or infinity
 * leaves an existing file untouched. The WAV is put together in memory and written in one go,
 * while the Ogg data passes through the encoder in chunks and reaches the file page by page.
 */
#include "audio.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace assetgen {

void normalize(Sound& s, double peak) {
  double m = 0;
  for (float v : s.samples) m = std::max(m, double(std::fabs(v)));
  // Silence has no peak to scale by, and dividing by it would fill the buffer with NaN.
  if (m <= 0) return;
  for (float& v : s.samples) v = float(v * peak / m);
}

void fade_edges(Sound& s, double in_seconds, double out_seconds) {
  long n = long(s.frames()), fi = long(in_seconds * s.rate), fo = long(out_seconds * s.rate);
  for (long i = 0; i < n; ++i) {
    double g = 1;
    if (i < fi) g = double(i) / fi;
    // In a sound shorter than both fades together they overlap, and the smaller gain wins. The
    // first and last frames of a fade get gain 0.
    if (n - 1 - i < fo) g = std::min(g, double(n - 1 - i) / fo);
    for (int c = 0; c < s.channels; ++c) s.samples[size_t(i) * s.channels + c] *= float(g);
  }
}

// WAV numbers are little-endian; writing byte by byte gives that on any machine, so 0x1234 becomes
// 34 12.
static void put16(std::string& b, uint16_t v) {
  b += char(v & 255), b += char(v >> 8);
}
static void put32(std::string& b, uint32_t v) {
  put16(b, v & 0xFFFF), put16(b, v >> 16);
}

// A filter that blew up leaves NaN or infinity; such a sound is an error,
// not a silent file.
static bool finite(const Sound& s, const std::string& path) {
  for (float v : s.samples)
    if (!std::isfinite(v)) {
      std::fprintf(stderr, "pobbel-assetgen: %s has samples that are not numbers\n", path.c_str());
      return false;
    }
  return true;
}

bool save_wav(const std::string& path, const Sound& s) {
  if (!finite(s, path)) return false;
  std::string b;
  uint32_t data = uint32_t(s.samples.size() * 2);
  b += "RIFF";
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
  // data chunk's head make 36.
  put32(b, 36 + data);
  b += "WAVEfmt ";
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, uint16_t(s.channels));
  put32(b, uint32_t(s.rate));
  put32(b, uint32_t(s.rate * s.channels * 2));
  put16(b, uint16_t(s.channels * 2));
  put16(b, 16);
  b += "data";
  put32(b, data);
  // Samples past full scale clip instead of wrapping round to the other sign: 1.5 becomes 32767.
  for (float v : s.samples)
    put16(b, uint16_t(int16_t(std::clamp(std::lround(v * 32767.0), -32767L, 32767L))));
  std::ofstream f(path, std::ios::binary);
  f.write(b.data(), std::streamsize(b.size()));
  return bool(f);
}

bool save_ogg(const std::string& path, const Sound& s, float quality, int serial) {
  if (!finite(s, path)) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, s.channels, s.rate, quality) != 0) {
    std::fclose(f);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ARTIST", "Pobbel the Mottlepuff studio");
  vorbis_comment_add_tag(&vc, "LICENSE", "CC BY 4.0");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);
  ogg_packet h, hc, hcode;
  vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
  ogg_stream_packetin(&os, &h);
  ogg_stream_packetin(&os, &hc);
  ogg_stream_packetin(&os, &hcode);
  ogg_page og;
  // Flushing forces the three header packets out at once, so the audio starts on a page of its
  // own, as Vorbis in Ogg requires.
  while (ogg_stream_flush(&os, &og)) {
    std::fwrite(og.header, 1, og.header_len, f);
    std::fwrite(og.body, 1, og.body_len, f);
  }
  const size_t chunk = 4096, frames = s.frames();
  bool eos = false;
  // 10000 frames go in as 4096, 4096 and 1808. The next pass finds none left and submits 0, which
  // tells the encoder that the stream ends; the loop stops once the page marked as last is
  // written.
  for (size_t pos = 0; !eos;) {
    size_t n = std::min(chunk, frames - pos);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      // The encoder wants one array per channel, so the interleaved samples are split here.
      float** buf = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < s.channels; ++c) buf[c][i] = s.samples[(pos + i) * s.channels + c];
      vorbis_analysis_wrote(&vd, int(n));
      pos += n;
    }
    // One chunk can yield several blocks or none, so each level is drained before more samples go
    // in.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og)) {
          std::fwrite(og.header, 1, og.header_len, f);
          std::fwrite(og.body, 1, og.body_len, f);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  // The block and the encoder state refer to the settings in vi, so vi is cleared last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  // Closing writes out what is still buffered, so a failure there also counts.
  return std::fclose(f) == 0;
}

}  // namespace assetgen
