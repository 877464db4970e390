#pragma once
// The level-select ground regions: flat textured rectangles in room
// coordinates, u linear in x and v in y.
#include <vector>

#include "models/geometry.hpp"

namespace floors {

enum class Order { QRS_SPQ, RSP_PQR, PQR_RSP };

struct Rect {
  double x1, x2, y1, y2;
  double u1, u2;  // u at x1 and x2
  double v1, v2;  // v at y1 and y2
  Order order;
};

// Writes the rectangles as triangle pairs through the white writer.
inline model write(const std::vector<Rect>& rects) {
  geo::TriList list;
  for (const Rect& r : rects) {
    auto c = [](double x, double y, double u, double v) {
      geo::Corner k;
      k.p = {x, y, 0}, k.u = u, k.v = v, k.n = {0, 0, 1};
      return k;
    };
    geo::Corner P = c(r.x1, r.y1, r.u1, r.v1), Q = c(r.x2, r.y1, r.u2, r.v1),
                R = c(r.x2, r.y2, r.u2, r.v2), S = c(r.x1, r.y2, r.u1, r.v2);
    switch (r.order) {
      case Order::QRS_SPQ:
        list.add(Q, R, S), list.add(S, P, Q);
        break;
      case Order::RSP_PQR:
        list.add(R, S, P), list.add(P, Q, R);
        break;
      case Order::PQR_RSP:
        list.add(P, Q, R), list.add(R, S, P);
        break;
    }
  }
  return geo::write_model(list, geo::Writer::normal_texture);
}

}  // namespace floors
