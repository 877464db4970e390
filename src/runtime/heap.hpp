#pragma once
// Handing memory back once a room has been set up. Loading a room frees
// much of what it allocated (decoded images, shader builds, file buffers),
// and the C library keeps freed heap for reuse unless asked to return it.

namespace rt {

// A change to `room` is asked for: drops what was decoded ahead for the
// room on screen and decodes ahead the textures `room` is known to draw
// that are not in the GL (those of its last visit, or the room table's).
void heap_room_requested(int room);
// A room is entered: returns the heap's free pages to the system (and
// decodes ahead as above if no room was asked for).
void heap_room_entered(int room);
// The room's first frames are drawn: puts away the textures and sounds no
// room in reach draws or plays, drops what was decoded ahead and not taken
// (unless another room is asked for), and returns the heap's free pages.
void heap_room_drawn();

}  // namespace rt
