/*
 * Keeps one process-wide platform descriptor and answers questions about it. It starts with the
 * kind the preprocessor picks for the build, and callers can change it through the reference that
 * platform() returns. The rule checks read the kind again at each call, so a change takes effect
 * at once, until a reset undoes it. A single name table serves both directions of the name lookup.
 */
#include "runtime/platform.hpp"

namespace rt {
namespace {

constexpr PlatformKind build_kind() {
#if defined(_WIN32)
  return PlatformKind::windows;
#elif defined(__ANDROID__)
  return PlatformKind::android;
#elif defined(__APPLE__)
  return PlatformKind::macos;
#else
  return PlatformKind::linux_desktop;
#endif
}

struct Name {
  PlatformKind kind;
  const char* name;
};
constexpr Name kNames[] = {
    {PlatformKind::windows, "windows"},
    {PlatformKind::macos, "macos"},
    {PlatformKind::linux_desktop, "linux"},
    {PlatformKind::android, "android"},
    {PlatformKind::ios, "ios"},
    {PlatformKind::tizen, "tizen"},
    {PlatformKind::win8, "win8"},
    {PlatformKind::winphone, "winphone"},
    {PlatformKind::uwp, "uwp"},
};

Platform g_platform{build_kind()};

}  // namespace

Platform& platform() {
  return g_platform;
}
void platform_reset() {
  // Assigns a whole new value, so version, shaders and touch return to their defaults too;
  // references handed out earlier stay valid and see the reset.
  g_platform = Platform{build_kind()};
}

// The match is exact, case included; on failure out keeps its old value.
bool platform_kind_from_name(std::string_view name, PlatformKind& out) {
  for (const auto& n : kNames) {
    if (name == n.name) {
      out = n.kind;
      return true;
    }
  }
  return false;
}

const char* platform_kind_name(PlatformKind kind) {
  for (const auto& n : kNames)
    if (n.kind == kind) return n.name;
  return "unknown";
}

bool platform_legacy_models() {
  auto k = g_platform.kind;
  return k == PlatformKind::uwp || k == PlatformKind::win8 || k == PlatformKind::winphone;
}

bool platform_forced_texcoord() {
  auto k = g_platform.kind;
  return k == PlatformKind::macos || k == PlatformKind::android || k == PlatformKind::linux_desktop;
}

bool platform_is_desktop() {
  auto k = g_platform.kind;
  return k == PlatformKind::windows || k == PlatformKind::macos || k == PlatformKind::linux_desktop;
}

bool platform_can_quit() {
  // iOS and the Windows store platforms do not let an app close itself.
  auto k = g_platform.kind;
  return !(k == PlatformKind::ios || k == PlatformKind::uwp || k == PlatformKind::win8 ||
           k == PlatformKind::winphone);
}

}  // namespace rt
