/*
 * Gives each building or prop its collision footprint, its model and texture, and its range. The
 * footprints are built first because the type registrations take their addresses. For most types
 * creation runs the wall's own create, sets extended_range and applies the ghost cheat; room start
 * then fixes the transform, and the shared draw asks the type for its model and texture through
 * two virtual calls. The skyscraper does its setup at room start instead, and the mansion, which
 * is no wall, has its own three methods.
 */
#include "world/obstacles.hpp"

#include "engine/globals.hpp"
#include "engine/model.hpp"
#include "engine/render_state.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/render/renderer.hpp"
#include "world/obstacles_common.hpp"

namespace r = rt::render;
namespace ph = rt::phys;

namespace {

// Footprints of the models at ground level, in their own units (the placed
// scale stretches them). Sheds block with their walls; a door left open
// swings outside them.
const ph::BodyDesc asian_building_body = obstacle_box(-102.4, -102.4, 102.4, 102.4);
// The square of 81 with one side bulging out to 83.5, which a plain box would miss.
const ph::BodyDesc barn_body =
    obstacle_polygon({-81, -81, 81, -81, 81, 81, 50.6, 83.5, -50.6, 83.5, -81, 81});
// The rock's outline has more corners than one shape takes: two halves.
const ph::BodyDesc big_rock_body = [] {
  // This half has eight corners, from (-90, -50) round to (128, 16). The other half starts and
  // ends on the same two points, so the halves meet along that line without a gap. Moving either
  // point means changing it in both.
  ph::BodyDesc d = obstacle_polygon(
      {-90, -50, -88, -56, -30, -80, 32, -80, 72, -56.6, 76, -52, 127, 8.2, 128, 16});
  d.shapes.push_back(
      obstacle_polygon({128, 16, 102.6, 54.4, 94, 58, 32, 56, -8, 48, -14, 44, -48, 8, -90, -50})
          .shapes[0]);
  // One body carries both shapes, so switching it on or off affects the whole rock.
  return d;
}();
const ph::BodyDesc mansion_body =
    obstacle_polygon({-21, 0.6, -9, -10.4, 9, -20.4, 19, -20.4, 19, 12.6, 9, 12.6, -21, 8.6});
const ph::BodyDesc obelisk_body = obstacle_box(-16, -16, 16, 16);
const ph::BodyDesc police_station_body =
    obstacle_polygon({-230, -110, 230, -110, 230, 110, 55, 190, -65, 190, -230, 110});
const ph::BodyDesc sky_scraper_body = obstacle_box(-88, -88, 88, 88);
const ph::BodyDesc small_shed_body = obstacle_box(-36, -36, 36, 36);
const ph::BodyDesc wood_pile_body = obstacle_polygon({-16, -4, -14, -66, 14, -66, 14, 60, -14, 60});

}  // namespace

// The mask reaches 128 while the body stops at 102.4, so overlap tests find the building further
// out than its walls block.
RT_TYPE(obj_asian_building, obj_par_wall,
        {.mask = rt::Mask::rect(-128, -128, 128, 128), .body = &asian_building_body});
RT_TYPE(obj_barn, obj_par_wall, {.body = &barn_body});
RT_TYPE(obj_big_rock, obj_par_wall, {.body = &big_rock_body});
RT_TYPE(obj_mansion, rt::Entity,
        {.fields = {rt::field("extended_range", &obj_mansion::extended_range)},
         .body = &mansion_body});
RT_TYPE(obj_obelisk, obj_par_wall, {.body = &obelisk_body});
RT_TYPE(obj_police_station, obj_par_wall, {.body = &police_station_body});
RT_TYPE(obj_sky_scraper, obj_par_wall,
        {.mask = rt::Mask::rect(-88, -88, 88, 88), .body = &sky_scraper_body});
RT_TYPE(obj_small_shed, obj_par_wall,
        {.mask = rt::Mask::rect(-48, -42, 48, 49.6),
         .fields = {rt::field("opened", &obj_small_shed::opened)},
         .body = &small_shed_body});
RT_TYPE(obj_wood_pile, obj_par_wall,
        {.mask = rt::Mask::rect(-17, -66, 18, 60), .body = &wood_pile_body});

// ---- the shared frame ----

void obstacle_building::room_start() {
  // The height follows image_yscale here, while the types that override this pass image_xscale.
  // With unequal scales such as 2 and 1, the height is 1 here and 2 there.
  my_matrix = obstacle_matrix(*this, image_angle, image_yscale);
}

void obstacle_building::draw() {
  // The model and texture are asked for on every draw, so a type may change them during play, as
  // the shed does.
  draw_lit(my_matrix, obstacle_model(), obstacle_texture());
}

// ---- each type ----

void obj_asian_building::create() {
  obj_par_wall::create();
  extended_range = 120;
  // Comes after the parent's create, as in the other types here, so that the cheat has the last
  // word on the body.
  ghost_test(*this);
}
void obj_asian_building::room_start() {
  // The angle is read from the body once, so a body turned after room start would not turn the
  // drawn model.
  my_matrix = obstacle_matrix(*this, body_rotation(*this), image_xscale);
}
int obj_asian_building::obstacle_model() const {
  return global.mod_asian_building;
}
int obj_asian_building::obstacle_texture() const {
  return global.txt_building;
}

void obj_barn::create() {
  obj_par_wall::create();
  extended_range = 80;
  ghost_test(*this);
}
int obj_barn::obstacle_model() const {
  return global.mod_barn;
}
int obj_barn::obstacle_texture() const {
  return global.txt_house;
}

void obj_big_rock::create() {
  obj_par_wall::create();
  extended_range = 60;
  ghost_test(*this);
}
int obj_big_rock::obstacle_model() const {
  return global.mod_big_rock;
}
int obj_big_rock::obstacle_texture() const {
  return global.txt_boulder;
}

void obj_obelisk::create() {
  obj_par_wall::create();
  extended_range = 0;
  ghost_test(*this);
}
int obj_obelisk::obstacle_model() const {
  return global.mod_obelisk;
}
int obj_obelisk::obstacle_texture() const {
  return global.txt_dirt;
}

void obj_police_station::create() {
  obj_par_wall::create();
  extended_range = 0;
  ghost_test(*this);
}
int obj_police_station::obstacle_model() const {
  return global.mod_police_station;
}
int obj_police_station::obstacle_texture() const {
  return global.txt_metal_2;
}

void obj_sky_scraper::room_start() {
  // Set here and not in a create, so this overwrites a value given during placement.
  extended_range = 100;
  // The 88-unit mask from the registration holds only until now; from here on the body alone
  // carries the footprint.
  mask = rt::Mask::empty();
  ghost_test(*this);
  my_matrix = obstacle_matrix(*this, body_rotation(*this), image_xscale);
}
int obj_sky_scraper::obstacle_model() const {
  return global.mod_sky_scraper;
}
int obj_sky_scraper::obstacle_texture() const {
  return global.txt_city;
}

void obj_small_shed::create() {
  obj_par_wall::create();
  extended_range = 0;
  // Creation always starts the shed closed, so a shed is opened by setting the field afterwards.
  opened = 0;
  ghost_test(*this);
}
int obj_small_shed::obstacle_model() const {
  // Only exactly 1 shows the open model; any other value shows the closed one. The choice affects
  // the drawing alone, and the body has to be switched separately.
  return opened == 1 ? global.mod_small_shed_opened : global.mod_small_shed;
}
int obj_small_shed::obstacle_texture() const {
  return global.txt_house;
}

void obj_wood_pile::create() {
  obj_par_wall::create();
  extended_range = 0;
  ghost_test(*this);
}
int obj_wood_pile::obstacle_model() const {
  return global.mod_wood_pile;
}
int obj_wood_pile::obstacle_texture() const {
  return global.txt_wood_pile;
}

// ---- the mansion ----

void obj_mansion::create() {
  extended_range = 80;
  // The mask is dropped at creation, so only the body marks the mansion's footprint. No ghost test
  // follows, so the ghost cheat does not switch that body off here.
  mask = rt::Mask::empty();
}

void obj_mansion::room_start() {
  my_matrix = obstacle_matrix(*this, image_angle, image_xscale);
}

void obj_mansion::draw() {
  draw_lit(my_matrix, global.mod_mansion, global.txt_building_2);
}
