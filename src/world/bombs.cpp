/*
 * Runs bombs from the pile to the blast. A fast enough bump makes the pile release a lit bomb,
 * which slides clear with its body off and then rolls as a physics body. When the fuse ends,
 * alarm_0 sets warn, step swells the bomb, and past the size limit the bomb is replaced by an
 * explosion. The growing explosion breaks or pushes what its box meets and lights other bombs, so
 * blasts can chain. A pause stops all three objects, with the fuse stored away meanwhile.
 */
#include "world/bombs.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/player.hpp"
#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "engine/save_store.hpp"
#include "engine/stats.hpp"
#include "runtime/compare.hpp"
#include "runtime/paths.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/random.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/world.hpp"
#include "world/breakables.hpp"
#include "world/decor.hpp"
#include "world/plants.hpp"

namespace r = rt::render;

namespace {

constexpr double pi = 3.14159265358979323846;
// The pile of seven bombs is about 44 x 48 units across.
constexpr double pile_radius = 20;
constexpr double bomb_radius = 8;
// How far a thrown bomb slides out of its pile, and how fast.
constexpr double slide_length = 45;
constexpr double slide_speed = 5;
// Must stay larger than slide_speed: a bomb short of its target by less than one step is then
// caught and placed on it, not carried past it.
constexpr double slide_snap = 7;
// The push that sets a landed bomb rolling.
constexpr double roll_start_speed = 0.04;
// The bomb's centre stands this high over the ground.
constexpr double bomb_height = 10;
constexpr double swell_step = 0.015;
constexpr double swell_end = 1.5;
constexpr double fuse_sound_reach = 300;
constexpr double explode_sound_reach = 500;
constexpr double explosion_scale_start = 0.1;
// Added per step from 0.1 until the scale passes 1, so an explosion lasts about ten steps.
constexpr double explosion_growth = 0.09;
constexpr double blast_force = 2;
// A rolling bomb this near a fence post drags along its boards.
constexpr double post_drag_reach = 20;
constexpr double post_drag = 0.8;
constexpr double ripple_gap = 30;
// The explosion is translucent: it draws over everything else on the ground.
constexpr double explosion_depth = -60;

rt::phys::BodyDesc circle_body(rt::phys::BodyKind kind, double radius) {
  rt::phys::BodyDesc d;
  d.kind = kind;
  rt::phys::Shape s;
  s.kind = rt::phys::ShapeKind::circle;
  s.radius = radius;
  d.shapes.push_back(s);
  return d;
}

rt::phys::BodyDesc bomb_body_desc() {
  // A little lighter than the dog, so a run sends it rolling; it slows by
  // itself on the ground. The roll is drawn from the velocity.
  rt::phys::BodyDesc d = circle_body(rt::phys::BodyKind::dynamic_body, bomb_radius);
  d.density = 0.03;
  d.friction = 0.2;
  d.restitution = 0.3;
  d.linear_damping = 1;
  // The body itself never turns; step keeps the visible roll in xangle and yangle.
  d.fixed_rotation = true;
  return d;
}

// The type records below hold the addresses of these two, so they live at namespace scope and are
// defined ahead of them.
const rt::phys::BodyDesc pile_body = circle_body(rt::phys::BodyKind::static_body, pile_radius);
const rt::phys::BodyDesc bomb_body = bomb_body_desc();

using rt::phys::has_body;
// Accepts a null dog, so callers can pass the result of player() unchecked.
bool dog_has_body(const obj_player* dog) {
  return dog && has_body(*dog);
}

int play_fuse_sound(double x, double y) {
  return audio_play_sound_at(snd_bomb_fuse, x, y, 0, 0, fuse_sound_reach, 1, true, 1);
}

// Gathers the active instances in creation order before the caller changes any of them. The
// pointers are good for the current phase, so the list is not to be kept.
template <class T>
std::vector<T*> all_of() {
  std::vector<T*> out;
  rt::with<T>([&](T& e) { out.push_back(&e); });
  return out;
}

}  // namespace

RT_TYPE(obj_bomb_pile, obj_par_wall,
        {.mask = rt::Mask::rect(-pile_radius, -pile_radius, pile_radius, pile_radius),
         .fields = {rt::field("point", &obj_bomb_pile::point),
                    rt::field("bomb_counter", &obj_bomb_pile::bomb_counter),
                    rt::field("bounce", &obj_bomb_pile::bounce),
                    rt::field("bounce_x", &obj_bomb_pile::bounce_x),
                    rt::field("bounce_y", &obj_bomb_pile::bounce_y),
                    rt::field("water_ripple", &obj_bomb_pile::water_ripple)},
         .body = &pile_body});

RT_TYPE(
    obj_bomb, rt::Entity,
    {.mask = rt::Mask::rect(-bomb_radius, -bomb_radius, bomb_radius, bomb_radius),
     .fields = {rt::field("exploding", &obj_bomb::exploding), rt::field("warn", &obj_bomb::warn),
                rt::field("old_alarm", &obj_bomb::old_alarm),
                rt::field("move_to_x", &obj_bomb::move_to_x),
                rt::field("move_to_y", &obj_bomb::move_to_y),
                rt::field("yangle", &obj_bomb::yangle), rt::field("xangle", &obj_bomb::xangle),
                rt::field("spark", &obj_bomb::spark), rt::field("my_sound", &obj_bomb::my_sound)},
     .body = &bomb_body});

RT_TYPE(obj_explotion, obj_par_hazerd,
        {.mask = rt::Mask::rect(-explosion_radius, -explosion_radius, explosion_radius,
                                explosion_radius),
         .depth = explosion_depth});

// ---- bomb pile ----

double obj_bomb_pile::phy_x() const {
  // Without a body the instance's own position stands in, so callers need no check.
  return has_body(*this) ? rt::phys::world().x(body) : x;
}
double obj_bomb_pile::phy_y() const {
  return has_body(*this) ? rt::phys::world().y(body) : y;
}

void obj_bomb_pile::create() {
  obj_par_wall::create();
  // The turn shows in the model and in its painted shadow.
  image_angle = rt::random(360);
  if (has_body(*this)) {
    // The body's angle has the opposite sign to image_angle; rebuild_matrix negates it again when
    // it reads it back. The body already exists here because the made hook runs before the create
    // handler.
    rt::phys::world().set_angle(body, -image_angle);
    if (global.cheat_ghost == 1) rt::phys::world().set_active(body, false);
  }
}

void obj_bomb_pile::room_start() {
  rebuild_matrix();
}

void obj_bomb_pile::rebuild_matrix() {
  // draw uses the cached matrix, so a change of place, turn or bounce shows only after this has
  // run. The rotation acts before the move, which turns the pile about its own centre.
  const double turn = has_body(*this) ? -rt::phys::world().angle(body) : image_angle;
  my_matrix = r::mat_translation(x + bounce_x, y + bounce_y, 0) * r::mat_rotation_z(turn);
}

void obj_bomb_pile::step() {
  if (global.pause == 1) return;
  // Contact is tested only at zero. A release sets the counter to the cooldown, and until it has
  // run down the dog can neither shake the pile nor free another bomb.
  if (bomb_counter == 0) {
    obj_player* dog = player();
    // The pile met one and a half steps early, so the dog's speed is taken
    // before the bodies touch and stop it.
    if (dog_has_body(dog) && has_body(*this) &&
        rt::phys::world().overlaps(body, -1.5 * dog->phy_vx(), -1.5 * dog->phy_vy(), dog->body)) {
      // A slow bump still shakes the pile; only the release below needs the higher speed.
      bounce = dog->speed_prev / 2;
      if (rt::num_gt(dog->speed_prev, bomb_pile_release_speed)) {
        bomb_counter = bomb_pile_cooldown;
        // A point of -1 means a random direction for each release; other values are a fixed
        // direction in degrees.
        const double dir = point == -1 ? rt::random(360) : point;
        const double px = phy_x(), py = phy_y();
        obj_bomb* b = rt::instance_create<obj_bomb>(px, py);
        b->move_to_x = px + rt::lengthdir_x(slide_length, dir);
        b->move_to_y = py + rt::lengthdir_y(slide_length, dir);
        // The bomb starts in the middle of the pile, where two active bodies would push each other
        // apart. After the slide of 45 units it is clear, since the two radii add up to 28.
        if (has_body(*b)) rt::phys::world().set_active(b->body, false);
        // Lit without sound, because the fuse sound is started below together with the metal
        // sound, and neither starts while a metal sound is still playing.
        b->light(bomb_fuse_long, false);
        if (global.audio_volume > 0 && !audio_is_playing_2(snd_metal)) {
          audio_play_sound_2(snd_metal, 1, false);
          b->my_sound = play_fuse_sound(px, py);
        }
      }
      if (global.is_beach == 1) {
        rt::instance_create<obj_water_ripple>(x, y);
        if (water_ripple == 0) {
          rt::instance_create<obj_water_ripple>(x, y);
          water_ripple = ripple_gap;
        }
      }
    }
  } else {
    bomb_counter -= 1;
  }
  // Kept outside the cooldown branch so the shake dies down while the counter runs. A dog speed of
  // 4 gives a bounce of 2, which fades in about ten steps.
  if (bounce > 0) {
    // Within +-bounce/2, and back in place once it has died down.
    bounce = std::max(0.0, bounce - 0.2);
    bounce_x = bounce / 2 - rt::random(bounce);
    bounce_y = bounce / 2 - rt::random(bounce);
    rebuild_matrix();
  }
  water_ripple = std::max(0.0, water_ripple - 1);
}

void obj_bomb_pile::draw() {
  d3d_light_define_ambient_2(ambient_default);
  r::transform_set(my_matrix);
  d3d_model_draw_2(global.mod_bomb_pile, prim_triangle_list, global.txt_bomb);
  r::transform_identity();
}

// ---- bomb ----

double obj_bomb::phy_x() const {
  return has_body(*this) ? rt::phys::world().x(body) : x;
}
double obj_bomb::phy_y() const {
  return has_body(*this) ? rt::phys::world().y(body) : y;
}

void obj_bomb::create() {
  yangle = rt::random_range(-45, 45);
  xangle = rt::random_range(-45, 45);
}

// Sets the fuse afresh, so code that may meet a lit bomb checks exploding first. Without sound,
// my_sound keeps its value and the caller may fill it in.
void obj_bomb::light(int fuse, bool with_sound) {
  exploding = 1;
  alarm[alarm_fuse] = fuse;
  if (with_sound && global.audio_volume > 0) my_sound = play_fuse_sound(phy_x(), phy_y());
}

void obj_bomb::step() {
  // The fuse keeps what it had left while a card is open.
  if (global.pause == 1) {
    // Only the first paused step saves the fuse, since the -2 set below fails this test
    // afterwards. With 40 steps left, old_alarm stays 40 through the pause, then the first running
    // step restores it and sets old_alarm to -3, meaning nothing is saved.
    if (alarm[alarm_fuse] > -1) old_alarm = alarm[alarm_fuse];
    alarm[alarm_fuse] = -2;
    return;
  }
  if (old_alarm != -3) {
    alarm[alarm_fuse] = old_alarm;
    old_alarm = -3;
  }
  const bool bodied = has_body(*this);
  // A move_to_x of -1 means no slide is under way. During one, x and y lead and the body is placed
  // after them; later the velocity of the body drives the roll.
  if (move_to_x != -1) {
    // Measured before this step's move. The distance at the start of each step falls from 45 by 5,
    // so the ninth step finds 5 left and snaps to the target.
    const bool arrived =
        std::fabs(move_to_x - x) < slide_snap && std::fabs(move_to_y - y) < slide_snap;
    const double dir = rt::point_direction(x, y, move_to_x, move_to_y);
    x += rt::lengthdir_x(slide_speed, dir);
    y += rt::lengthdir_y(slide_speed, dir);
    if (arrived) {
      x = move_to_x;
      y = move_to_y;
      move_to_x = -1;
      if (bodied) {
        rt::phys::world().set_active(body, true);
        rt::phys::world().set_velocity(body, roll_start_speed, rt::phys::world().vy(body));
      }
    }
    if (bodied) rt::phys::world().set_position(body, x, y);
  } else if (bodied) {
    // 16 pi is the bomb's girth: the roll matches the ground it covers.
    const double girth = 16 * pi;
    // At scale 1 a velocity of 1 turns the bomb by 360 / 50.27, about 7.2 degrees. Dividing by the
    // scale makes a swollen bomb turn more slowly over the same ground.
    yangle -= rt::phys::world().vx(body) / image_xscale / girth * 360;
    xangle += rt::phys::world().vy(body) / image_yscale / girth * 360;
  }
  spark = rt::random_range(-1, 1);
  if (warn == 1) {
    image_xscale += swell_step;
    image_yscale += swell_step;
    // From a scale of 1 the limit is passed on the 34th step of swelling, at 1.51.
    if (image_xscale > swell_end) {
      if (bodied) rt::phys::world().set_active(body, false);
      if (my_sound >= 0) audio_stop_sound_id_2(my_sound);
      my_sound = -1;
      // The position is copied before the bomb is destroyed. The return keeps the rest of the step
      // from running on a dead instance.
      const double ex = x, ey = y;
      rt::instance_destroy(this);
      rt::instance_create<obj_explotion>(ex, ey);
      return;
    }
  }
  obj_player* dog = player();
  if (exploding == 0 && bodied && dog_has_body(dog) && rt::num_gt(dog->phy_speed(), bomb_light_speed)) {
    bool hit = false;
    // The bomb's body is tried 5 units off along both axes, in all four diagonal directions, so a
    // dog that merely touches it counts although solid bodies do not sink into each other.
    for (double dx : {-5.0, 5.0})
      for (double dy : {-5.0, 5.0}) hit = hit || rt::phys::world().overlaps(body, dx, dy, dog->body);
    if (hit) light(bomb_fuse_long, true);
  }
  if (bodied) {
    // Only the nearest post counts, and the reach is the gap between the boxes, not between
    // centres. The drag repeats each step: a velocity of 5 becomes 4, then 3.2.
    const obj_fence_post* post = rt::instance_nearest<obj_fence_post>(x, y);
    if (post && rt::distance_to_object(*this, *post) < post_drag_reach)
      rt::phys::world().set_velocity(body, rt::phys::world().vx(body) * post_drag, rt::phys::world().vy(body) * post_drag);
  }
}

void obj_bomb::alarm_0() {
  // This only starts the swelling; step makes the explosion once the bomb has grown enough.
  warn = 1;
  scr_open_savefile(save_profile_file_name(global.user));
  challenge_raise(challenge_bombs);
  scr_close_savefile(1);
}

void obj_bomb::draw() {
  // A lit bomb trembles by up to 0.05 in scale. The tremble is applied to the drawing alone, so
  // the swell that step measures is not disturbed.
  const double t = exploding == 1 && global.pause != 1 ? rt::random_range(-0.05, 0.05) : 0;
  const r::Mat4 m = r::mat_translation(x, y, bomb_height) * r::mat_rotation_x(xangle) *
                    r::mat_rotation_y(yangle) *
                    r::mat_scaling(image_xscale + t, image_yscale + t, image_yscale + t);
  // The swell flashes red in runs of a step or two.
  const double swell = 20 * (image_xscale - 1);
  // At scales 1.03 and 1.045 swell is 0.6 and 0.9, which gives red; at 1.06 it is 1.2, whose
  // fraction 0.2 gives the plain texture.
  const bool red = image_xscale >= 1.02 && swell - std::floor(swell) >= 0.5;
  r::transform_set(m);
  d3d_model_draw_2(global.mod_bomb, prim_triangle_list, red ? global.txt_red : global.txt_bomb);
  // spark is drawn anew from -1 to 1 each step, so about half the steps show no spark and the rest
  // choose among three models by thirds.
  if (exploding == 1 && spark >= 0) {
    scr_allow_alpha(1);
    d3d_set_lighting_2(0);
    r::set_culling(false);
    const model frame = spark <= 1.0 / 3   ? global.mod_bomb_spark
                        : spark <= 2.0 / 3 ? global.mod_bomb_spark_2
                                           : global.mod_bomb_spark_3;
    d3d_model_draw_2(frame, prim_triangle_list, global.txt_white);
    r::set_culling(true);
    d3d_set_lighting_2(1);
    scr_allow_alpha(0);
  }
  r::transform_identity();
}

// ---- explosion ----

void obj_explotion::create() {
  image_xscale = image_yscale = explosion_scale_start;
  if (global.audio_volume > 0)
    audio_play_sound_at(snd_explode, x, y, 0, 0, explode_sound_reach, 1, false, 1);
}

void obj_explotion::step() {
  if (global.pause == 1) return;
  rt::World& w = rt::world();
  // Taken once, before the growth at the end of the step, so every test below uses the same box.
  const rt::OrientedBox me = shape();

  int posts = 0;
  for (obj_fence_post* p : all_of<obj_fence_post>()) {
    const double px = has_body(*p) ? rt::phys::world().x(p->body) : p->x;
    const double py = has_body(*p) ? rt::phys::world().y(p->body) : p->y;
    if (!p->shape_at(px, py).overlaps(me)) continue;
    rt::instance_destroy(p);
    ++posts;
  }
  if (posts > 0) {
    // The file is opened once for all posts of this step, and not at all on steps that break none.
    scr_open_savefile(save_profile_file_name(global.user));
    challenge_raise(challenge_fence_posts, posts);
    scr_close_savefile(1);
  }

  // The list is fixed before the first vase breaks, so one that has died in the meantime is still
  // in it and has to be skipped.
  for (rt::Entity* v : w.overlap_list_shape(me, &rt::type_of<obj_vase>(), this))
    if (v->alive()) scr_destroy_vase(static_cast<obj_vase&>(*v));
  for (rt::Entity* b : w.overlap_list_shape(me, &rt::type_of<obj_bush>(), this))
    rt::instance_destroy(b);
  for (rt::Entity* c : w.overlap_list_shape(me, &rt::type_of<obj_corn>(), this))
    rt::instance_destroy(c);

  rt::with<obj_rock_round>([&](obj_rock_round& rock) {
    const double rx = rock.phy_x(), ry = rock.phy_y();
    if (!has_body(rock) || !rock.shape_at(rx, ry).overlaps(me)) return;
    // The push points from the blast's centre to the rock: one straight to the right gets a force
    // of (2, 0). It is applied again on each step the rock still overlaps.
    const double dir = rt::point_direction(x, y, rx, ry);
    rt::phys::world().apply_force(rock.body, rx, ry, rt::lengthdir_x(blast_force, dir),
                       rt::lengthdir_y(blast_force, dir));
  });

  rt::with<obj_bomb>([&](obj_bomb& b) {
    // A bomb already lit keeps its own fuse; without this check each step of the blast would start
    // the short fuse over.
    if (b.exploding == 0 && b.shape_at(b.phy_x(), b.phy_y()).overlaps(me))
      b.light(bomb_fuse_short, false);
  });

  image_xscale += explosion_growth;
  image_yscale += explosion_growth;
  if (image_xscale > 1) rt::instance_destroy(this);
}

void obj_explotion::draw() {
  scr_allow_alpha(1);
  d3d_set_lighting_2(0);
  // Height follows image_xscale, so the blast grows evenly in all three directions.
  r::transform_set(r::mat_translation(x, y, 0) *
                   r::mat_scaling(image_xscale, image_yscale, image_xscale));
  d3d_model_draw_2(global.mod_explotion, prim_triangle_list, global.txt_explotion);
  r::transform_identity();
  d3d_set_lighting_2(1);
  scr_allow_alpha(0);
}
