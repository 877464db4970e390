#pragma once
// Entity types: a static record per C++ class with its name (as room data
// writes it), parent, collision mask, physics body description, the fields
// that placement settings may set, and a factory.
//
//   struct obj_wall : obj_par_wall {
//     double l = 1, z2 = 32;
//     void step() override;
//   };
//   RT_TYPE(obj_wall, obj_par_wall, {.mask = rt::Mask::sized(32, 32),
//                                    .fields = {rt::field("l", &obj_wall::l),
//                                               rt::field("z2", &obj_wall::z2)}});
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/compare.hpp"
#include "runtime/entity.hpp"
#include "runtime/mask.hpp"

namespace rt {

namespace phys {
// The physics world's body description (physics/physics.hpp); a type
// without one has no body.
struct BodyDesc;
}  // namespace phys

// A value that a placement setting carries: a number or a text.
struct FieldValue {
  double num = 0;
  std::string str;
  bool is_text = false;
  FieldValue() = default;
  FieldValue(double v) : num(v) {}
  FieldValue(int v) : num(v) {}
  FieldValue(std::string s) : str(std::move(s)), is_text(true) {}
  FieldValue(const char* s) : str(s), is_text(true) {}
};

// One settable field of a type: setter and printer over a typed member.
struct Field {
  std::string name;
  // False when the value does not fit (a text for a number).
  std::function<bool(Entity&, const FieldValue&)> set;
  std::function<std::string(const Entity&)> get;
};

// Prints a number the short way: 3, -0.5, 1e+20.
std::string format_number(double v);

namespace detail {
inline std::string quote(const std::string& s) {
  std::string r = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') r += '\\';
    r += c;
  }
  return r + "\"";
}

template <class M>
std::string show_value(const M& m) {
  if constexpr (std::is_same_v<M, std::string>) {
    return quote(m);
  } else if constexpr (std::is_same_v<M, bool>) {
    return m ? "1" : "0";
  } else if constexpr (std::is_arithmetic_v<M>) {
    return format_number(static_cast<double>(m));
  } else {
    // A fixed array of any of these: [a,b,c].
    std::string s = "[";
    for (std::size_t i = 0; i < m.size(); ++i) s += (i ? "," : "") + show_value(m[i]);
    return s + "]";
  }
}
}  // namespace detail

// A field over a member: double, int, bool or std::string.
template <class C, class M>
Field field(std::string name, M C::*member) {
  static_assert(std::is_base_of_v<Entity, C>, "fields belong to entity types");
  Field f;
  f.name = std::move(name);
  f.set = [member](Entity& e, const FieldValue& v) {
    auto& m = static_cast<C&>(e).*member;
    if constexpr (std::is_same_v<M, std::string>) {
      m = v.is_text ? v.str : format_number(v.num);
      return true;
    } else if constexpr (std::is_same_v<M, bool>) {
      if (v.is_text) return false;
      m = num_flag(v.num);
      return true;
    } else {
      if (v.is_text) return false;
      m = static_cast<M>(v.num);
      return true;
    }
  };
  f.get = [member](const Entity& e) { return detail::show_value(static_cast<const C&>(e).*member); };
  return f;
}

// A field that `--print instances` shows but room data may not set: the
// rest of what an instance holds (numbers, texts, flags and arrays of them).
template <class C, class M>
Field shown_field(std::string name, M C::*member) {
  static_assert(std::is_base_of_v<Entity, C>, "fields belong to entity types");
  Field f;
  f.name = std::move(name);
  f.set = [](Entity&, const FieldValue&) { return false; };
  f.get = [member](const Entity& e) { return detail::show_value(static_cast<const C&>(e).*member); };
  return f;
}

// Which handlers a type (or one of its parents) defines, one bit per handler.
enum Handler : int {
  h_begin_step,
  h_step,
  h_end_step,
  h_pre_draw,
  h_draw_begin,
  h_draw,
  h_post_draw,
  h_overlay_begin,
  h_overlay,
  h_overlay_end,
  h_count
};

// A type's own record; a child takes handlers from its parent, not these.
struct TypeSpec {
  Mask mask = {};
  std::vector<Field> fields = {};
  const phys::BodyDesc* body = nullptr;
  // Drawing depth that instances start with.
  double depth = 0;
  bool persistent = false;
  bool visible = true;
  // Printed after the settable fields; never set from room data.
  std::vector<Field> shown = {};
};

struct TypeInfo {
  std::string name;
  const TypeInfo* parent = nullptr;
  Mask mask;
  const phys::BodyDesc* body = nullptr;
  std::vector<Field> fields;  // this type's own; lookups walk up the parents
  std::vector<Field> shown;   // printed only, this type's own
  double depth = 0;
  bool persistent = false;
  bool visible = true;
  std::uint32_t handlers = 0;
  // Builds an instance in storage of `size` bytes aligned to `align` (the
  // store keeps freed storage per type and hands it out again).
  Entity* (*make)(void* at) = nullptr;
  std::size_t size = 0, align = 0;
  bool registered = false;

  bool is(const TypeInfo& ancestor) const {
    for (const TypeInfo* t = this; t; t = t->parent)
      if (t == &ancestor) return true;
    return false;
  }
  bool has(Handler h) const { return (handlers >> h) & 1u; }
  // The field of this type or the nearest parent that has it; base fields last.
  const Field* find_field(std::string_view field_name) const;
};

// The record of T (filled by RT_TYPE; the root Entity has a record too).
template <class T>
TypeInfo& type_of() {
  static TypeInfo info;
  return info;
}

// Whether e is a T or a descendant of T.
template <class T>
bool is_a(const Entity& e) {
  return e.is(type_of<T>());
}

// An instance's field by name, through its type and parents: the value as a
// number (`def` when the field is missing or not a number), or set from one
// (false when there is no such field).
double field_number(const Entity& e, std::string_view name, double def);
bool field_set(Entity& e, std::string_view name, const FieldValue& v);

// Looks a type up by its name; nullptr when unknown.
const TypeInfo* type_by_name(std::string_view name);
std::vector<const TypeInfo*> all_types();
void register_type_record(TypeInfo& info);
// The fields every entity has: x, y, depth, visible, image_*, hspeed, vspeed,
// direction, path_scale, path_speed, persistent, alarm[0] to alarm[11].
const std::vector<Field>& base_fields();
// Adds a field that every type has (the physics world's body flags, say);
// one of the same name is replaced.
void register_base_field(Field f);

namespace detail {
template <class T>
constexpr std::uint32_t handler_bits() {
  std::uint32_t m = 0;
  using E = void (Entity::*)();
#define RT_HANDLER_BIT(fn) \
  if constexpr (!std::is_same_v<decltype(&T::fn), E>) m |= 1u << h_##fn;
  RT_HANDLER_BIT(begin_step)
  RT_HANDLER_BIT(step)
  RT_HANDLER_BIT(end_step)
  RT_HANDLER_BIT(pre_draw)
  RT_HANDLER_BIT(draw_begin)
  RT_HANDLER_BIT(draw)
  RT_HANDLER_BIT(post_draw)
  RT_HANDLER_BIT(overlay_begin)
  RT_HANDLER_BIT(overlay)
  RT_HANDLER_BIT(overlay_end)
#undef RT_HANDLER_BIT
  return m;
}
}  // namespace detail

template <class T, class Parent>
bool register_type(const char* name, TypeSpec desc = {}) {
  static_assert(std::is_base_of_v<Parent, T>, "a type derives from its parent");
  TypeInfo& info = type_of<T>();
  info.name = name;
  info.parent = &type_of<Parent>();
  info.mask = desc.mask;
  info.body = desc.body;
  info.fields = std::move(desc.fields);
  info.shown = std::move(desc.shown);
  info.depth = desc.depth;
  info.persistent = desc.persistent;
  info.visible = desc.visible;
  info.handlers = detail::handler_bits<T>();
  info.make = [](void* at) -> Entity* { return new (at) T(); };
  info.size = sizeof(T);
  info.align = alignof(T);
  register_type_record(info);
  return true;
}

#define RT_TYPE_CONCAT2(a, b) a##b
#define RT_TYPE_CONCAT(a, b) RT_TYPE_CONCAT2(a, b)
// Registers type T with its parent (rt::Entity for a root type) and an
// optional TypeSpec: RT_TYPE(obj_coin, obj_par_pickup, {.mask = ...}).
#define RT_TYPE(T, Parent, ...)                              \
  static const bool RT_TYPE_CONCAT(rt_type_reg_, __LINE__) = \
      ::rt::register_type<T, Parent>(#T __VA_OPT__(, ) __VA_ARGS__)

}  // namespace rt
