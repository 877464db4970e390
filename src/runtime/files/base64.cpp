/*
 * Converts between bytes and Base64 text by packing three bytes into 24 bits and cutting them into
 * four 6-bit values, or the reverse. kAlphabet drives the encoder, and its inverse kTable, built
 * at compile time, drives the decoder, so the two cannot disagree.
 */
#include "runtime/files/base64.hpp"

#include <array>
#include <cstdint>

namespace rt::files {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> make_table() {
  std::array<std::int8_t, 256> t{};
  // 0 is the value of 'A', so characters outside the alphabet need a mark of their own.
  for (auto& v : t) v = -1;
  for (int i = 0; i < 64; ++i)
    t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return t;
}
constexpr auto kTable = make_table();

}  // namespace

std::string base64_encode(std::string_view bytes) {
  std::string out;
  base64_encode(bytes, out);
  return out;
}

void base64_encode(std::string_view bytes, std::string& out) {
  // `bytes` must not point into `out`, whose contents are overwritten from here on.
  out.clear();
  // push_back stays within the reserve, which has room to spare for a text
  // encoded again as it grows.
  const std::size_t n = (bytes.size() + 2) / 3 * 4;
  if (out.capacity() < n) out.reserve(n + n / 4 + 4096);
  std::size_t i = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back(kAlphabet[v & 63]);
  }
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The missing low bytes count as zero: "M" (0x4D) gives 19 and 16, so "TQ==".
    std::uint32_t v = p[i] << 16;
    if (rest == 2) v |= p[i + 1] << 8;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
}

std::string base64_decode(std::string_view text) {
  // An upper bound, as four characters give at most three bytes; the spare 3 cover an unfinished
  // group, and the end trims the rest.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  char* w = out.data();
  std::uint32_t acc = 0;
  int count = 0;
  // For "TQ", acc is 19 * 64 + 16 = 1232, and shifting right by 4 gives back 77, "M".
  auto flush = [&] {
    // 2 characters hold one byte, 3 hold two.
    if (count >= 2) *w++ = static_cast<char>((acc >> (6 * count - 8)) & 0xFF);
    if (count == 3) *w++ = static_cast<char>((acc >> 2) & 0xFF);
    acc = 0;
    count = 0;
  };
  for (char c : text) {
    const std::int8_t v = kTable[static_cast<unsigned char>(c)];
    if (v < 0) {
      if (c == '=') flush();
      continue;
    }
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    if (++count == 4) {
      w[0] = static_cast<char>((acc >> 16) & 0xFF);
      w[1] = static_cast<char>((acc >> 8) & 0xFF);
      w[2] = static_cast<char>(acc & 0xFF);
      w += 3;
      acc = 0;
      count = 0;
    }
  }
  // Writes out a last group that has no padding; after "=" or a full group, count is 0 and this
  // adds nothing.
  flush();
  out.resize(static_cast<std::size_t>(w - out.data()));
  return out;
}

}  // namespace rt::files
