#include <gtest/gtest.h>

#include <string>

#include "runtime/files/base64.hpp"

using rt::files::base64_decode;
using rt::files::base64_encode;

namespace {

TEST(Base64, StandardVectors) {
  // RFC 4648, section 10.
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, coded] : vectors) {
    EXPECT_EQ(base64_encode(plain), coded);
    EXPECT_EQ(base64_decode(coded), plain);
  }
  EXPECT_EQ(base64_encode("\xfb\xff"), "+/8=");
}

TEST(Base64, EveryByteValueSurvives) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  // Every length modulo 3, so every padding case, over every byte value.
  for (std::size_t len : {0, 1, 2, 3, 4, 5, 128, 254, 255, 256}) {
    std::string part = all.substr(256 - len);
    std::string coded = base64_encode(part);
    EXPECT_EQ(coded.size() % 4, 0u);
    EXPECT_EQ(base64_decode(coded), part) << len;
  }
}

TEST(Base64, ForgivingDecoding) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      // A save file's collected text: its line followed by "#".
      {"Zm9vYmFy#", "foobar"},
      // Several lines joined, and line ends or blanks inside.
      {"Zm9v#YmFy#", "foobar"},
      {"Zm9v\r\nYmFy\n", "foobar"},
      {" Zm 9v ", "foo"},
      // Padded groups put together decode one after another.
      {"Zg==Zm8=", "ffo"},
      // Missing padding.
      {"Zm8", "fo"},
      // A lone leftover character holds no whole byte.
      {"Zm9vY", "foo"},
      // Nothing of the alphabet at all.
      {"!!!###***", ""},
      {std::string("\0\xff\x80", 3), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(base64_decode(c.in), c.out) << c.in;
}

}  // namespace
