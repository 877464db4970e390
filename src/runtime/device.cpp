/*
 * Holds the process-wide window and device state and passes changes on to SDL while its video part
 * is running. observe_event turns system events into the flags behind suspended. A question gets
 * an id from ask_question; its answer comes from the handler, a dialog thread or at once, and
 * answer_question queues it until poll_answer takes it, oldest first. The mutex covers that queue,
 * not the other fields.
 */
#include "runtime/device.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "runtime/input/input.hpp"
#include "runtime/platform.hpp"

namespace rt::device {
namespace {

struct State {
  // Kept apart from `minimised`, so that restoring the window does not end a suspension the system
  // asked for.
  bool background = false;
  bool minimised = false;
  bool cursor = true;
  bool awake = false;
  DialogHandler handler;
  int next_question = 1;
  std::mutex mutex;  // answers may come from a dialog's own thread
  std::deque<std::pair<int, bool>> answers;
};

State& S() {
  static State s;
  return s;
}

bool video() {
  return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// A real box only where there is a screen to show it on.
bool boxes() {
  if (!video()) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

}  // namespace

bool suspended() {
  return S().background || S().minimised;
}

int display_width() {
  SDL_DisplayMode m;
  // A failed query or a width of 0 also falls back to the window.
  if (video() && SDL_GetCurrentDisplayMode(0, &m) == 0 && m.w > 0) return m.w;
  return input::window_width();
}
int display_height() {
  SDL_DisplayMode m;
  if (video() && SDL_GetCurrentDisplayMode(0, &m) == 0 && m.h > 0) return m.h;
  return input::window_height();
}
double display_dpi() {
  float d = 0;
  if (video() && SDL_GetDisplayDPI(0, &d, nullptr, nullptr) == 0 && d > 0) return d;
  return 96;
}

void set_cursor_visible(bool show) {
  S().cursor = show;
  if (video()) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}
bool cursor_visible() {
  return S().cursor;
}

void set_keep_awake(bool on) {
  S().awake = on;
  // SDL words this the other way round: keeping awake means disabling the screen saver.
  if (video()) on ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}
bool keep_awake() {
  return S().awake;
}

bool touch_available() {
  return platform().touch || SDL_GetNumTouchDevices() > 0;
}

void show_message(const std::string& text) {
  State& s = S();
  if (s.handler.message) return s.handler.message(text);
  std::fprintf(stderr, "message: %s\n", text.c_str());
  if (!boxes()) return;
  // The game does not wait for the box.
  std::thread([text] {
    // The lambda holds its own copy of the text, since the caller's string may be gone by the time
    // this runs.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Pobbel the Mottlepuff", text.c_str(),
                             nullptr);
  }).detach();
}

int ask_question(const std::string& text) {
  State& s = S();
  // Taken before any answer can exist. The handler may answer inside its call, so an answer can be
  // queued before the asker has the id.
  int id = s.next_question++;
  if (s.handler.question) {
    s.handler.question(id, text);
    return id;
  }
  std::fprintf(stderr, "question: %s\n", text.c_str());
  if (!boxes()) {
    // Queued like a real answer, so callers need just the one way of receiving it.
    answer_question(id, false);
    return id;
  }
  std::thread([id, text] {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.title = "Pobbel the Mottlepuff";
    box.message = text.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int hit = 0;
    if (SDL_ShowMessageBox(&box, &hit) != 0) hit = 0;
    // Only button 1 means yes; a box that failed or was closed without a choice counts as no.
    answer_question(id, hit == 1);
  }).detach();
  return id;
}

bool poll_answer(int& id, bool& yes) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  // With nothing waiting, `id` and `yes` keep their old values.
  if (s.answers.empty()) return false;
  id = s.answers.front().first;
  yes = s.answers.front().second;
  s.answers.pop_front();
  return true;
}

void set_dialog_handler(DialogHandler h) {
  S().handler = std::move(h);
}

void answer_question(int id, bool yes) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.answers.emplace_back(id, yes);
}

void observe_event(const SDL_Event& e) {
  State& s = S();
  switch (e.type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      s.background = true;
      break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      s.background = false;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) s.minimised = true;
      if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
          e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
        s.minimised = false;
      break;
  }
}

void reset() {
  // next_question runs on: a box still open from before may yet answer, and its id must not match
  // a newer question.
  State& s = S();
  s.background = s.minimised = false;
  s.cursor = true;
  s.awake = false;
  s.handler = {};
  std::lock_guard<std::mutex> lock(s.mutex);
  s.answers.clear();
}

}  // namespace rt::device
