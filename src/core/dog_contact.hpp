#pragma once
// The dog's contact rule, shared by the pickups and the floor buttons and
// portals.
#include "core/player.hpp"
#include "runtime/mask.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/world.hpp"

// The dog's shape at its physics position: its own mask or, without one, its
// body's circle, boxed.
inline rt::OrientedBox dog_contact_shape(const obj_player& p, double px, double py) {
  rt::OrientedBox me = p.shape_at(px, py);
  if (!me.valid) {
    const double r = rt::phys::kDogRadius;
    me = rt::Mask::rect(-r, -r, r, r).place(px, py, 1, 1, 0);
  }
  return me;
}

// When the dog's shape meets any T, the T acted on is the one nearest to
// the dog, which need not be the one met.
template <class T>
T* touched(const obj_player& p, const rt::OrientedBox& me, double px, double py) {
  if (!rt::world().any_overlap_shape(me, &rt::type_of<T>(), &p)) return nullptr;
  return rt::instance_nearest<T>(px, py);
}
