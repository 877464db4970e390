/*
 * Defines the one global state object and lets models and textures be found by name. The lists
 * that declare the members are expanded again into tables of name and member pointer, so a name
 * added to a list turns up in both.
 */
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

namespace {
// txt_water and txt_food are arrays declared outside the list, so they have no entry here.
const GlobalTextureEntry kTextureEntries[] = {
#define POBBEL_TEXTURE_ENTRY(name) {#name, &GlobalTextures::name},
    POBBEL_TEXTURE_GLOBALS(POBBEL_TEXTURE_ENTRY)
#undef POBBEL_TEXTURE_ENTRY
};
}  // namespace

const GlobalTextureEntry* global_texture_entries(int& count) {
  count = static_cast<int>(sizeof(kTextureEntries) / sizeof(kTextureEntries[0]));
  return kTextureEntries;
}

texture* global_texture_by_name(std::string_view name) {
  for (const auto& e : kTextureEntries)
    if (name == e.name) return &(global.*e.member);
  return nullptr;
}
