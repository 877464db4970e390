// Plain colours, ground, wall and hedge textures. Grounds and walls tile: all
// noise has the image's period and every stamp wraps round the edges.
#include <cmath>

#include "asset.hpp"
#include "tex_util.hpp"

namespace assetgen {
namespace {

// Paints flat colours, tiling ground and wall surfaces and two transparent decals, and writes each
// as a PNG to the path it is handed. A registration entry ties the asset's name, description and
// group to a painter, and the painter returns what save reports. Most painters work from the
// bottom up: a base coat of two-tone noise or mortar, then stamped details, with fine grain last
// where it is used. The tiling painters turn wrapping on before they stamp, because details run
// over the borders and must reappear on the far side. Painters share no mutable state, since
// random choices start from seeds fixed in the code, so one can be changed without altering
// another's picture.
bool plain(const std::string& path, RGBA c) {
  Image im(16, 16, c);
  return save(im, path);
}

ASSETGEN_REGISTER({"textures/txt_white.png",
                   "plain white: vertex-coloured models keep their colours", "base",
                   [](const std::string& p) { return plain(p, rgb(0xFFFFFF)); }});
ASSETGEN_REGISTER({"textures/txt_gray.png", "plain grey: a shaded copy of a vertex-coloured model",
                   "base", [](const std::string& p) { return plain(p, rgb(0x9A9A9A)); }});
ASSETGEN_REGISTER({"textures/txt_drk_gray.png", "plain dark grey: HUD icons not yet earned", "base",
                   [](const std::string& p) { return plain(p, rgb(0x4A4A4A)); }});
// Alpha 110 out of 255 leaves the white about 43 percent opaque.
ASSETGEN_REGISTER({"textures/txt_white_alpha.png", "translucent white: ghost copies", "base",
                   [](const std::string& p) { return plain(p, rgb(0xFFFFFF, 110)); }});
ASSETGEN_REGISTER({"textures/txt_red.png", "plain red: a bomb flashing before it explodes", "base",
                   [](const std::string& p) { return plain(p, rgb(0xF0302A)); }});

bool noise_tex(const std::string& path, double dark) {
  Image im(128, 128);
  // The parameter scales both ends of the range. At 1.0 the white is shaded from 0.55 to 1.0; at
  // 0.55 it runs from about 0.30 to 0.55, so the dark version's brightest spots match the normal
  // one's darkest. Both use seed 901 and therefore show the same pattern.
  noise_fill(im, 901, 8, shade(rgb(0xFFFFFF), 0.55 * dark), shade(rgb(0xFFFFFF), dark), 4, 1.2);
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/txt_noise.png", "noise pattern (star fish)", "base",
                   [](const std::string& p) { return noise_tex(p, 1.0); }});
ASSETGEN_REGISTER({"textures/txt_noise_dark.png", "darker noise pattern (star fish in shade)",
                   "base", [](const std::string& p) { return noise_tex(p, 0.55); }});

// Grass: two greens in broad patches, with short blade strokes and a few
// flowers; bright enough to read from high above.
bool grass(const std::string& path) {
  Image im(256, 256);
  // Needed before the strokes: a blade rooted at y = 2 and 6 pixels long ends at -4, which has to
  // land near the bottom of the image for the tile to join.
  im.set_wrap(true);
  noise_fill(im, 11, 4, rgb(0x4FB83A), rgb(0x7BD64B), 4, 0.9);
  scatter(im, 12, 900, [&](double x, double y, Rng& r) {
    // Image y grows downwards, so minus a quarter turn points up. The spread of 0.6 radians lets
    // blades lean up to about 34 degrees to either side.
    double a = r.range(-0.6, 0.6) - kPi / 2, l = r.range(3, 6);
    RGBA c = r.uni() < 0.5 ? rgb(0x3A9A2C, 150) : rgb(0x9BE866, 150);
    im.draw_line(x, y, x + std::cos(a) * l, y + std::sin(a) * l, 1.4, c);
  });
  scatter(im, 13, 14, [&](double x, double y, Rng& r) {
    RGBA petal = r.uni() < 0.5 ? rgb(0xFFFFFF) : rgb(0xFFE45C);
    for (int k = 0; k < 5; ++k) {
      // Petals sit 72 degrees apart, 2.2 pixels out. Neighbouring centres are about 2.6 apart and
      // the radius is 1.6, so the petals overlap into one blossom.
      double a = k * 2 * kPi / 5;
      im.fill_circle(x + std::cos(a) * 2.2, y + std::sin(a) * 2.2, 1.6, petal);
    }
    // Drawn after the petals so that the yellow heart covers their inner ends.
    im.fill_circle(x, y, 1.3, rgb(0xF2A33A));
  });
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/txt_grass.png", "grass ground (hedge and ranch worlds, lawns)", "base",
                   grass});

bool sand(const std::string& path) {
  Image im(256, 256);
  im.set_wrap(true);
  noise_fill(im, 21, 4, rgb(0xE8C77E), rgb(0xF7E0A3), 4, 0.8);
  // Wind ripples: soft bands that wrap (period of the image).
  Noise n(22);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      // One ripple takes 32 rows, so exactly eight fit in 256 and the bands meet at the top and
      // bottom edges. The noise shifts each band up or down to make it wavy. Its coordinates run
      // from 0 to 4 across the image, matching the period of 4 passed in; changing the divisor 64
      // alone would open a seam.
      double w = std::sin((y + 10 * n.at(x / 64.0, y / 64.0, 4)) * 2 * kPi / 32.0);
      im.set(x, y, shade(im.get(x, y), 1 + 0.05 * w));
    }
  scatter(im, 23, 60, [&](double x, double y, Rng& r) {
    im.fill_circle(x, y, r.range(0.8, 1.8), rgb(0xC79F5A, 180));
  });
  // Applied last so the grain also roughens the pebbles, not just the sand beneath them.
  grain(im, 24, 64, 0.04);
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/txt_beach_sand.png",
                   "sand ground (desert world, sand region of the level select)", "base", sand});

bool snow(const std::string& path) {
  Image im(256, 256);
  im.set_wrap(true);
  noise_fill(im, 31, 4, rgb(0xD9E8F7), rgb(0xFFFFFF), 4, 0.8);
  // Faint bluish patches, wider than they are high, suggest shallow dips in the snow.
  scatter(im, 32, 40, [&](double x, double y, Rng& r) {
    im.fill_ellipse(x, y, r.range(4, 10), r.range(2, 4), rgb(0xC4D8F0, 90), true);
  });
  // Sparkles are single pixels. Pure white shows up only where the base or a dip is bluish; on
  // areas that are already white it changes nothing.
  scatter(im, 33, 120, [&](double x, double y, Rng&) { im.blend(int(x), int(y), rgb(0xFFFFFF)); });
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/txt_snow.png", "snow ground (monastery world, about room)", "base",
                   snow});

bool tar(const std::string& path) {
  Image im(256, 256);
  im.set_wrap(true);
  noise_fill(im, 41, 8, rgb(0x3C4048), rgb(0x565B64), 3, 0.6);
  // The two speck colours lie outside the base range, one darker than its dark end and one lighter
  // than its light end, so both stand out as grit. At most 700 of the 65536 pixels are touched,
  // about one percent.
  scatter(im, 42, 700, [&](double x, double y, Rng& r) {
    im.blend(int(x), int(y), r.uni() < 0.5 ? rgb(0x2A2D33, 200) : rgb(0x767B85, 200));
  });
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/txt_tar.png", "tar road surface (city world ground)", "base", tar});

bool soil(const std::string& path) {
  Image im(256, 256);
  im.set_wrap(true);
  // Darkish wet soil: the beach adds its water over it, which can only
  // brighten, so the sea floor starts low.
  noise_fill(im, 51, 4, rgb(0x6A5A3E), rgb(0x8C7650), 4, 0.9);
  scatter(im, 52, 90, [&](double x, double y, Rng& r) {
    double rr = r.range(1.5, 4);
    // The shadow has the stone's radius but sits 0.8 pixels right and down. Painting it first
    // leaves only a thin dark crescent at the lower right.
    im.fill_circle(x + 0.8, y + 0.8, rr, rgb(0x3E3222, 120));
    im.fill_circle(x, y, rr, mix(rgb(0x9A8A6E), rgb(0xB8AA8C), r.uni()));
  });
  grain(im, 53, 64, 0.05);
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/txt_soil.png",
                   "soil (the beach sea floor, beach region of the level select, profile rooms)",
                   "base", soil});

bool forest_floor(const std::string& path) {
  Image im(256, 256);
  im.set_wrap(true);
  noise_fill(im, 61, 4, rgb(0x5A9A38), rgb(0x8C8A46), 4, 1.0);
  scatter(im, 62, 160, [&](double x, double y, Rng& r) {
    RGBA c = mix(rgb(0xD9822B), rgb(0xB5452A), r.uni());
    double a = r.range(0, 2 * kPi), l = r.range(3, 5);
    // A leaf is a four-point kite with tips at distance l on either side of the centre and two
    // shoulders at half that distance. With a = 0 and l = 4 the points are about (4, 0), (-0.5,
    // 1.9), (-4, 0) and (-0.5, -1.9) from the centre.
    im.fill_polygon({{x + std::cos(a) * l, y + std::sin(a) * l},
                     {x + std::cos(a + 1.8) * l * 0.5, y + std::sin(a + 1.8) * l * 0.5},
                     {x - std::cos(a) * l, y - std::sin(a) * l},
                     {x + std::cos(a - 1.8) * l * 0.5, y + std::sin(a - 1.8) * l * 0.5}},
                    c);
  });
  // Grass comes after the fallen leaves so that some blades cross over them and the leaves look
  // settled in.
  scatter(im, 63, 300, [&](double x, double y, Rng& r) {
    im.draw_line(x, y, x + r.range(-2, 2), y - r.range(3, 5), 1.2, rgb(0x4C8C2E, 160));
  });
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/txt_forest_floor.png", "forest ground (forest world, bonus rooms)",
                   "base", forest_floor});

// Crop field: furrows in rich soil with rows of green shoots, one image per 128 units.
bool field(const std::string& path) {
  Image im(256, 256);
  im.set_wrap(true);
  noise_fill(im, 71, 4, rgb(0x8A5A32), rgb(0xA66F3E), 3, 0.8);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      // The cosine is brightest at y = 0, 32, 64 and so on (factor 1.12) and darkest halfway
      // between, at 16, 48 and so on (0.88). Eight whole furrows fit the image, so it tiles.
      double f = std::cos(y * 2 * kPi / 32.0);
      im.set(x, y, shade(im.get(x, y), 1 + 0.12 * f));
    }
  Rng r(72);
  for (int row = 0; row < 8; ++row)
    for (int x = 0; x < 256; x += 8) {
      // The added 16 puts shoots in the dark furrow bottoms: row 0 has centres from 14.5 to 17.5.
      // It must stay in step with the 32-row furrow period above.
      double cx = x + r.range(0, 4), cy = row * 32 + 16 + r.range(-1.5, 1.5);
      im.fill_ellipse(cx, cy, 3.2, 2.4, rgb(0x5DBB3A));
      im.fill_ellipse(cx - 0.8, cy - 0.8, 1.6, 1.2, rgb(0x8EE05A));
    }
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/txt_feild.png", "crop field ground", "base", field});

// Paving of `n` x `n` stones with mortar lines; offset rows for bricks.
bool paving(const std::string& path, int cols, int rows, bool offset, RGBA stone, RGBA stone2,
            RGBA mortar, uint32_t seed) {
  Image im(256, 256);
  im.set_wrap(true);
  // Only the stones are painted later, so whatever they leave uncovered shows as mortar.
  im.fill(mortar);
  Rng r(seed);
  double cw = 256.0 / cols, ch = 256.0 / rows;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      // Odd rows move by half a stone. With four columns the last stone of such a row starts at
      // 224 and runs past 256, relying on wrapping to finish at the left edge. An offset pattern
      // needs an even number of rows, or two equally placed rows would meet where the tile
      // repeats.
      double x0 = i * cw + (offset && j % 2 ? cw / 2 : 0), y0 = j * ch;
      // Drawn once per stone, outside the pixel loops, so a stone has a single tone.
      RGBA c = mix(stone, stone2, r.uni());
      // Stones start 2 pixels in and stop 1 short. A 64-pixel cell is painted from 2 to 62 and the
      // next starts at 66, leaving a joint of 3 pixels, including across the image border.
      for (int y = int(y0 + 2); y < int(y0 + ch - 1); ++y)
        for (int x = int(x0 + 2); x < int(x0 + cw - 1); ++x) {
          // This is the fraction of the way down the stone, 0 at its upper edge. Shading falls
          // from 1.08 there towards 0.92 at the bottom, as if lit from above.
          double top = (y - y0) / ch;
          im.set(x, y, shade(c, 1.08 - 0.16 * top));
        }
    }
  grain(im, seed + 1, 32, 0.06);
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/txt_brick_road.png", "brick paving (brick road pieces)", "base",
                   [](const std::string& p) {
                     return paving(p, 4, 8, true, rgb(0xC2573A), rgb(0xD8744A), rgb(0x8C7A66), 81);
                   }});
ASSETGEN_REGISTER({"textures/txt_side_walk.png", "side-walk paving", "base",
                   [](const std::string& p) {
                     return paving(p, 2, 2, false, rgb(0xC9C9C4), rgb(0xDAD8D0), rgb(0x8F8E8A), 82);
                   }});
ASSETGEN_REGISTER({"textures/txt_tile.png", "floor tile", "base", [](const std::string& p) {
                     Image im(256, 256);
                     im.set_wrap(true);
                     // Four squares each way is an even number, so the colours still alternate
                     // where one copy of the tile meets the next.
                     for (int j = 0; j < 4; ++j)
                       for (int i = 0; i < 4; ++i)
                         im.fill_rect(i * 64, j * 64, i * 64 + 64, j * 64 + 64,
                                      (i + j) % 2 ? rgb(0xF4EEDC) : rgb(0x6FA8DC));
                     // Joints go over the finished squares. The lines for k = 0 begin at -1, so
                     // wrapping puts half of each on the opposite edge.
                     for (int k = 0; k < 4; ++k) {
                       im.fill_rect(k * 64 - 1, 0, k * 64 + 1, 256, rgb(0x9C9484));
                       im.fill_rect(0, k * 64 - 1, 256, k * 64 + 1, rgb(0x9C9484));
                     }
                     grain(im, 83, 32, 0.04);
                     return save(im, p);
                   }});

// Flower patch and patch of plants: decals on the ground, transparent round them.
bool flowers(const std::string& path) {
  Image im(128, 128);
  Rng r(91);
  for (int i = 0; i < 26; ++i) {
    // The square root spreads flowers evenly by area; a plain random radius would crowd the
    // middle. A draw of 0.25 gives 23, half the radius, which encloses a quarter of the disc.
    // Petals reach at most 46 + 6.3 pixels from the centre, so the patch stays clear of the border
    // at 64.
    double a = r.uni() * 2 * kPi, d = std::sqrt(r.uni()) * 46;
    double x = 64 + std::cos(a) * d, y = 64 + std::sin(a) * d;
    im.fill_circle(x, y, 6, rgb(0x3E9E34));
    static const uint32_t pet[] = {0xFF6FA8, 0xFFE14D, 0xFFFFFF, 0xB07CFF, 0xFF8A3D};
    RGBA pc = rgb(pet[r.below(5)]);
    for (int k = 0; k < 5; ++k) {
      // Adding the flower's own angle turns each blossom differently.
      double b = k * 2 * kPi / 5 + a;
      im.fill_circle(x + std::cos(b) * 3.5, y + std::sin(b) * 3.5, 2.8, pc);
    }
    im.fill_circle(x, y, 2, rgb(0xF29A2E));
  }
  // Outlining after all flowers are down traces the merged patch instead of ringing single
  // blossoms.
  return save(im.outlined(rgb(0x1F5A1C, 200), 1), path);
}
ASSETGEN_REGISTER({"textures/txt_flowers.png", "flower patch decal", "base", flowers});

bool leaves(const std::string& path) {
  Image im(128, 128);
  Rng r(92);
  for (int i = 0; i < 40; ++i) {
    // Leaf bases lie within 44 pixels of the centre and leaves are at most 15 long, so tips end by
    // 59 and the outline still fits inside 64.
    double a = r.uni() * 2 * kPi, d = std::sqrt(r.uni()) * 44;
    double x = 64 + std::cos(a) * d, y = 64 + std::sin(a) * d, l = r.range(9, 15),
           b = r.uni() * 2 * kPi;
    RGBA c = mix(rgb(0x3F9B32), rgb(0x86D24A), r.uni());
    // Starts at the stem and widens to shoulders at 0.6 of the length. With b = 0 and l = 10 the
    // points are (0, 0), (5.5, 2.3), (10, 0) and (5.5, -2.3) from the stem.
    im.fill_polygon({{x, y},
                     {x + std::cos(b + 0.4) * l * 0.6, y + std::sin(b + 0.4) * l * 0.6},
                     {x + std::cos(b) * l, y + std::sin(b) * l},
                     {x + std::cos(b - 0.4) * l * 0.6, y + std::sin(b - 0.4) * l * 0.6}},
                    c);
  }
  return save(im.outlined(rgb(0x1F4F1A, 200), 1), path);
}
ASSETGEN_REGISTER({"textures/txt_leaves.png", "patch of plants decal", "base", leaves});

// Hedge: dense clipped leaves in layered greens; tiles (hedge walls) and
// reads well wrapped on the trimmed tree's cone.
bool hedge(const std::string& path) {
  Image im(256, 256);
  im.set_wrap(true);
  noise_fill(im, 101, 8, rgb(0x2C7A2A), rgb(0x3F9A34), 3, 0.8);
  // Layers go from dark to light while their counts fall from 520 to 400 to 280, so lower leaves
  // stay visible between the upper ones and give depth.
  for (int layer = 0; layer < 3; ++layer) {
    // Dividing by 2.0 gives 0, 0.5 and 1; integer division would give the first two layers the
    // same green.
    RGBA lo = mix(rgb(0x2F8A2C), rgb(0x7BD14A), layer / 2.0);
    scatter(im, 102 + layer, 520 - layer * 120, [&](double x, double y, Rng& r) {
      double a = r.uni() * 2 * kPi, l = r.range(5, 8);
      RGBA c = shade(lo, r.range(0.9, 1.1));
      // A larger copy at 0.6 brightness goes under the leaf, which is then nudged up, leaving a
      // dark rim that separates it from its neighbours.
      im.fill_ellipse(x, y, l * 0.55, l * 0.38, shade(c, 0.6));
      im.fill_ellipse(x - std::cos(a), y - 1, l * 0.5, l * 0.33, c);
    });
  }
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/txt_hedge.png", "hedge leaves (trimmed trees, hedge walls)", "base",
                   hedge});

// Walls: the wall faces of the room. Bricks in warm red for the garden,
// concrete panels for the city, rough stone blocks for the desert.
bool bricks(const std::string& path) {
  return paving(path, 4, 8, true, rgb(0xB8503A), rgb(0xD06A45), rgb(0xD8CDB8), 111);
}
ASSETGEN_REGISTER({"textures/bck_wall.png",
                   "brick wall face (garden world, stats and settings rooms)", "base", bricks});

bool city_wall(const std::string& path) {
  Image im(256, 256);
  im.set_wrap(true);
  noise_fill(im, 121, 8, rgb(0x8D97A6), rgb(0xA9B3C1), 3, 0.6);
  // Lines at 0 and 128 split the face into four panels. Those at 0 start at -1 and depend on
  // wrapping to keep their full width across the seam.
  for (int k = 0; k < 2; ++k) {
    im.fill_rect(k * 128 - 1, 0, k * 128 + 2, 256, rgb(0x6A7380));
    im.fill_rect(0, k * 128 - 1, 256, k * 128 + 2, rgb(0x6A7380));
  }
  // Bolt heads at the panel corners.
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i)
      for (int c = 0; c < 4; ++c)
        im.fill_circle(i * 128 + (c % 2 ? 116 : 12), j * 128 + (c / 2 ? 116 : 12), 3,
                       rgb(0x5E6670));
  grain(im, 122, 64, 0.05);
  return save(im, path);
}
ASSETGEN_REGISTER({"textures/bck_wall_city.png", "concrete wall face (city world, menu rooms)",
                   "base", city_wall});

bool stone(const std::string& path) {
  // Two columns and four rows give blocks of 128 by 64 pixels, with odd rows shifted by 64.
  return paving(path, 2, 4, true, rgb(0xC9A66B), rgb(0xDDBD83), rgb(0x8F7650), 131);
}
ASSETGEN_REGISTER({"textures/txt_stone.png",
                   "sandstone block wall face (desert world, challenges room)", "base", stone});

}  // namespace
}  // namespace assetgen
