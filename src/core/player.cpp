#include "core/player.hpp"

RT_TYPE(obj_player, rt::Entity, {.fields = {rt::field("z", &obj_player::z)}});
