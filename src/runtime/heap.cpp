#include "runtime/heap.hpp"

#include <malloc.h>

#include <string>
#include <vector>

#include "runtime/audio/audio.hpp"
#include "runtime/render/image_preload.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/data_dir.hpp"
#include "runtime/room.hpp"
#include "runtime/room_images.hpp"

namespace rt {
namespace {

// Fixed limits instead of the C library's sliding ones. Large blocks
// (decoded images, file buffers, sound) get pages of their own that go back
// to the system when freed, whichever thread freed them; the sliding limit
// would keep later ones in the worker threads' heaps for good. The top of
// the heap is kept up to a size that covers one drawn frame's temporary
// blocks, so steady frames do not hand pages back and fault them in again.
// Two heaps for all threads instead of one per thread up to eight per core:
// the GL's rasteriser and compiler threads, the image decoders and the
// mixer each kept a heap of their own with pages touched in it (about 1.5
// MB with a window); two keep the decoders from queueing on one lock at
// start-up. Set before main, ahead of every thread.
const bool g_limits_set = [] {
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
  mallopt(M_ARENA_MAX, 2);
  return true;
}();

}  // namespace

namespace {
// The room whose images are being decoded ahead, -1 for none.
int g_ahead_room = -1;

void decode_ahead(int room) {
  g_ahead_room = room;
  std::vector<std::string> files;
  if (room >= 0 && room < static_cast<int>(rooms().size()))
    if (const RoomImages* r = room_first_images(rooms()[room].name))
      for (const std::string& f : r->files)
        files.push_back(data_path("assets/textures/" + f + ".png"));
  render::textures_room_ahead(room, files);
}
}  // namespace

void heap_room_requested(int room) {
  if (room == g_ahead_room) return;
  // What the room on screen had decoded ahead and did not take goes first.
  render::preload_images_stop();
  decode_ahead(room);
}

void heap_room_entered(int room) {
  // A room entered without being asked for (start-up, a game restart)
  // starts its decoding here; one asked for has started it, and so has the
  // room a room being set up said it goes on to.
  if (g_ahead_room < 0) {
    render::preload_images_stop();
    decode_ahead(room);
  }
  if (g_ahead_room == room) g_ahead_room = -1;
  malloc_trim(0);
  render::textures_room_entered(room);
  audio::room_entered();
}

void heap_room_drawn() {
  // The images decoded ahead that the first frames did not take go first,
  // unless they are for the room asked for next.
  if (g_ahead_room < 0) render::preload_images_stop();
  render::textures_put_away_unreached();
  audio::put_away_unheard();
  malloc_trim(0);
}

}  // namespace rt
