/*
 * Registers the three shared parent types; only the wall one exposes a field.
 */
#include "world/parents.hpp"

RT_TYPE(obj_par_wall, rt::Entity,
        {.fields = {rt::field("extended_range", &obj_par_wall::extended_range)}});
RT_TYPE(obj_par_hazerd, rt::Entity);
RT_TYPE(obj_par_contr, rt::Entity);
