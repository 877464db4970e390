// An INI document parsed from any bytes writes out as a text that parses
// back to the same document, and stays so after the writes the game makes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/files/ini.hpp"

using rt::files::IniDocument;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  IniDocument doc = IniDocument::parse(std::string(reinterpret_cast<const char*>(data), size));
  const std::string text = doc.to_text();
  IniDocument back = IniDocument::parse(text);
  if (back.to_text() != text || back.key_count() != doc.key_count()) __builtin_trap();

  // Reads of whatever is there give a finite number or the default.
  for (const char* section : {"Coins", "Settings", "Other", ""}) {
    for (const char* key : {"Total", "Music", "0", "17,2"}) {
      double v = back.read_real(section, key, -7);
      if (v != v || v - v != 0) __builtin_trap();
    }
  }
  back.set("Coins", "Total", "15");
  back.set("Bushes", "17,5", "1");
  const std::string again = back.to_text();
  IniDocument third = IniDocument::parse(again);
  if (third.to_text() != again) __builtin_trap();
  if (third.read_real("Coins", "Total", 0) != 15) __builtin_trap();
  return 0;
}
