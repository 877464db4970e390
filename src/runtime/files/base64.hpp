#pragma once
// Base64 with the standard alphabet and "=" padding.
#include <string>
#include <string_view>

namespace rt::files {

std::string base64_encode(std::string_view bytes);
// The same into `out`, whose memory is reused.
void base64_encode(std::string_view bytes, std::string& out);

// Decodes any input without failing. Characters outside the alphabet (line
// ends, the "#" that joins a file's lines, anything else) are skipped; "="
// ends the current group, so padded groups joined together still decode.
// A group left with a single character carries no whole byte and is dropped.
std::string base64_decode(std::string_view text);

}  // namespace rt::files
