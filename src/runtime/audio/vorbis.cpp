// Ogg Vorbis through Debian's libvorbisfile, reading from memory or a file: a library
// that refuses broken and hostile streams cleanly, where a single-header
// decoder writes past its buffers on a forged comment length.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "runtime/audio/decode.hpp"

namespace rt::audio {
namespace {

// Source for the mem_ callbacks, over bytes it does not own. The position stays between 0 and
// size, so the subtraction in mem_read() cannot wrap.
struct Memory {
  const uint8_t* data;
  size_t size;
  size_t at;
};

// Works like fread(), in whole items: with 10 bytes left and a size of 4 it copies 2 items, and at
// the end it returns 0.
size_t mem_read(void* out, size_t size, size_t count, void* src) {
  Memory& m = *static_cast<Memory*>(src);
  if (size == 0) return 0;
  const size_t n = std::min(count, (m.size - m.at) / size);
  std::memcpy(out, m.data + m.at, n * size);
  m.at += n * size;
  return n;
}

// A target outside the data fails and leaves the position alone. Exactly size is allowed, since
// the library seeks to the end to learn the length.
int mem_seek(void* src, ogg_int64_t offset, int whence) {
  Memory& m = *static_cast<Memory*>(src);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(m.at) : ogg_int64_t(m.size);
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > ogg_int64_t(m.size)) return -1;
  m.at = static_cast<size_t>(to);
  return 0;
}

long mem_tell(void* src) {
  return static_cast<long>(static_cast<Memory*>(src)->at);
}

size_t file_read(void* out, size_t size, size_t count, void* src) {
  return std::fread(out, size, count, static_cast<FILE*>(src));
}

int file_seek(void* src, ogg_int64_t offset, int whence) {
  return fseeko(static_cast<FILE*>(src), static_cast<off_t>(offset), whence);
}

long file_tell(void* src) {
  return static_cast<long>(ftello(static_cast<FILE*>(src)));
}

}  // namespace

// What one open stream holds. It must stay at its address while open, because vf keeps a pointer
// to mem; moving the unique_ptr does not move it.
struct VorbisStream::Impl {
  OggVorbis_File vf;
  Memory mem;
  FILE* file = nullptr;
  bool open = false;  // vf holds a stream to clear
  // The library gets no close callback, so the file is closed here, after ov_clear() is done with
  // vf. When opening failed, open is still false and only the file is left to close.
  ~Impl() {
    if (open) ov_clear(&vf);
    if (file) std::fclose(file);
  }
};

// Runs the stream to its end in pieces of 4096 frames, which is what buf has room for in stereo.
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

VorbisStream::VorbisStream() = default;

// Placed after Impl, which unique_ptr must see whole to destroy it.
VorbisStream::~VorbisStream() = default;

bool VorbisStream::open(const uint8_t* data, size_t size, std::string& error) {
  impl_.reset();
  auto impl = std::make_unique<Impl>();
  impl->mem = {data, size, 0};
  return start(std::move(impl), error);
}

bool VorbisStream::open_file(const std::string& path, std::string& error) {
  impl_.reset();
  auto impl = std::make_unique<Impl>();
  impl->file = std::fopen(path.c_str(), "rb");
  if (!impl->file) {
    error = "cannot be read";
    return false;
  }
  return start(std::move(impl), error);
}

// Both ways of opening end here. impl_ is set only after the checks, so on failure impl is
// destroyed along with its file and the stream stays empty: read() then returns 0 and rewind()
// does nothing.
bool VorbisStream::start(std::unique_ptr<Impl> impl, std::string& error) {
  const ov_callbacks from_memory{mem_read, mem_seek, nullptr, mem_tell};
  const ov_callbacks from_file{file_read, file_seek, nullptr, file_tell};
  void* source = impl->file ? static_cast<void*>(impl->file) : &impl->mem;
  const ov_callbacks& calls = impl->file ? from_file : from_memory;
  if (int err = ov_open_callbacks(source, &impl->vf, nullptr, 0, calls); err != 0) {
    error = "not an Ogg Vorbis stream (error " + std::to_string(err) + ")";
    return false;
  }
  impl->open = true;
  const vorbis_info* info = ov_info(&impl->vf, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
    error = "only mono and stereo streams play";
    return false;
  }
  channels_ = info->channels;
  rate_ = static_cast<int>(info->rate);
  const double total = ov_time_total(&impl->vf, -1);
  seconds_ = total > 0 ? total : 0;
  impl_ = std::move(impl);
  return true;
}

int VorbisStream::read(int16_t* out, int frames) {
  if (!impl_ || frames <= 0) return 0;
  char* to = reinterpret_cast<char*>(out);
  const long want = static_cast<long>(frames) * channels_ * 2;
  long got = 0;
  while (got < want) {
    int section = 0;
    // Asks for little-endian signed 16-bit samples. One call may return fewer bytes than wanted,
    // hence the loop.
    const long n = ov_read(&impl_->vf, to + got, static_cast<int>(want - got), 0, 2, 1, &section);
    if (n == OV_HOLE) continue;  // a gap in the data: go on after it
    if (n <= 0) break;
    // A chained stream that changes its channel count is not played on.
    const vorbis_info* info = ov_info(&impl_->vf, section);
    if (!info || info->channels != channels_) break;
    got += n;
  }
  // From bytes back to frames: 16384 bytes in stereo are 4096 frames.
  return static_cast<int>(got / (channels_ * 2));
}

void VorbisStream::rewind() {
  if (impl_) ov_raw_seek(&impl_->vf, 0);
}

}  // namespace rt::audio
