// The input backends over real SDL: its event queue, and virtual joysticks
// standing in for pads.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/input/input.hpp"
#include "runtime/input/script.hpp"
#include "runtime/platform.hpp"

using namespace rt::input;

namespace {

// Input state and the platform record are global, so each test resets them on the way in and again
// on the way out. A "step" in these tests is one call of pump_events: pressed and released answers
// last until the next pump, held answers stay until the key, button or finger goes up.
class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::platform_reset();
    // A fatal failure here makes gtest skip the test body, so no test runs on a backend that did
    // not start.
    ASSERT_TRUE(init());
    reset();
    pump_events();  // drain whatever SDL had queued
    // The sizes come after the drain because a queued window event could otherwise replace them.
    // Touch positions are fractions of this window.
    set_window_size(800, 600);
    set_overlay_size(0, 0);
  }
  void TearDown() override {
    reset();
    rt::platform_reset();
  }
  // Runs script lines (all of one step) and pumps that step.
  void step(const std::string& lines = "") {
    // The step number of a parsed event is not looked at here: every line lands in the one pump
    // below. An empty text still pumps, which is how a test lets a step pass with no new input.
    std::vector<ScriptEvent> events;
    std::string error;
    // ASSERT leaves only this helper, so after a parse error the calling test goes on, marked as
    // failed, with nothing applied or pumped.
    ASSERT_TRUE(parse_script(lines, events, error)) << error;
    for (const auto& e : events) apply_script_event(e);
    pump_events();
  }
  static void push_key(SDL_Keycode sym, bool down) {
    SDL_Event e;
    // The event is a union on the stack, so it is cleared to keep stray bytes out of fields such
    // as the repeat count. SDL copies it into its queue, which is why a local is enough.
    SDL_zero(e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
};

TEST_F(Input, KeysByTheGameCodesOfThePlatform) {
  push_key(SDLK_SPACE, true);
  push_key(SDLK_LSHIFT, true);
  pump_events();
  EXPECT_TRUE(key_held(32));
  EXPECT_TRUE(key_pressed(32));
  EXPECT_FALSE(key_held(62));
  EXPECT_TRUE(key_held(160));
  EXPECT_TRUE(key_held(16));  // either shift holds the generic code
  // A pump with no new events ends the press but not the hold.
  pump_events();
  EXPECT_TRUE(key_held(32));
  EXPECT_FALSE(key_pressed(32));
  push_key(SDLK_SPACE, false);
  pump_events();
  EXPECT_FALSE(key_held(32));
  EXPECT_TRUE(key_released(32));
  pump_events();
  EXPECT_FALSE(key_released(32));

  // The kind changes long after init, so the key table must be chosen by the platform at the time
  // of the event and not once at start-up.
  rt::platform().kind = rt::PlatformKind::android;
  push_key(SDLK_RETURN, true);
  push_key(SDLK_KP_ENTER, true);
  // Android reports the arrows by the desktop codes and Back as 8.
  push_key(SDLK_LEFT, true);
  push_key(SDLK_DOWN, true);
  push_key(SDLK_AC_BACK, true);
  push_key(SDLK_a, true);
  pump_events();
  EXPECT_TRUE(key_held(66));
  EXPECT_TRUE(key_held(160));
  EXPECT_FALSE(key_held(13));
  EXPECT_TRUE(key_held(37));
  EXPECT_TRUE(key_held(40));
  EXPECT_TRUE(key_held(8));
  EXPECT_TRUE(key_held(29));
  // The letter a answers to 29 here, and its desktop code stays silent.
  EXPECT_FALSE(key_held(65));
}

// Pressed and released have to be noted as the events arrive. Comparing the held state of two
// steps would miss this tap, since the key is up before and after it.
TEST_F(Input, TapWithinOneStepIsPressedAndReleasedButNotHeld) {
  step("0 key_down 90\n0 key_up 90\n");
  EXPECT_TRUE(key_pressed(90));
  EXPECT_TRUE(key_released(90));
  EXPECT_FALSE(key_held(90));
  // Two shifts share the generic code: it stays held until both are up.
  step("0 key_down 160\n0 key_down 161\n0 key_up 160\n");
  // 160 is up again but 161 still holds 16; the release of 16 comes with the second shift, in the
  // next step.
  EXPECT_TRUE(key_held(16));
  step("0 key_up 161\n");
  EXPECT_FALSE(key_held(16));
  EXPECT_TRUE(key_released(16));
}

TEST_F(Input, TouchIsNeverAMousePress) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_FINGERDOWN;
  // SDL's finger ids are arbitrary numbers. The first finger down becomes pointer 0 whatever its
  // id.
  e.tfinger.fingerId = 77;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  SDL_zero(e);  // the mouse press SDL makes up from a touch
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  pump_events();
  EXPECT_TRUE(pointer_pressed(0));
  // The made-up press is told from a real one by its mouse id. If it got through, one tap would
  // count both as a touch and as a click.
  EXPECT_FALSE(mouse_pressed(mb_left));
  EXPECT_FALSE(mouse_held(mb_left));
  // Fractions times the window size: 0.5 of 800 is 400 and 0.25 of 600 is 150.
  EXPECT_DOUBLE_EQ(pointer_x(0), 400);
  EXPECT_DOUBLE_EQ(pointer_y(0), 150);
  EXPECT_EQ(last_pointer_kind(), PointerKind::touch);
}

TEST_F(Input, FourFingersInOverlayCoordinates) {
  // The overlay is half the window each way, so window point 700,500 reads as 350,250 in overlay
  // coordinates.
  set_overlay_size(400, 300);
  step("0 touch_down 0 100 100\n0 touch_down 3 700 500\n");
  EXPECT_TRUE(pointer_pressed(0));
  EXPECT_TRUE(pointer_held(3));
  EXPECT_FALSE(pointer_held(1));
  EXPECT_NEAR(pointer_gui_x(3), 350, 0.01);
  EXPECT_NEAR(pointer_gui_y(3), 250, 0.01);
  step("0 touch_move 3 600 400\n0 touch_up 0\n");
  // A lifted finger is released and no longer held in the same step, while pointer 3 keeps its own
  // state and moves to 600 / 2 = 300.
  EXPECT_TRUE(pointer_released(0));
  EXPECT_FALSE(pointer_held(0));
  EXPECT_NEAR(pointer_gui_x(3), 300, 0.01);
  // The mouse takes pointer 0 back when it moves.
  step("0 mouse_move 20 40\n0 mouse_down left\n");
  EXPECT_TRUE(mouse_pressed(mb_left));
  EXPECT_TRUE(pointer_pressed(0));
  EXPECT_NEAR(pointer_gui_x(0), 10, 0.01);
  // An index with no pointer behind it, even a negative one, answers false or 0.
  EXPECT_FALSE(pointer_held(5));
  EXPECT_EQ(pointer_gui_x(-1), 0);
}

TEST_F(Input, ResizeReachesTheWindowOwner) {
  int seen_w = 0;
  // The handler is handed more than window events, hence the type check. For a resize, data1
  // carries the new width.
  set_passthrough([&](const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT) seen_w = e.window.data1;
  });
  step("0 resize 1280 720\n");
  // The handler refers to a local of this test, so it must be gone before the test returns.
  set_passthrough(nullptr);
  EXPECT_EQ(seen_w, 1280);
  EXPECT_EQ(window_width(), 1280);
  EXPECT_EQ(window_height(), 720);
}

TEST_F(Input, PadsTakeTheirSlotsAndKeepTheirDescription) {
  EXPECT_TRUE(pad_supported());
  // Four slots are reported with no pad at all. A pad in slot 5 raises this to 6, the highest used
  // slot plus one.
  EXPECT_EQ(pad_slot_count(), 4);
  step(
      "0 pad_connect 0 \"usb gamepad           \" 11 2\n0 pad_connect 5 \"PS3 Controller\" 13 4\n");
  EXPECT_TRUE(pad_connected(0));
  EXPECT_TRUE(pad_connected(5));
  EXPECT_FALSE(pad_connected(1));
  // The padding spaces belong to the description and must survive, since a comparison with the
  // full name would fail without them.
  EXPECT_EQ(pad_description(0), "usb gamepad           ");
  EXPECT_EQ(pad_button_count(5), 13);
  EXPECT_EQ(pad_axis_count(5), 4);
  EXPECT_EQ(pad_slot_count(), 6);
  // A slot that is taken refuses a second pad.
  EXPECT_FALSE(virtual_pad_attach(0, "other", 4, 2));
}

TEST_F(Input, PadButtonsAndAxesByRawAndStandardIds) {
  // The pad gets a step of its own, so it is open before the lines that press its buttons are
  // applied.
  step("0 pad_connect 1 \"Test Pad\" 15 6\n");
  step("0 pad_button 1 0 1\n0 pad_button 1 12 1\n0 pad_axis 1 0 0.5\n0 pad_axis 1 1 -7\n");
  // One control answers to two ids: raw button 0 is also std_face1, and raw 12 is std_padd. SDL
  // has no mapping for this pad, so the backend's own layout applies.
  EXPECT_TRUE(pad_button_held(1, 0));
  EXPECT_TRUE(pad_button_pressed(1, 0));
  EXPECT_TRUE(pad_button_held(1, std_face1));
  EXPECT_TRUE(pad_button_held(1, std_padd));
  EXPECT_FALSE(pad_button_held(1, std_face2));
  // SDL keeps an axis as a 16-bit integer, so 0.5 comes back only approximately.
  EXPECT_NEAR(pad_axis(1, 0), 0.5, 1e-4);
  EXPECT_NEAR(pad_axis(1, std_axislh), 0.5, 1e-4);
  EXPECT_DOUBLE_EQ(pad_axis(1, std_axislv), -1);  // clamped
  // The unmapped id never fires and reads 0.
  EXPECT_FALSE(pad_button_held(1, kUnmapped));
  EXPECT_EQ(pad_axis(1, kUnmapped), 0);
  // Ids beyond the pad's 15 buttons and 6 axes get the same quiet answer.
  EXPECT_FALSE(pad_button_held(1, 400));
  EXPECT_EQ(pad_axis(1, 99), 0);
  step();
  EXPECT_TRUE(pad_button_held(1, 0));
  EXPECT_FALSE(pad_button_pressed(1, 0));
  step("0 pad_button 1 0 0\n");
  EXPECT_FALSE(pad_button_held(1, std_face1));
  EXPECT_TRUE(pad_button_released(1, std_face1));
  EXPECT_TRUE(pad_button_released(1, 0));
  // The triggers read as buttons from the slot's threshold.
  pad_set_threshold(1, 0.13);
  step("0 pad_axis 1 4 0.2\n");
  // 0.2 on axis 4 is over the threshold of 0.13. The other trigger's axis was not moved and stays
  // below it.
  EXPECT_TRUE(pad_button_held(1, std_shoulderlb));
  EXPECT_FALSE(pad_button_held(1, std_shoulderrb));
}

TEST_F(Input, KnownControllersMapThroughSdl) {
  // The last argument makes SDL treat the pad as a game controller, so its raw numbers follow
  // SDL's controller enums and the standard ids go through SDL's mapping instead of the fallback
  // layout.
  ASSERT_TRUE(virtual_pad_attach(3, "Known Pad", SDL_CONTROLLER_BUTTON_MAX, SDL_CONTROLLER_AXIS_MAX,
                                 0, true));
  pump_events();
  ASSERT_TRUE(pad_connected(3));
  ASSERT_TRUE(virtual_pad_button(3, SDL_CONTROLLER_BUTTON_START, true));
  ASSERT_TRUE(virtual_pad_button(3, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
  ASSERT_TRUE(virtual_pad_axis(3, SDL_CONTROLLER_AXIS_RIGHTY, -0.75));
  ASSERT_TRUE(virtual_pad_axis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.6));
  pump_events();
  EXPECT_TRUE(pad_button_held(3, std_start));
  EXPECT_TRUE(pad_button_pressed(3, std_start));
  EXPECT_FALSE(pad_button_held(3, std_select));
  EXPECT_TRUE(pad_button_held(3, std_padl));
  EXPECT_NEAR(pad_axis(3, std_axisrv), -0.75, 1e-3);
  // The pull of 0.8 passes the threshold a slot starts with, but not the 0.85 set next.
  EXPECT_TRUE(pad_button_held(3, std_shoulderrb));
  // SDL reads a trigger's whole travel as 0 to 1: 0.6 of the raw axis's
  // range from its middle is 0.8 of the trigger.
  pad_set_threshold(3, 0.85);
  pump_events();
  EXPECT_FALSE(pad_button_held(3, std_shoulderrb));
}

TEST_F(Input, HatsAreFourRawButtonsAfterTheButtons) {
  ASSERT_TRUE(virtual_pad_attach(2, "Hat Pad", 4, 2, 1));
  pump_events();
  // Each hat adds four buttons after the real ones: 4 + 1 * 4 = 8, with ids 4 to 7 for the hat. A
  // diagonal holds two of them at once.
  EXPECT_EQ(pad_button_count(2), 8);
  ASSERT_TRUE(virtual_pad_hat(2, 0, SDL_HAT_LEFT | SDL_HAT_UP));
  pump_events();
  EXPECT_TRUE(pad_button_held(2, 4));   // up
  EXPECT_TRUE(pad_button_held(2, 7));   // left
  EXPECT_FALSE(pad_button_held(2, 5));  // right
  EXPECT_TRUE(pad_button_held(2, std_padl));
  EXPECT_TRUE(pad_button_held(2, std_padu));
}

TEST_F(Input, UnpluggedPadReadsNothingFromTheNextStep) {
  step("0 pad_connect 0 \"Pad\" 4 2\n");
  step("0 pad_button 0 1 1\n0 pad_axis 0 0 0.8\n");
  ASSERT_TRUE(pad_button_held(0, 1));
  // SDL loses the device in the middle of a step: this step's answers hold.
  SDL_JoystickDetachVirtual(0);
  EXPECT_TRUE(pad_button_held(0, 1));
  EXPECT_NEAR(pad_axis(0, 0), 0.8, 1e-4);
  pump_events();
  EXPECT_FALSE(pad_connected(0));
  EXPECT_FALSE(pad_button_held(0, 1));
  // Losing the pad clears its buttons without a release, so game code waiting for one does not
  // fire.
  EXPECT_FALSE(pad_button_released(0, 1));
  EXPECT_EQ(pad_axis(0, 0), 0);
  EXPECT_EQ(pad_description(0), "");
  // The next pad takes the freed slot.
  step("0 pad_connect 0 \"Again\" 4 2\n");
  EXPECT_EQ(pad_description(0), "Again");
}

TEST_F(Input, DescriptionsWithOddBytesAreCleaned) {
  // The literal is split because a hex escape takes in every hex digit after it, and the A would
  // become part of it.
  EXPECT_EQ(clean_description("Pad\x01\x7f"
                              "A"),
            "Pad??A");
  // A complete UTF-8 sequence passes unchanged.
  EXPECT_EQ(clean_description("Caf\xc3\xa9"), "Caf\xc3\xa9");
  // The lead byte lacks its continuation byte, so it alone is replaced; the bracket after it is
  // kept.
  EXPECT_EQ(clean_description("bad\xc3(x"), "bad?(x");
  EXPECT_EQ(clean_description("\xff\xfe"), "??");
  EXPECT_EQ(clean_description(nullptr), "");
  // The result is cut at 255 bytes.
  EXPECT_EQ(clean_description(std::string(400, 'x').c_str()).size(), 255u);
}

// Plays five steps live while recording, then feeds the recording back and compares what the game
// would read after each pump.
TEST_F(Input, RecordingReplaysToTheSameSnapshots) {
  record_start();
  std::vector<std::string> steps = {
      "0 key_down 37\n0 pad_connect 2 \"Rec Pad\" 6 2\n",
      "0 mouse_move 30 40\n0 mouse_down left\n0 pad_button 2 3 1\n",
      "0 key_up 37\n0 touch_down 1 200 100\n0 pad_axis 2 1 -0.5\n",
      "0 mouse_up left\n0 touch_up 1\n0 pad_disconnect 2\n",
      "",
  };
  // Mixes held states, one-step edges, positions and pad data, so an event that is replayed a step
  // early or late changes the text.
  auto snapshot = [] {
    std::string s;
    s += std::to_string(key_held(37)) + std::to_string(key_pressed(37)) +
         std::to_string(key_released(37));
    s += std::to_string(mouse_held(mb_left)) + std::to_string(pointer_pressed(1)) + " ";
    s += std::to_string(mouse_x()) + "," + std::to_string(pointer_x(1)) + " ";
    s += std::to_string(pad_connected(2)) + std::to_string(pad_button_held(2, 3)) + " ";
    s += std::to_string(pad_axis(2, 1)) + pad_description(2);
    return s;
  };
  std::vector<std::string> live;
  for (const auto& s : steps) {
    step(s);
    live.push_back(snapshot());
  }
  std::string recording = record_stop();
  EXPECT_NE(recording.find("pad_connect 2 \"Rec Pad\" 6 2"), std::string::npos) << recording;

  // Replay must start from the same blank state as the live run, without leftovers in the queue.
  reset();
  pump_events();
  std::string error;
  ASSERT_TRUE(replay_start(recording, error)) << error;
  for (size_t i = 0; i < steps.size(); ++i) {
    // During a replay the pump itself supplies the recorded events of its step, so nothing is
    // applied by hand.
    pump_events();
    EXPECT_EQ(snapshot(), live[i]) << "step " << i << "\n" << recording;
  }
  // The replay ends by itself, and the empty last step counts as one of its steps.
  EXPECT_FALSE(replaying());
}

}  // namespace
