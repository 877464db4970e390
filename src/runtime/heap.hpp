#pragma once
// Handing memory back once a room has been set up. Loading a room frees
// much of what it allocated (decoded images, shader builds, file buffers),
// and the C library keeps freed heap for reuse unless asked to return it.

namespace rt {

// Drops the images decoded ahead that nothing took (a later load reads its
// file itself) and returns the heap's free pages to the system. Cheap
// enough for a room change; never call it per step.
void heap_settle();

// A change to `room` is asked for: drops what was decoded ahead for the
// room on screen and decodes ahead the textures `room` is known to draw
// that are not in the GL (those of its last visit, or the room table's).
void heap_room_requested(int room);
// A room is entered: settles the heap (and decodes ahead as above if no
// room was asked for).
void heap_room_entered(int room);
// The room's first frames are drawn: puts away the textures and sounds no
// room in reach draws or plays, then settles the heap.
void heap_room_drawn();

}  // namespace rt
