#pragma once
// Decoding the game's images before they are asked for. PNG decoding is
// most of what putting a texture in the GL costs, so worker threads decode
// the images of the room the game is going to while the main thread goes
// on; the texture's first draw (or an upload ahead) then only uploads.
#include <cstdint>
#include <string>
#include <vector>

namespace rt::render {

// The same file always gives the same key, however its path was put together.
std::string image_path_key(const std::string& path);

struct DecodedImage {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // w * h * 4 bytes, rows from the top
};

// The pixels of a preloaded file, once: waits while a worker is on it and
// decodes it here if none has started. False for a file that was never
// preloaded, was taken already, or did not decode; the caller reads it
// itself then.
bool take_preloaded_image(const std::string& path, DecodedImage& out);

enum class Decoded { ready, pending, none };
// As take_preloaded_image, but only if a worker has decoded it: `pending`
// while it is queued or being decoded, `none` for a file that was never
// preloaded, was taken already, or did not decode. Never waits.
Decoded take_decoded_image(const std::string& path, DecodedImage& out);

// Starts decoding these files on worker threads, the largest first (a file
// queued already is not queued again).
void preload_image_files(std::vector<std::string> paths);

// Waits for the workers and drops every image nobody took; the same files
// may be queued again afterwards.
void preload_images_stop();

}  // namespace rt::render
