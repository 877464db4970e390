// Ogg Vorbis music from disk: the decoder refuses or decodes anything it is
// given, never reading past it, and what it gives is whole frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/audio/decode.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rt::audio::Pcm pcm;
  std::string error;
  if (rt::audio::decode_ogg(data, size, pcm, error)) {
    if (pcm.channels < 1 || pcm.samples.size() % pcm.channels) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }
  return 0;
}
