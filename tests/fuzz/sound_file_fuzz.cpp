// Sound files from disk: a WAV decoder that must refuse or clip anything
// broken, never read past the bytes it was given.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/audio/decode.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rt::audio::Pcm pcm;
  std::string error;
  if (rt::audio::decode_wav(data, size, pcm, error)) {
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.samples.size() % pcm.channels) __builtin_trap();
    rt::audio::to_mono(pcm);
  }
  return 0;
}
