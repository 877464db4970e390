/*
 * Keeps the registered scripts in one growing list, finds one by a linear scan and hands out all
 * of them sorted by name.
 */
#include "engine/model_scripts.hpp"

#include <algorithm>
#include <memory>

namespace {
// Built on first use, so registrations from other files' static initialisers find it ready in
// whatever order they run.
std::vector<std::unique_ptr<ModelScriptInfo>>& table() {
  static std::vector<std::unique_ptr<ModelScriptInfo>> t;
  return t;
}
}  // namespace

bool register_model_script(const ModelScriptInfo& info) {
  // Each entry has its own allocation, so pointers handed out stay valid while the vector grows.
  table().push_back(std::make_unique<ModelScriptInfo>(info));
  return true;
}

const ModelScriptInfo* find_model_script(std::string_view name) {
  for (const auto& s : table())
    if (name == s->name) return s.get();
  return nullptr;
}

std::vector<const ModelScriptInfo*> all_model_scripts() {
  std::vector<const ModelScriptInfo*> out;
  for (const auto& s : table()) out.push_back(s.get());
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return std::string_view(a->name) < b->name; });
  return out;
}
