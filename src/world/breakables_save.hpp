#pragma once
// The profile records of the breakables: challenge counters and the
// first-time keys of vases and rocks, filed under the level of the room's
// couch.
#include <string>

// The first break or roll of item `id` of the room: with the ghost cheat
// off and the key SECTION / "level,id" unset, sets it and raises the
// challenge. A room without a couch has no level to file the item under and
// records nothing. Runs inside an open file.
void breakables_record_first(const char* section, double id, int challenge);
