#pragma once
// The table of model scripts. Every model file registers its script here,
// so the model dump, the contact sheets and the tests can find it by name.
#include <string>
#include <string_view>
#include <vector>

#include "engine/model.hpp"

struct ModelScriptInfo {
  const char* name;   // the script's name, "scr_mod_spike_ball"
  const char* group;  // the model folder it lives in, "hazards"
  // Runs the script; returns the handle it returns, or -1 when it returns none.
  model (*run)(const std::vector<double>& args);
  // How the game draws it, for the contact sheets: the texture handle's
  // name ("txt_metal") and the primitive kind.
  const char* texture;
  int kind;
  // Default arguments for scripts that take some (a tint, say).
  std::vector<double> default_args = {};
};

bool register_model_script(const ModelScriptInfo& info);
const ModelScriptInfo* find_model_script(std::string_view name);
std::vector<const ModelScriptInfo*> all_model_scripts();

#define POBBEL_MODEL_CONCAT2(a, b) a##b
#define POBBEL_MODEL_CONCAT(a, b) POBBEL_MODEL_CONCAT2(a, b)
// POBBEL_REGISTER_MODEL({"scr_mod_coin", "pickups", run_fn, "txt_coin", prim_triangle_list});
#define POBBEL_REGISTER_MODEL(...)                                      \
  static const bool POBBEL_MODEL_CONCAT(pobbel_model_reg_, __LINE__) = \
      register_model_script(ModelScriptInfo __VA_ARGS__)
