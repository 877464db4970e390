/*
 * Draws one room into a square offscreen target and hands the pixels back as a Picture. start()
 * resets the shared game state and makes the target, an enter call parses a room into slot 0 and
 * begins the game there, and draw() can then be called with different camera positions. The view
 * options chosen at construction steer loading, render state and which instances are drawn. The
 * game state is global, so stop() must end one picture before another starts.
 */
#include "support/room_picture.hpp"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "engine/shaders.hpp"
#include "levels/room_data.hpp"
#include "levels/rooms_install.hpp"
#include "runtime/loop.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"

namespace rr = rt::render;

namespace testsupport {

void load_room_textures(bool water) {
  // The handles outlive a reset of global, which is why they are kept here and copied into its
  // members again on each call.
  static std::map<std::string, texture> loaded;
  int n = 0;
  const GlobalTextureEntry* e = global_texture_entries(n);
  for (int i = 0; i < n; ++i) {
    auto it = loaded.find(e[i].name);
    if (it == loaded.end())
      it = loaded
               .emplace(e[i].name, rr::texture_load(std::string(POBBEL_SOURCE_ROOT) +
                                                    "/assets/textures/" + e[i].name + ".png"))
               .first;
    static_cast<GlobalTextures&>(global).*(e[i].member) = it->second;
  }
  if (!water) return;
  static std::vector<texture> frames;
  for (int f = 0; f < 17; ++f) {
    // Frame f is loaded only when the vector does not reach it yet: the first call loads 17 files,
    // and a later one finds size 17 and loads none.
    if (static_cast<int>(frames.size()) <= f)
      frames.push_back(rr::texture_load(std::string(POBBEL_SOURCE_ROOT) +
                                        "/assets/textures/spr_water_" + std::to_string(f) +
                                        ".png"));
    global.txt_water[f] = frames[f];
  }
}

::testing::AssertionResult RoomPicture::start() {
  if (!ensure_test_gl()) return ::testing::AssertionFailure() << "no GL context";
  rt::game_shutdown();
  rt::rooms_reset();
  global = Global{};
  // Comes after global is replaced, since the reset would wipe the handles stored here.
  load_room_textures(view_.water);
  target_ = rr::target_create(view_.size, view_.size);
  if (view_.shader) {
    shaders_create();
    if (!shader_path()) return ::testing::AssertionFailure() << "no shader path";
    global.shader_input = rr::shader_uniform(shd_normal, "input_values");
  }
  return ::testing::AssertionSuccess();
}

void RoomPicture::stop() {
  if (view_.shader) rr::shader_reset();
  rr::target_reset();
  rr::target_free(target_);
  target_ = -1;
  rt::game_shutdown();
  rt::rooms_reset();
  global = Global{};
}

::testing::AssertionResult RoomPicture::enter_text(const std::string& text,
                                                   const std::string& name) {
  levels::RoomData d;
  std::string error;
  if (!levels::parse_room(text, name, d, error)) return ::testing::AssertionFailure() << error;
  levels::install_room(0, std::move(d));
  begin();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult RoomPicture::enter_body(const std::string& name,
                                                   const std::string& body) {
  // A name of "x" gives the header lines "room rm_x" and "size 640 480", followed by the
  // placements.
  return enter_text("room rm_" + name + "\nsize 640 480\n" + body, name);
}

::testing::AssertionResult RoomPicture::enter_file(const std::string& relative) {
  levels::RoomData d;
  std::string error;
  if (!levels::load_room_file(std::string(POBBEL_TEST_DATA) + "/" + relative, d, error))
    return ::testing::AssertionFailure() << error;
  levels::install_room(0, std::move(d));
  begin();
  return ::testing::AssertionSuccess();
}

void RoomPicture::begin() {
  rt::game_begin();
}

Picture RoomPicture::draw(double x, double y) {
  rr::target_set(target_);
  rr::clear(0x000000, 1);
  rr::set_culling(view_.culling);
  rr::set_depth_test(true);
  rr::set_depth_write(true);
  rr::set_alpha_test(true);
  rr::set_alpha_test_ref(128);
  rr::set_blending(false);
  rr::set_fog(false, 0, 0, 1);
  rr::set_ambient(0x404040);
  rr::light_define_direction(0, -1, -1, -2, 0xFFFFFF);
  rr::light_enable(0, true);
  if (view_.lighting == RoomView::Lighting::renderer) rr::set_lighting(true);
  if (view_.lighting == RoomView::Lighting::game) d3d_set_lighting_2(1);
  rr::set_draw_colour(0xFFFFFF);
  rr::set_draw_alpha(1);
  rr::texture_set_repeat(true);
  rr::texture_set_interpolation(false);
  // The eye sits at height 512 and aims one unit towards smaller y on the plane z = 0. With the
  // default field of view of 32.93 that plane shows about 2 * 512 * tan(16.465 degrees), or 303
  // units across, and the default far limit of 520 lies just behind it.
  rr::set_projection_perspective(x, y, 512, x, y - 1, 0, 0, -1, 0, view_.fov, 1.0, 1, view_.zfar);
  if (view_.shader) {
    global.shader_input_cur = -1;
    shader_set_2(shd_normal);
    set_shader_values();
  }
  // The draw phase of the loop: greater depth first, ties in creation order.
  std::vector<rt::Entity*> order;
  for (rt::Entity* e : rt::world().instances())
    if (e->alive() && (!view_.active_only || e->active()) && e->visible) order.push_back(e);
  // The sort must be stable to keep ties in their order: depths 0, 10, 0 are drawn second, first,
  // third.
  std::stable_sort(order.begin(), order.end(),
                   [](rt::Entity* a, rt::Entity* b) { return a->depth > b->depth; });
  for (rt::Entity* e : order) {
    // Each instance starts from the identity, so a transform left by one draw does not move the
    // next.
    rr::transform_identity();
    e->draw();
  }
  rr::transform_identity();
  if (view_.shader) shader_set_2(-1);
  Picture p;
  // Grabbed before target_reset(), while the room's own target is still set.
  EXPECT_TRUE(grab_picture(p));
  rr::target_reset();
  return p;
}

}  // namespace testsupport
