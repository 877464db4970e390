// The random facts file: any bytes give at most twelve facts a language,
// each a piece of one line, and every other line is reported with its number.
#include <cstddef>
#include <cstdint>
#include <string>

#include "frontend/facts_room.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  FactTexts en, es;
  std::string errors;
  parse_random_facts(text, en, es, errors);
  for (const FactTexts* t : {&en, &es})
    for (const std::string& f : *t)
      if (f.size() > size || f.find('\n') != std::string::npos) __builtin_trap();
  if (!errors.empty() && errors.rfind("random_facts.txt:", 0) != 0) __builtin_trap();
  return 0;
}
