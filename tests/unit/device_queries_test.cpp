// Device facts over SDL without a window: suspension from the system's
// events, message boxes and questions, cursor and keep-awake state.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "runtime/device.hpp"
#include "runtime/input/input.hpp"

namespace {

// Input and device state are shared by the whole process, so both are reset before each test. The
// pump at the end of SetUp takes events that are already queued, so that a test's first pump
// handles its own.
class Device : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rt::input::init());
    rt::input::reset();
    rt::device::reset();
    rt::input::pump_events();
  }
  void TearDown() override { rt::device::reset(); }
  // Queues one event and changes no device state by itself; that happens in the next pump_events.
  // SDL_PushEvent returns 1 only when the event was really queued, not when it was filtered out or
  // failed.
  static void push(Uint32 type, Uint8 window_event = 0) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.window.event = window_event;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
};

TEST_F(Device, SuspendedBetweenBackgroundAndForeground) {
  EXPECT_FALSE(rt::device::suspended());
  push(SDL_APP_DIDENTERBACKGROUND);
  rt::input::pump_events();
  EXPECT_TRUE(rt::device::suspended());
  push(SDL_APP_DIDENTERFOREGROUND);
  rt::input::pump_events();
  EXPECT_FALSE(rt::device::suspended());
  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
  rt::input::pump_events();
  EXPECT_TRUE(rt::device::suspended());
  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
  rt::input::pump_events();
  EXPECT_FALSE(rt::device::suspended());
}

// With no dialog handler set, the answer is ready as soon as the question is asked. yes starts as
// true so that false proves it was written, and the second poll shows that an answer is handed out
// once.
TEST_F(Device, QuestionsWithoutADisplayAreAnsweredNo) {
  int id = rt::device::ask_question("Overwrite profile 1?");
  int got = 0;
  bool yes = true;
  ASSERT_TRUE(rt::device::poll_answer(got, yes));
  EXPECT_EQ(got, id);
  EXPECT_FALSE(yes);
  EXPECT_FALSE(rt::device::poll_answer(got, yes));
}

TEST_F(Device, QuestionsAnsweredLaterByAHandler) {
  int asked = 0;
  // The handler writes to a local of this test through a reference, so it must not be called after
  // the test body ends. It receives the same id that ask_question returns, which is how the answer
  // finds its question.
  rt::device::set_dialog_handler({nullptr, [&](int id, const std::string&) { asked = id; }});
  int id = rt::device::ask_question("Import?");
  int got = 0;
  bool yes = false;
  EXPECT_FALSE(rt::device::poll_answer(got, yes));  // not yet
  rt::device::answer_question(asked, true);
  ASSERT_TRUE(rt::device::poll_answer(got, yes));
  EXPECT_EQ(got, id);
  EXPECT_TRUE(yes);
}

TEST_F(Device, CursorKeepAwakeAndDisplayFallbacks) {
  rt::device::set_cursor_visible(false);
  EXPECT_FALSE(rt::device::cursor_visible());
  rt::device::set_keep_awake(true);
  EXPECT_TRUE(rt::device::keep_awake());
  rt::input::set_window_size(800, 600);
  // No video here: the window stands in for the display.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    EXPECT_EQ(rt::device::display_width(), 800);
    EXPECT_EQ(rt::device::display_height(), 600);
    EXPECT_EQ(rt::device::display_dpi(), 96);
  }
}

}  // namespace
