#pragma once
// The asset generator's table. Each generator registers the files it
// writes; `pobbel-assetgen` runs them all (or those named) into assets/ and
// writes the manifest from this table.
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct AssetInfo {
  std::string file;     // path under assets/, "textures/txt_metal.png"
  std::string purpose;  // what the game uses it for
  std::string group;    // who makes it: "base", "pickups", "hazards", ...
  // Writes the file to the given full path; false on failure.
  std::function<bool(const std::string& path)> make;
};

bool register_asset(AssetInfo info);
const std::vector<AssetInfo>& all_assets();

// The drawing origin of a sprite or image that the game draws about a point
// other than its top-left corner (shadow casters, captions); pobbel-assetgen
// writes them to textures/origins.txt as `NAME X Y` in pixels.
struct Origin {
  std::string name;  // image name without frame or extension, "spr_sdw_bush"
  int x = 0, y = 0;
};
bool register_origin(Origin o);
const std::vector<Origin>& all_origins();

}  // namespace assetgen

#define ASSETGEN_CONCAT2(a, b) a##b
#define ASSETGEN_CONCAT(a, b) ASSETGEN_CONCAT2(a, b)
// ASSETGEN_REGISTER({"textures/txt_metal.png", "metal of fans and spike balls", "hazards", fn});
#define ASSETGEN_REGISTER(...)                                 \
  static const bool ASSETGEN_CONCAT(assetgen_reg_, __LINE__) = \
      ::assetgen::register_asset(__VA_ARGS__)
