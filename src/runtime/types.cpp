/*
 * Keeps the table of entity types and the fields common to all of them, and answers lookups by
 * name. RT_TYPE fills a static record per class and hands it to register_type_record during static
 * initialization; afterwards type_by_name finds the record, and find_field climbs from it through
 * the parents to the base fields. The tables hold pointers to those records and do not own them.
 * The numbered event calls at the end turn an index into the matching handler.
 */
#include "runtime/types.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace rt {
namespace {

// A function-local static, built on first use: types register from static initializers in other
// source files, whose order is not fixed, so a plain global might not exist yet.
std::vector<TypeInfo*>& registry() {
  static std::vector<TypeInfo*> r;
  return r;
}

// The root record: the base type every type ends in.
struct RootInit {
  // The root gets no factory and is not entered in the registry, so type_by_name and all_types do
  // not report it. Children link to its address, so it does not matter whether they register
  // before this runs.
  RootInit() {
    TypeInfo& root = type_of<Entity>();
    root.name = "";
    root.make = nullptr;
  }
};
const RootInit root_init;

template <class M>
Field base(const char* name, M Entity::*member) {
  return field<Entity, M>(name, member);
}

std::vector<Field> make_base_fields() {
  std::vector<Field> f = {
      base("x", &Entity::x),
      base("y", &Entity::y),
      base("depth", &Entity::depth),
      base("visible", &Entity::visible),
      base("persistent", &Entity::persistent),
      base("image_xscale", &Entity::image_xscale),
      base("image_yscale", &Entity::image_yscale),
      base("image_angle", &Entity::image_angle),
      base("image_alpha", &Entity::image_alpha),
      base("hspeed", &Entity::hspeed),
      base("vspeed", &Entity::vspeed),
      base("direction", &Entity::direction),
      base("path_scale", &Entity::path_scale),
      base("path_speed", &Entity::path_speed),
      base("path_orientation", &Entity::path_orientation),
  };
  // field() needs a pointer to a member, which cannot name one element of an array, so each alarm
  // gets its own pair of functions with i copied in.
  for (int i = 0; i < 12; ++i) {
    Field a;
    a.name = "alarm[" + std::to_string(i) + "]";
    a.set = [i](Entity& e, const FieldValue& v) {
      if (v.is_text) return false;
      // Rounds to the nearest whole number: 2.6 sets 3, where an int member set through field()
      // would drop the fraction and get 2.
      e.alarm[i] = static_cast<int>(std::lround(v.num));
      return true;
    };
    a.get = [i](const Entity& e) { return std::to_string(e.alarm[i]); };
    f.push_back(std::move(a));
  }
  return f;
}

}  // namespace

std::string format_number(double v) {
  // Settles on one spelling, since to_chars may add a sign or more detail to a NaN.
  if (std::isnan(v)) return "nan";
  if (v == 0) return "0";  // no "-0"
  char buf[64];
  // Without a precision this gives the shortest text that reads back as the same double, at most
  // 24 characters, so the buffer is ample.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

namespace {
std::vector<Field>& base_table() {
  static std::vector<Field> f = make_base_fields();
  return f;
}
}  // namespace

const std::vector<Field>& base_fields() {
  return base_table();
}

void register_base_field(Field f) {
  for (Field& old : base_table())
    if (old.name == f.name) {
      // Replaced in place, so the field keeps its position in the printed order.
      old = std::move(f);
      return;
    }
  // Growing the table may move it, which invalidates base field pointers that find_field gave out
  // earlier.
  base_table().push_back(std::move(f));
}

const Field* TypeInfo::find_field(std::string_view field_name) const {
  // The nearest type wins, so a child's field hides a parent's or a base field of the same name.
  // The shown lists are not searched, which keeps those fields out of reach of field_set.
  for (const TypeInfo* t = this; t; t = t->parent)
    for (const Field& f : t->fields)
      if (f.name == field_name) return &f;
  for (const Field& f : base_fields())
    if (f.name == field_name) return &f;
  return nullptr;
}

double field_number(const Entity& e, std::string_view name, double def) {
  const Field* f = e.object_index ? e.object_index->find_field(name) : nullptr;
  if (!f) return def;
  // The value goes through its printed form. A flag reads as 1 or 0, while a text is printed in
  // quotes, so even a text of 12 stops strtod at the first character and gives def.
  const std::string text = f->get(e);
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  return end == text.c_str() ? def : v;
}

bool field_set(Entity& e, std::string_view name, const FieldValue& v) {
  // Without a type record even the base fields are not found.
  const Field* f = e.object_index ? e.object_index->find_field(name) : nullptr;
  return f && f->set(e, v);
}

// Looked up by any text without making a string of it.
struct NameHash {
  using is_transparent = void;
  // Stored strings and looked-up views both hash through this one overload, so equal texts land in
  // the same bucket.
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using NameMap = std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>>;

NameMap& by_name() {
  static NameMap m;
  return m;
}

void register_type_record(TypeInfo& info) {
  // A record enters the tables once, however often its type is registered. Its name must be set
  // before the first call, as that is the key it is filed under.
  if (info.registered) return;
  info.registered = true;
  registry().push_back(&info);
  by_name().emplace(info.name, &info);  // the first of a name wins
}

const TypeInfo* type_by_name(std::string_view name) {
  auto it = by_name().find(name);
  return it == by_name().end() ? nullptr : it->second;
}

// In order of registration, which can differ between types from different source files.
std::vector<const TypeInfo*> all_types() {
  return std::vector<const TypeInfo*>(registry().begin(), registry().end());
}

// ---- Entity pieces that need the type record ----

const char* Entity::type_name() const {
  return object_index ? object_index->name.c_str() : "";
}

// False for an instance without a type record, even when asked about the root.
bool Entity::is(const TypeInfo& type) const {
  return object_index && object_index->is(type);
}

void Entity::event_alarm(int n) {
  switch (n) {
    case 0:
      alarm_0();
      break;
    case 1:
      alarm_1();
      break;
    case 2:
      alarm_2();
      break;
    case 3:
      alarm_3();
      break;
    case 4:
      alarm_4();
      break;
    case 5:
      alarm_5();
      break;
    case 6:
      alarm_6();
      break;
    case 7:
      alarm_7();
      break;
    case 8:
      alarm_8();
      break;
    case 9:
      alarm_9();
      break;
    case 10:
      alarm_10();
      break;
    case 11:
      alarm_11();
      break;
    // Other numbers are ignored. A further alarm would need a case here as well as a higher count
    // in make_base_fields.
    default:
      break;
  }
}

void Entity::event_user(int n) {
  switch (n) {
    case 0:
      user_0();
      break;
    case 1:
      user_1();
      break;
    case 2:
      user_2();
      break;
    case 3:
      user_3();
      break;
    case 4:
      user_4();
      break;
    case 5:
      user_5();
      break;
    case 6:
      user_6();
      break;
    case 7:
      user_7();
      break;
    case 8:
      user_8();
      break;
    case 9:
      user_9();
      break;
    case 10:
      user_10();
      break;
    case 11:
      user_11();
      break;
    case 12:
      user_12();
      break;
    case 13:
      user_13();
      break;
    case 14:
      user_14();
      break;
    case 15:
      user_15();
      break;
    // User events run from 0 to 15; a number outside that range does nothing.
    default:
      break;
  }
}

}  // namespace rt
