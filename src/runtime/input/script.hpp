#pragma once
// Scripted input: one event a line, "STEP EVENT ARGS", '#' starts a comment.
// Events: key_down CODE, key_up CODE, mouse_move X Y, mouse_down left|right,
// mouse_up left|right, touch_down I X Y, touch_move I X Y, touch_up I,
// pad_connect SLOT "DESCRIPTION" BUTTONS AXES, pad_button SLOT RAW 0|1,
// pad_axis SLOT RAW VALUE, pad_disconnect SLOT, resize W H.
#include <string>
#include <string_view>
#include <vector>

namespace rt::input {

struct ScriptEvent {
  int step = 0;
  std::string kind;
  std::vector<std::string> args;  // a quoted argument arrives without its quotes
  int line = 0;
};

// Parses a whole script; on a bad line returns false with "LINE: message".
bool parse_script(std::string_view text, std::vector<ScriptEvent>& out, std::string& error);

// Feeds one event to the input backends through the same path as live
// input. Events are applied at the start of their step, before begin-step.
void apply_script_event(const ScriptEvent& e);

}  // namespace rt::input
