#pragma once
// Decoding the game's images before they are asked for. PNG decoding is
// most of what loading a texture costs, and the game loads over a hundred
// at start-up, so worker threads decode them while the main thread opens the
// window and builds the GL programs; texture_load then only uploads.
#include <cstdint>
#include <string>
#include <vector>

namespace rt::render {

// Starts decoding every .png in `folder` (largest first) on worker threads.
// A folder already started is not started again.
void preload_images(const std::string& folder);

struct DecodedImage {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // w * h * 4 bytes, rows from the top
};

// The pixels of a preloaded file, once: waits while a worker is on it and
// decodes it here if none has started. False for a file that was never
// preloaded, was taken already, or did not decode; the caller reads it
// itself then.
bool take_preloaded_image(const std::string& path, DecodedImage& out);

// Starts decoding these files on worker threads, the largest first (a file
// queued already is not queued again).
void preload_image_files(std::vector<std::string> paths);

// Waits for the workers and drops every image nobody took; preload_images
// may start the same folder again afterwards.
void preload_images_stop();

}  // namespace rt::render
