// Stand-in until the input backends land: scripted events go nowhere.
#include "runtime/input/script.hpp"

namespace rt::input {
void apply_script_event(const ScriptEvent&) {}
}  // namespace rt::input
