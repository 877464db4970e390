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

const std::vector<AssetInfo>& all_assets() { return table(); }

}  // namespace assetgen
