/*
 * Keeps the tutorial's sign texts with their positions and draws them all in one flat layer.
 * create picks the language and measures each text once; draw then lays every plate and puts the
 * texts over them in a second pass. Positions are stored in sign units, twice the room's, and the
 * accessors halve them for callers that work in room units.
 */
#include "frontend/tutorial.hpp"

#include "engine/globals.hpp"
#include "engine/render_state.hpp"
#include "frontend/menu_frame.hpp"
#include "presentation/hud.hpp"
#include "runtime/render/font.hpp"
#include "runtime/render/renderer.hpp"

namespace r = rt::render;

RT_TYPE(obj_tutorial, obj_par_contr);

namespace {

struct Sign {
  double x, y;  // top centre in the sign frame (twice the room units)
  std::string english, spanish;
};

// The table is built on the first call and lives until the program ends, so references into it,
// such as those tutorial_sign_text returns, stay valid.
const std::array<Sign, tutorial_sign_count>& signs() {
  static const std::array<Sign, tutorial_sign_count> s = {{
      {352, 128, "Pull the lever to open the gate.", "Tire de la palanca#para abrir la puerta."},
      {1056, 256, "Buy stuff with coins.", "Compra cosas con monedas."},
      {1568, 288, "Avoid the hazards.", "Evite los peligros."},
      {2944, 288, "Collect the food.", "Recoge los bocadillos."},
      {3520, 160, "Scrolls contain random facts.", "Los pergaminos contienen#hechos aleatorios."},
      {3904, 288, "Hit the vases#at full speed.", "Golpea los jarrones#a toda velocidad."},
      {4384, 96,
       "Hit the bomb pile#and push a bomb#to clear the path.#Be careful#they're dangerous!",
       "Golpea la pila de#bombas y empuja#una bomba para#despejar el camino.#\xC2\xA1"
       "Cuidado, son peligrosos!"},
      {4864, 256, "Reach the couch to#finish. Try to beat#the challenge time#to get the trophy.",
       "Ve al sof\xC3\xA1 para terminar.#Intenta superar el tiempo del#desaf\xC3\xADo para "
       "conseguir el trofeo."},
  }};
  return s;
}

// The signs lie in a frame of half scale at height 32.
constexpr double frame_scale = 0.5;
constexpr double frame_height = 32;

}  // namespace

const std::string& tutorial_sign_text(int sign, bool spanish) {
  // The index isn't checked here or in the two position functions; it must be from 0 to 7.
  const Sign& s = signs()[sign];
  return spanish ? s.spanish : s.english;
}
double tutorial_sign_x(int sign) {
  // The first sign's 352 becomes room x 176, and its 128 becomes room y 64.
  return signs()[sign].x * frame_scale;
}
double tutorial_sign_y(int sign) {
  return signs()[sign].y * frame_scale;
}

void obj_tutorial::create() {
  const bool es = global.is_spanish == 1;
  for (int k = 0; k < tutorial_sign_count; ++k) {
    titles[k] = tutorial_sign_text(k, es);
    titles_w[k] = r::text_width(fnt_medium(), titles[k]);
    // The plate starts at the text's top edge, so the added 8 is a margin below the text only.
    titles_h[k] = r::text_height(fnt_medium(), titles[k]) + 8;
  }
}

void obj_tutorial::draw() {
  r::set_depth_test(false);
  r::transform_identity();
  d3d_set_lighting_2(0);
  // This layer applies the half scale, so the loops below use the table's numbers as they are, not
  // the halved accessors.
  menu_sign_layer(0, 0, frame_height, frame_scale);
  scr_draw_black_back_start();
  for (int k = 0; k < tutorial_sign_count; ++k) {
    const Sign& s = signs()[k];
    // A text 200 wide at x 352 gets a plate from 244 to 460: half the width plus 8 on either side.
    scr_draw_black_back(s.x - titles_w[k] / 2 - 8, s.y, s.x + titles_w[k] / 2 + 8,
                        s.y + titles_h[k], 16);
  }
  scr_draw_black_back_end();
  for (int k = 0; k < tutorial_sign_count; ++k)
    menu_sign_text(signs()[k].x, signs()[k].y, titles[k]);
  r::transform_identity();
  d3d_set_lighting_2(1);
  r::set_depth_test(true);
}
