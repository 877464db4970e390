#pragma once
// Small overlay routines shared by the HUD, the cards and the menu overlay:
// the cheat note, the touch joystick, and
// leaving pointer mode.
#include <string>

// The plate routines (scr_draw_black_back_start, scr_draw_black_back,
// scr_draw_black_back_end) live with the HUD in presentation/hud.hpp.
// The cheat note at the bottom centre while a cheat is on.
void scr_draw_cheat_active_text(const std::string& str_cheat_mode);
// The on-screen touch joystick while it is held or fading out.
void scr_draw_touch_joystick();
// Leaves pointer mode and stores that in the shared file.
void scr_disable_show_pause_button();

// Shapes in overlay pixels, in the current draw colour and alpha.
void draw_rounded_rect(double x1, double y1, double x2, double y2, double r, bool outline);
void draw_filled_rect(double x1, double y1, double x2, double y2);
// A texture stretched over a rectangle, tinted by the draw colour and alpha;
// nothing without a texture.
void draw_image_rect(int tex, double x, double y, double w, double h);
void draw_filled_circle(double x, double y, double r);
void draw_filled_triangle(double x1, double y1, double x2, double y2, double x3, double y3);
