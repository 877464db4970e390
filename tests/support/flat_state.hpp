#pragma once
// The plain state most picture tests draw in: pixel coordinates from the top
// left of a w by h target, no transform, no lighting, culling, depth test,
// alpha test or blending. Tests switch on what they look at afterwards.

namespace testsupport {

void flat_state(int w, int h);

}  // namespace testsupport
