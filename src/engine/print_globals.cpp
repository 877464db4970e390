/*
 * Registers a getter for each global model handle, which reads the handle when called, not when
 * registered.
 */
#include "engine/print_globals.hpp"

#include "engine/globals.hpp"
#include "runtime/printables.hpp"

void register_global_prints() {
  int count = 0;
  const GlobalModelEntry* entries = global_model_entries(count);
  for (int i = 0; i < count; ++i) {
    auto member = entries[i].member;
    rt::print_register_number(entries[i].name, [member] { return global.*member; });
  }
}
