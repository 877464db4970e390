// Base64 decoding takes any bytes; whatever it gives encodes and decodes
// back to itself, and any bytes survive encoding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/files/base64.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string decoded = rt::files::base64_decode(input);
  if (decoded.size() > size) __builtin_trap();
  if (rt::files::base64_decode(rt::files::base64_encode(decoded)) != decoded) __builtin_trap();
  const std::string encoded = rt::files::base64_encode(input);
  if (encoded.size() % 4 != 0) __builtin_trap();
  if (rt::files::base64_decode(encoded) != input) __builtin_trap();
  return 0;
}
