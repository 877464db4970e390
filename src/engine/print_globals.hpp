#pragma once
// Adds the engine's globals (the model handles) to the names that
// pobbel-sim's `--print globals` shows. Safe to call more than once.
void register_global_prints();
