// The sandwich: two bread slices with ham, a lettuce leaf and cheese between
// them. The outlines are data in model coordinates; the layers are prisms.
#include <vector>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"
#include "models/geometry.hpp"

namespace {

using geo::Vec3;

// Colours are 0xBBGGRR: kCrust 3432820 is 0x346174, so blue 0x34, green 0x61, red 0x74.
constexpr int kCrust = 3432820, kCrumb = 9419725, kCream = 14153723;
constexpr int kHam = 11059432, kHamCentre = 8430557;
constexpr int kLeaf = 3777334, kLeafCentre = 2319137, kCheese = 4907244;

struct XY {
  double x, y;
};

// The outlines run from +x toward +y around their centre and are not closed; the code that walks
// them joins the last point to the first. Reversing one would turn its faces inward.
const std::vector<XY> kBread = {{-6.3642, -9.4224}, {-6.0745, -13.4542}, {-3.1393, -15.1429},
                                {5.0128, -13.8343}, {9.7319, -11.6338},  {15.9744, -6.2300},
                                {16.5675, -2.8960}, {13.6652, -0.0826},  {13.9249, 2.7710},
                                {9.7353, 11.7639},  {6.8851, 12.9277},   {-11.9724, 4.1342},
                                {-12.9130, 1.2028}, {-8.7171, -7.7871}};
const XY kBreadCentre = {2.2770, -1.8070};

const std::vector<XY> kHamOutline = {{-10.9434, -8.0614}, {-2.8121, -15.3633}, {8.3204, -14.7672},
                                     {15.9329, -6.6223},  {15.5661, 4.3002},   {7.4348, 11.6020},
                                     {-3.6978, 11.0059},  {-11.3103, 2.8611}};
// The midpoint of opposite outline corners: P0 and P4 give (-10.9434 + 15.5661) / 2, about 2.3113.
const XY kHamCentreXY = {2.3113, -1.8806};

const std::vector<XY> kLettuce = {{3.8388, 14.3768},   {-10.3349, 8.0903},  {-12.9351, -0.8679},
                                  {-11.9298, -7.1766}, {-7.2131, -11.7547}, {-6.9494, -16.4728},
                                  {-0.8522, -13.6296}, {2.0967, -20.6457},  {7.0978, -19.6046},
                                  {10.3147, -16.8136}, {9.9631, -10.5228},  {13.6566, -9.4460},
                                  {17.0492, -9.8004},  {18.7813, -8.6700},  {20.5669, -5.5782},
                                  {17.9888, 0.6426},   {12.4411, 3.5422},   {13.1321, 9.6737},
                                  {10.9234, 10.2575},  {7.3893, 10.2232},   {6.0474, 13.7930}};
const XY kLeafApex = {1.2893, -2.3034};

const XY kCheeseCorner[4] = {
    {7.4447, 11.7193}, {-11.4065, 2.9288}, {-3.3028, -14.4496}, {15.5484, -5.6592}};

geo::Corner pt(XY p, double z, int colour) {
  geo::Corner c;
  c.p = {p.x, p.y, z};
  c.colour = colour;
  return c;
}

struct Prism {
  // Borrowed, not copied, so the outline must outlive the prism() call. build() fills this struct
  // by position, so the order of the fields matters.
  const std::vector<XY>* outline;
  XY centre;
  double zl, zh;
  int wall, rim, centre_low, centre_high;
  // Wall smoothing group of each edge; caps are flat.
  std::vector<int> wall_group;
  std::vector<int> skip_lower_cap;
};

// Each outline edge k gives two wall triangles and one triangle per cap, fanned about the centre.
// wall_group is indexed by k and needs an entry for every edge.
void prism(geo::TriList& l, const Prism& p) {
  const auto& o = *p.outline;
  size_t n = o.size();
  for (size_t k = 0; k < n; ++k) {
    XY a = o[k], b = o[(k + 1) % n];
    int g = p.wall_group[k];
    l.add(pt(a, p.zl, p.wall), pt(b, p.zl, p.wall), pt(b, p.zh, p.wall), g);
    l.add(pt(b, p.zh, p.wall), pt(a, p.zh, p.wall), pt(a, p.zl, p.wall), g);
    bool skip = false;
    for (int s : p.skip_lower_cap) skip |= s == static_cast<int>(k);
    // Caps use the default group -1, so the wall's smoothing stops at the rim. Order a, centre, b
    // faces down; the upper cap starts at b and faces up.
    if (!skip) l.add(pt(a, p.zl, p.rim), pt(p.centre, p.zl, p.centre_low), pt(b, p.zl, p.rim));
    l.add(pt(b, p.zh, p.rim), pt(p.centre, p.zh, p.centre_high), pt(a, p.zh, p.rim));
  }
}

// The bread's walls crease at P0, P1, P6 and P7: edge 0 and edge 6 stand
// alone, edges 1..5 are the crown, 7..13 the base.
std::vector<int> bread_groups(int base) {
  // A slice takes four group numbers, so bases must lie at least 4 apart. Base 4 gives edge 0
  // group 4, edges 1..5 group 5, edge 6 group 6 and the rest 7.
  std::vector<int> g(14);
  for (int k = 0; k < 14; ++k)
    g[k] = k == 0 ? base : k <= 5 ? base + 1 : k == 6 ? base + 2 : base + 3;
  return g;
}

model build(const std::vector<double>&) {
  // The layers share their boundary heights from the bottom up: bread -9.1 to -5.2, cheese to
  // -4.55, lettuce to -3.25, ham to -1.95, bread to 1.95. Changing one thickness means moving its
  // neighbours.
  geo::TriList list;
  // The upper slice lacks the three lower-cap triangles that lie wholly on the ham.
  prism(list, {&kBread,
               kBreadCentre,
               -1.95,
               1.95,
               kCrust,
               kCrumb,
               kCrumb,
               kCrumb,
               bread_groups(0),
               {3, 7, 13}});
  prism(list,
        {&kBread, kBreadCentre, -9.1, -5.2, kCrust, kCrumb, kCrumb, kCream, bread_groups(4), {}});
  // Group 8 is the first one free after the slices' 0..7; using it for all eight edges rounds the
  // ham's wall.
  prism(list, {&kHamOutline,
               kHamCentreXY,
               -3.25,
               -1.95,
               kHam,
               kHam,
               kHamCentre,
               kHamCentre,
               std::vector<int>(8, 8),
               {}});
  // The leaf is two shallow cones on one rim at -3.9. Separate groups 9 and 10 keep the downward
  // and upward normals from being summed where the rims coincide.
  size_t n = kLettuce.size();
  for (size_t k = 0; k < n; ++k)
    list.add(pt(kLettuce[(k + 1) % n], -3.9, kLeaf), pt(kLettuce[k], -3.9, kLeaf),
             pt(kLeafApex, -4.55, kLeafCentre), 9);
  for (size_t k = 0; k < n; ++k)
    list.add(pt(kLettuce[k], -3.9, kLeaf), pt(kLettuce[(k + 1) % n], -3.9, kLeaf),
             pt(kLeafApex, -3.25, kLeafCentre), 10);
  const XY* K = kCheeseCorner;
  const double lo = -5.2, hi = -4.55;
  // Only the top and walls are written; the underside would lie on the lower slice at -5.2.
  list.add(pt(K[0], hi, kCheese), pt(K[1], hi, kCheese), pt(K[2], hi, kCheese));
  list.add(pt(K[2], hi, kCheese), pt(K[3], hi, kCheese), pt(K[0], hi, kCheese));
  // Corner pairs run against the outline's direction, so starting each wall with its upright edge
  // makes it face outward.
  const int walls[4][2] = {{3, 2}, {1, 0}, {0, 3}, {2, 1}};
  for (auto& w : walls) {
    XY x = K[w[0]], y = K[w[1]];
    list.add(pt(x, lo, kCheese), pt(x, hi, kCheese), pt(y, hi, kCheese));
    list.add(pt(y, hi, kCheese), pt(y, lo, kCheese), pt(x, lo, kCheese));
  }
  // Must follow the last add: corners start with a zero normal, and write_model() writes whatever
  // they hold.
  list.smooth_normals();
  global.mod_sandwich = geo::write_model(list, geo::Writer::normal_color);
  return -1;
}

POBBEL_REGISTER_MODEL({"scr_mod_sandwich", "food", build, "txt_white", prim_triangle_list});

}  // namespace
