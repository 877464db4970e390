#pragma once
// Game-wide state. Members carry the names the game gives them, so code
// reads `global.mod_coin` or `global.pause` as the game says.
#include <string_view>

#include "engine/audio_globals.hpp"
#include "engine/global_core.hpp"
#include "engine/global_gamepads.hpp"
#include "engine/global_models.hpp"
#include "engine/global_textures.hpp"
#include "engine/model.hpp"
#include "engine/render_globals.hpp"
#include "engine/store_globals.hpp"

struct GlobalModels {
#define POBBEL_DECLARE_MODEL(name) model name = -1;
  POBBEL_MODEL_GLOBALS(POBBEL_DECLARE_MODEL)
#undef POBBEL_DECLARE_MODEL
};

struct GlobalTextures {
#define POBBEL_DECLARE_TEXTURE(name) texture name = -1;
  POBBEL_TEXTURE_GLOBALS(POBBEL_DECLARE_TEXTURE)
#undef POBBEL_DECLARE_TEXTURE
  texture txt_water[17] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  texture txt_food[6] = {-1, -1, -1, -1, -1, -1};
};

struct Global : GlobalModels,
                GlobalTextures,
                StoreGlobals,
                GlobalGamepads,
                AudioGlobals,
                RenderGlobals,
                CoreGlobals {};

extern Global global;

// Name lookup over the model handles ("mod_coin" -> &global.mod_coin).
model* global_model_by_name(std::string_view name);
struct GlobalModelEntry {
  const char* name;
  model GlobalModels::*member;
};
const GlobalModelEntry* global_model_entries(int& count);

// The same over the scalar texture handles ("txt_grass" -> &global.txt_grass).
texture* global_texture_by_name(std::string_view name);
struct GlobalTextureEntry {
  const char* name;
  texture GlobalTextures::*member;
};
const GlobalTextureEntry* global_texture_entries(int& count);
