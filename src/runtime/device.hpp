#pragma once
// Window and device facts other than drawing: whether the system has
// suspended the game, the display's size and density, the system cursor,
// keeping the display awake, touch screens, and message boxes.
#include <functional>
#include <string>

union SDL_Event;

namespace rt::device {

// True between the system's "going to the background" and "back in front"
// (or while the window is minimised).
bool suspended();
// The display the window is on; without a display, the window size and 96.
int display_width();
int display_height();
double display_dpi();
// The system cursor over the window.
void set_cursor_visible(bool show);
bool cursor_visible();
// Keeps the display from sleeping while on.
void set_keep_awake(bool on);
bool keep_awake();
// A touch screen is attached now (asked anew at every call).
bool touch_available();

// Message boxes. A message returns at once; a question's answer arrives
// later through poll_answer. Without a display both are written to the log
// and a question is answered no.
void show_message(const std::string& text);
int ask_question(const std::string& text);
bool poll_answer(int& id, bool& yes);
// Replaces the boxes (tests, tools): the handler sees every message and
// question; questions are answered with answer_question.
struct DialogHandler {
  std::function<void(const std::string&)> message;
  std::function<void(int id, const std::string&)> question;
};
void set_dialog_handler(DialogHandler h);
void answer_question(int id, bool yes);

// The input pump hands every SDL event here first.
void observe_event(const SDL_Event& e);
void reset();

}  // namespace rt::device
