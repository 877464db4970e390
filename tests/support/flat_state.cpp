/*
 * Sets the projection, the transform and five render switches; state not named here, such as fog,
 * stays as it was.
 */
#include "support/flat_state.hpp"

#include "runtime/render/renderer.hpp"

namespace testsupport {

void flat_state(int w, int h) {
  namespace rr = rt::render;
  rr::set_projection_ortho(0, 0, w, h, 0);
  rr::transform_identity();
  rr::set_lighting(false);
  rr::set_culling(false);
  rr::set_depth_test(false);
  rr::set_alpha_test(false);
  rr::set_blending(false);
}

}  // namespace testsupport
