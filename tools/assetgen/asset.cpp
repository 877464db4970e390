/*
 * Keeps both tables as statics inside functions, so a registration made while globals are being
 * initialised finds its table already built, whatever the order of the source files.
 */
#include "asset.hpp"

namespace assetgen {

static std::vector<AssetInfo>& table() {
  static std::vector<AssetInfo> t;
  return t;
}

bool register_asset(AssetInfo info) {
  table().push_back(std::move(info));
  return true;
}

const std::vector<AssetInfo>& all_assets() {
  return table();
}

static std::vector<Origin>& origins() {
  static std::vector<Origin> t;
  return t;
}

bool register_origin(Origin o) {
  origins().push_back(std::move(o));
  return true;
}

const std::vector<Origin>& all_origins() {
  return origins();
}

}  // namespace assetgen
