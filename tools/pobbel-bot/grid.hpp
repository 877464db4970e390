#pragma once
// The autoplayer's map of a room: 8-unit cells over the room, each saying
// whether the dog's centre may stand there (the bodies the game collides
// with, grown by the dog's radius), which closed gates cover it, the
// standing hazards grown by the hit box, and how slow the ground is.
// Shortest paths run over it with eight moves a cell.
#include <cstdint>
#include <limits>
#include <vector>

namespace bot {

inline constexpr double kCell = 8;
inline constexpr double kDogRadius = 12;
inline constexpr float kInf = std::numeric_limits<float>::infinity();

struct Point {
  double x = 0, y = 0;
};

struct GateCells {
  int id = 0;           // the game instance
  double gate_id = 0;   // opened by switches of this id
  std::vector<int> cells;
  bool open = false;
};

struct Grid {
  int nx = 0, ny = 0;
  double width = 0, height = 0;
  std::vector<std::uint8_t> solid;    // a body in the way
  std::vector<std::uint8_t> hazard;   // a standing hazard in reach
  std::vector<std::uint16_t> gated;   // closed gates covering the cell
  std::vector<float> cost;            // per unit of way, 1 on plain ground
  std::vector<GateCells> gates;

  int index(int cx, int cy) const { return cy * nx + cx; }
  bool inside(int cx, int cy) const { return cx >= 0 && cy >= 0 && cx < nx && cy < ny; }
  int cell_of(double x, double y) const;
  Point centre(int i) const { return {(i % nx + 0.5) * kCell, (i / nx + 0.5) * kCell}; }
  bool free(int i) const { return !solid[i] && !hazard[i] && gated[i] == 0; }
  // Free, or closed only by gates (the relaxed map of the gate search).
  bool free_relaxed(int i) const { return !solid[i] && !hazard[i]; }
  void set_gate_open(std::size_t g);
  // A straight run between two points over free cells.
  bool line_free(Point a, Point b) const;
};

// Builds the map from the room as the game has it now; `caution` (the
// deaths so far) makes hazard lanes dearer.
Grid build_grid(int caution = 0);

// Shortest ways from one cell to all (costs in units, weighted by ground).
struct Field {
  std::vector<float> dist;
  std::vector<int> prev;
};
// relaxed: closed gates count as open. stop_at: cells whose settling ends
// the search early (all of them settled); empty runs it whole.
// gate_cost > 0: closed gates can be crossed at that extra cost a cell.
Field dijkstra(const Grid& g, int from, bool relaxed, const std::vector<int>& stop_at = {},
               float gate_cost = 0);
// The cells from `from` (the field's source) to `to`, or empty.
std::vector<int> trace_path(const Field& f, int to);

}  // namespace bot
