#pragma once
// The platform descriptor. A build folds it to its own kind; tests and
// pobbel-sim may set any kind so that every platform's rules run here.
#include <string>
#include <string_view>

namespace rt {

// The game's platform kinds; pobbel-sim names them windows, macos, linux,
// android, ios, tizen, win8, winphone and uwp.
enum class PlatformKind {
  windows,
  macos,
  linux_desktop,
  android,
  ios,
  tizen,
  win8,
  winphone,
  uwp,
};

struct Platform {
  PlatformKind kind = PlatformKind::linux_desktop;
  double version = 0;   // the system's version number, 0 when unknown
  bool shaders = true;  // the device can run shader programs
  bool touch = false;   // a touch screen is present
};

// The descriptor in force. Mutable for tests and the simulator.
Platform& platform();
// Resets the descriptor to the build's own values.
void platform_reset();

// Parses "windows", "macos", ..., "uwp"; false when the name is unknown.
bool platform_kind_from_name(std::string_view name, PlatformKind& out);
const char* platform_kind_name(PlatformKind kind);

inline bool platform_is(PlatformKind k) {
  return platform().kind == k;
}
inline bool platform_is_android() {
  return platform_is(PlatformKind::android);
}
// UWP, Windows 8 and Windows Phone hold models as legacy meshes.
bool platform_legacy_models();
// macOS, Android and Linux carry a texture coordinate in every vertex format.
bool platform_forced_texcoord();
// Desktop systems with a keyboard as the main device.
bool platform_is_desktop();
// Platforms whose rules allow a game to quit itself.
bool platform_can_quit();

}  // namespace rt
