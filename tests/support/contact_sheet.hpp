#pragma once
// Contact sheets: every registered model of a group, lit and textured as
// the game draws it, seen from the game's camera and from the side, in a
// grid with its name. The contact_sheet tool and the model groups' render
// tests share this.
#include <cstdint>
#include <string>
#include <vector>

struct SheetOptions {
  int view_w = 192, view_h = 192;  // each of the two views of a model
  std::string assets;              // assets folder; "" is the source tree's
};

struct SheetPicture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // rows from the top
  int models = 0;             // how many models it shows
};

// Needs a GL context; makes one (hidden, offscreen when there is no
// display) when none is up. False with `error` set when it cannot draw.
bool make_contact_sheet(const std::string& group, const SheetOptions& opt, SheetPicture& out,
                        std::string* error);
