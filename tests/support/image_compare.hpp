#pragma once
// Pictures for render tests: compare with a reference PNG under
// tests/render/reference/ at a small tolerance. On a mismatch the actual
// picture and a difference picture are written next to the test's working
// folder (render_failures/), so the change can be looked at.
// POBBEL_UPDATE_REFERENCES=1 writes the actual picture as the new reference.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // rows from the top
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

struct CompareTolerance {
  int channel = 6;             // a channel may differ this much anywhere
  double bad_fraction = 0.0;   // share of pixels allowed beyond it
};

// Reads the GL picture of the current target (or the window).
bool grab_picture(Picture& out);
bool load_picture(const std::string& path, Picture& out);
bool save_picture(const std::string& path, const Picture& p);

// `name` is the reference's file name without ".png".
::testing::AssertionResult matches_reference(const Picture& actual, const std::string& name,
                                             CompareTolerance tol = {});

// Makes sure a GL context is up for a render test (SDL's offscreen driver
// when no display is named); false when none can be made.
bool ensure_test_gl(int w = 256, int h = 256);
