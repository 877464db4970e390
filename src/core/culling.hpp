#pragma once
// Activation culling around the dog: every third step only the entities in
// a screen-shaped box around the dog stay active, with a fixed list of types
// that keep running anywhere; some of those are then culled or hidden by
// their own distance rules, and walls are drawn only near the dog.
#include <string>
#include <string_view>

#include "runtime/entity.hpp"
#include "runtime/types.hpp"

struct obj_player;

// The pass that the dog's frame timer runs.
void scr_player_culling(obj_player& dog);
// Whether the static shadow map exists (the shadow entity paints it).
bool shadow_map_exists();

// The three rules, run on `self` with the dog's position and box factors.
void scr_hide_distent_objects(rt::Entity& self, const obj_player& dog, double margin);
void scr_deactivate_graphics(rt::Entity& self, const obj_player& dog, double margin);
void scr_deactivate_large_graphics(rt::Entity& self, const obj_player& dog);

// The dog's code names the entity types of the world by the game's names.
// Tests may stand a type of their own in for one that lives elsewhere.
const rt::TypeInfo* dog_type_named(std::string_view name);
void dog_type_alias(const std::string& name, const rt::TypeInfo* type);  // nullptr: drop
void dog_type_aliases_clear();
