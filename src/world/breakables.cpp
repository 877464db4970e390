// Vases and their shards, and the records both kinds of breakable keep.
#include "world/breakables.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "engine/save_store.hpp"
#include "engine/stats.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"
#include "world/breakables_save.hpp"
#include "world/couch.hpp"

namespace r = rt::render;

namespace {

// The vase's belly is 8 units round; the shards lie within the same square.
constexpr double vase_radius = 8;

// The round body touches the sides of the square mask, so the mask's corners stick out past it: at
// a scale of 1 a corner lies about 11.3 units from the centre, the body's edge 8.
rt::phys::BodyDesc vase_body_desc() {
  rt::phys::BodyDesc d;
  d.kind = rt::phys::BodyKind::static_body;
  rt::phys::Shape s;
  s.kind = rt::phys::ShapeKind::circle;
  s.radius = vase_radius;
  d.shapes.push_back(s);
  return d;
}
// RT_TYPE below stores this object's address, so it has static storage and stands above the
// registration.
const rt::phys::BodyDesc vase_body = vase_body_desc();

using rt::phys::has_body;

}  // namespace

RT_TYPE(obj_vase, obj_par_wall,
        {.mask = rt::Mask::rect(-vase_radius, -vase_radius, vase_radius, vase_radius),
         .fields = {rt::field("vase_id", &obj_vase::vase_id), rt::field("dark", &obj_vase::dark)},
         .body = &vase_body});
RT_TYPE(obj_broken_vase, rt::Entity,
        {.mask = rt::Mask::rect(-vase_radius, -vase_radius, vase_radius, vase_radius),
         .fields = {rt::field("vase_id", &obj_broken_vase::vase_id),
                    rt::field("dark", &obj_broken_vase::dark),
                    rt::field("z", &obj_broken_vase::z)}});

void breakables_record_first(const char* section, double id, int challenge) {
  if (global.cheat_ghost == 1) return;
  const obj_couch* couch = rt::instance_find<obj_couch>(0);
  if (!couch) return;
  // The key joins the couch's level and the serial, so the same serial in two levels gives two
  // records.
  const std::string key = level_item_key(couch->level, id);
  if (ini_read_real(section, key, 0) != 0) return;
  ini_write_real2(section, key, 1);
  challenge_raise(challenge);
}

// ---- vase ----

void obj_vase::create() {
  obj_par_wall::create();
  // Serials follow the order of creation and end up in the save key. If a room created its vases
  // in another order, old records would match different vases.
  vase_id = global.level_vase;
  global.level_vase += 1;
  dark = 0;
  if (has_body(*this)) {
    rt::phys::world().set_angle(body, rt::random(360));
    x = rt::phys::world().x(body);
    y = rt::phys::world().y(body);
    if (global.cheat_ghost == 1) rt::phys::world().set_active(body, false);
  }
}

void obj_vase::room_start() {
  // The body's angle runs opposite to an entity turn, hence the minus: a body at 90 gives a turn
  // of -90.
  const double turn = has_body(*this) ? -rt::phys::world().angle(body) : image_angle;
  my_matrix = r::mat_translation(x, y, 0) * r::mat_rotation_z(turn);
}

void obj_vase::draw() {
  r::transform_set(my_matrix);
  d3d_model_draw_2(dark == 1 ? global.mod_vase_simple_dark : global.mod_vase_simple,
                   prim_triangle_list, global.txt_vase);
  r::transform_identity();
}

void scr_destroy_vase(obj_vase& vase) {
  if (!vase.alive()) return;
  // Both counters share one open file. challenge_vases is raised at every break, even under the
  // ghost cheat; challenge_unique_vases needs an unset key as well.
  scr_open_savefile(save_profile_file_name(global.user));
  challenge_raise(challenge_vases);
  breakables_record_first("Vase", vase.vase_id, challenge_unique_vases);
  scr_close_savefile(1);

  // Copied out before the change of type, because the vase must not be read through its old
  // reference afterwards.
  const double id = vase.vase_id, dark = vase.dark;
  const r::Mat4 m = vase.my_matrix;
  auto* shards = rt::instance_change<obj_broken_vase>(&vase, false);
  if (!shards) return;
  shards->vase_id = id;
  shards->dark = dark;
  shards->my_matrix = m;
  // The shards block nothing: the dog runs on through them.
  if (shards->body >= 0) {
    if (rt::phys::world().exists(shards->body)) rt::phys::world().destroy(shards->body);
    shards->body = -1;
  }
  // Called by hand once the body is gone. It picks a new turn and height but leaves the serial,
  // shade and matrix set above.
  shards->create();
  rt::world().touch(shards);
}

// ---- broken vase ----

void obj_broken_vase::create() {
  image_angle = rt::random(360);
  if (global.audio_volume > 0) audio_play_sound_2(snd_vase, 1, false);
  const rt::TypeInfo* walk = rt::type_by_name("obj_side_walk");
  const rt::TypeInfo* grass = rt::type_by_name("obj_grass_square");
  rt::World& w = rt::world();
  // The side walk is tested first, so shards that touch both a walk and grass lie at 4, not 3.
  if (walk && w.any_overlap_shape(shape(), walk, this))
    z = 4;
  else if (grass && w.any_overlap_shape(shape(), grass, this))
    z = 3;
  else
    z = 0;
  // Until this alarm runs, draw() uses the matrix taken over from the vase.
  alarm[alarm_shards] = 1;
}

void obj_broken_vase::alarm_0() {
  my_matrix = r::mat_translation(x, y, z) * r::mat_rotation_z(image_angle) *
              r::mat_scaling(image_xscale, image_yscale, image_yscale);
}

void obj_broken_vase::draw() {
  r::transform_set(my_matrix);
  d3d_model_draw_2(global.mod_broken_vase, prim_triangle_list, global.txt_vase);
  r::transform_identity();
}
