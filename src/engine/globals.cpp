#include "engine/globals.hpp"

Global global;

namespace {
const GlobalModelEntry kModelEntries[] = {
#define POBBEL_MODEL_ENTRY(name) {#name, &GlobalModels::name},
    POBBEL_MODEL_GLOBALS(POBBEL_MODEL_ENTRY)
#undef POBBEL_MODEL_ENTRY
};
}  // namespace

const GlobalModelEntry* global_model_entries(int& count) {
  count = static_cast<int>(sizeof(kModelEntries) / sizeof(kModelEntries[0]));
  return kModelEntries;
}

model* global_model_by_name(std::string_view name) {
  for (const auto& e : kModelEntries)
    if (name == e.name) return &(global.*e.member);
  return nullptr;
}
