#pragma once
// What pobbel-sim asks of the renderer. The null versions in
// sim_hooks_stub.cpp stand in until the renderer provides them.
#include <ostream>
#include <string>

namespace rt {

// Prepares rendering for the given screenshots: false when no picture can be
// made here (no GL context).
bool sim_screenshots_begin(int width, int height);
// Writes the picture of the step just drawn to a PNG file; false on failure.
bool sim_screenshot(const std::string& png_path);
// `text X Y "STRING"` for each text drawn in the last step.
void sim_print_texts(std::ostream& out);

}  // namespace rt
