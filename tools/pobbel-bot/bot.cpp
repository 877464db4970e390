#include "bot.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/controller.hpp"
#include "core/player.hpp"
#include "engine/globals.hpp"
#include "levels/room_data.hpp"
#include "levels/rooms_install.hpp"
#include "runtime/data_dir.hpp"
#include "runtime/input/script.hpp"
#include "runtime/loop.hpp"
#include "runtime/options.hpp"
#include "runtime/physics/physics.hpp"
#include "runtime/room.hpp"
#include "runtime/sim.hpp"
#include "runtime/world.hpp"
#include "world/movers.hpp"
#include "world/switch.hpp"

namespace bot {
namespace {

using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

std::string fmt(double v, int places) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", places, v);
  return b;
}

constexpr int kEnter = 13, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
constexpr double kTopSpeed = 7.5;
// The ground's hold on plain floor and the physics world's damping.
constexpr double kGroundFactor = 0.75;
constexpr double kDamp = 60.0 / 61.0;
constexpr double kPush = 2.0;  // velocity one steering impulse adds

bool is_type(const rt::Entity& e, const char* name) {
  const rt::TypeInfo* t = rt::type_by_name(name);
  return t && e.is(*t);
}

enum class Kind { food, coin, scroll, couch, switch_ };

struct Target {
  int id = 0;
  Kind kind = Kind::coin;
  Point at;
  double gate_id = 0;
  std::vector<int> goal;  // free cells where the dog touches it
};

// What the dog does for a while instead of following its way.
enum class Mode { go, wait, back };

struct Outcome {
  int died_at = -1;    // steps into the look-ahead, -1: lived
  int finished = 0;
  double left = 0;     // way left to the goal at the end
};

class Player {
 public:
  Player(const Options& o, Result& r, std::string look_dir)
      : o_(o), r_(r), look_dir_(std::move(look_dir)) {}

  // Plays until the couch, the step cap or a hopeless case.
  void run(long max_steps);
  const Grid& grid() const { return grid_; }

 private:
  // ---- the game as the player sees it
  obj_player* dog() const { return player(); }
  Point dog_pos() const {
    obj_player* d = dog();
    return d ? Point{d->phy_x(), d->phy_y()} : Point{};
  }
  Point dog_vel() const {
    obj_player* d = dog();
    return d ? Point{d->phy_vx(), d->phy_vy()} : Point{};
  }

  // ---- one step
  void decide();
  void emit();
  void step_game();
  void on_room_start();
  void on_death();

  // ---- planning
  void collect_targets();
  void update_gates();
  bool alive(const Target& t) const;
  bool wanted(Kind k) const;
  bool target_done(const Target& t) const;
  void plan();
  int choose_switch_for(int target_index, std::string& why);
  std::vector<int> tour(const std::vector<int>& candidates, bool end_at_couch);
  void set_way(const Field& f, int cell);
  double goal_dist(const Field& f, const Target& t, int* best = nullptr) const;
  void steer();
  void steer_towards(Point carrot, bool brake_at_end);

  // ---- look-ahead
  struct Try {
    Mode m;
    int n;
  };
  bool danger_near() const;
  int look_horizon() const;
  std::vector<Outcome> simulate(const std::vector<Try>& tries, int horizon);
  void look_ahead();

  const Options& o_;
  Result& r_;
  std::string look_dir_;  // the look-ahead copies' save folder
  Grid grid_;
  std::vector<Target> targets_;
  std::vector<int> pending_;  // indices of targets the route still wants
  int couch_ = -1;
  std::vector<int> couch_cells_;  // kept clear of while the route wants more
  std::vector<int> reach_;        // wanted things in reach at the last whole search
  bool reach_stale_ = true;
  Field couch_field_;
  int goal_ = -1;             // target being run to
  std::vector<Point> way_;
  std::size_t cursor_ = 0;
  bool need_plan_ = true;
  std::vector<int> tour_;
  bool tour_stale_ = true;
  int dog_id_ = -1;
  bool card_seen_ = false;
  long room_step_ = 0;  // when this run of the room began
  bool death_counted_ = false;
  bool done_ = false;

  // Input state.
  long step_ = 0;
  int want_h_ = 0, want_v_ = 0;
  bool held_[4] = {false, false, false, false};  // left, up, right, down
  bool enter_held_ = false, enter_press_ = false;
  int extra_key_ = 0;  // a card key to tap
  int extra_held_ = 0;
  long last_card_key_ = -100;

  // Stuck watch.
  Point watch_at_;
  long watch_step_ = 0;
  int stuck_ = 0;
  std::vector<int> skipped_;

  // Look-ahead state.
  Mode mode_ = Mode::go;
  int mode_left_ = 0;
  long safe_until_ = 0;  // steps proven safe by a look-ahead
  int hopeless_ = 0;      // look-aheads in a row in which every try died
  int caution_ = 0;
  bool child_ = false;
  std::vector<Point> recent_;  // the dog's last positions, for backing off

  // Best progress for the report.
  double best_left_ = 1e18;
};

bool Player::wanted(Kind k) const {
  return (o_.route == Route::foods && k == Kind::food) ||
         (o_.route == Route::perfect && (k == Kind::food || k == Kind::coin)) ||
         (o_.route == Route::scroll && k == Kind::scroll);
}

bool Player::alive(const Target& t) const {
  rt::Entity* e = rt::world().find_any(t.id);
  return e && e->alive();
}

bool Player::target_done(const Target& t) const {
  if (t.kind == Kind::switch_) {
    rt::Entity* e = rt::world().find_any(t.id);
    return !e || static_cast<obj_switch*>(e)->activated == 1;
  }
  return !alive(t);
}

void Player::collect_targets() {
  targets_.clear();
  pending_.clear();
  couch_ = -1;
  const obj_player* d = dog();
  // Cells where a dog of 20 x 20 (a little inside its 24 x 24 mask) meets
  // the entity's mask: reaching one of them takes the thing.
  const rt::Mask probe = rt::Mask::sized(20, 20, 10, 10);
  for (const rt::Entity* e : rt::world().instances()) {
    if (!e->alive()) continue;
    Target t;
    if (is_type(*e, "obj_collectable"))
      t.kind = Kind::food;
    else if (is_type(*e, "obj_coin"))
      t.kind = Kind::coin;
    else if (is_type(*e, "obj_scroll"))
      t.kind = Kind::scroll;
    else if (is_type(*e, "obj_couch"))
      t.kind = Kind::couch;
    else if (is_type(*e, "obj_switch"))
      t.kind = Kind::switch_;
    else
      continue;
    t.id = e->id;
    t.at = {e->x, e->y};
    if (t.kind == Kind::switch_) t.gate_id = static_cast<const obj_switch*>(e)->gate_id;
    const rt::OrientedBox m = e->shape();
    const rt::Box bb = m.bounds();
    const int x0 = std::max(0, static_cast<int>(std::floor((bb.left - 12) / kCell)));
    const int x1 = std::min(grid_.nx - 1, static_cast<int>(std::floor((bb.right + 12) / kCell)));
    const int y0 = std::max(0, static_cast<int>(std::floor((bb.top - 12) / kCell)));
    const int y1 = std::min(grid_.ny - 1, static_cast<int>(std::floor((bb.bottom + 12) / kCell)));
    for (int cy = y0; cy <= y1; ++cy)
      for (int cx = x0; cx <= x1; ++cx) {
        const int c = grid_.index(cx, cy);
        if (grid_.solid[c] || grid_.hazard[c]) continue;
        const Point p = grid_.centre(c);
        if (m.valid && probe.place(p.x, p.y, 1, 1, 0).overlaps(m)) t.goal.push_back(c);
      }
    if (t.goal.empty()) t.goal.push_back(grid_.cell_of(t.at.x, t.at.y));
    if (t.kind == Kind::couch) couch_ = static_cast<int>(targets_.size());
    targets_.push_back(std::move(t));
  }
  (void)d;
  for (std::size_t i = 0; i < targets_.size(); ++i)
    if (wanted(targets_[i].kind)) pending_.push_back(static_cast<int>(i));
}

void Player::update_gates() {
  bool changed = false;
  for (std::size_t g = 0; g < grid_.gates.size(); ++g) {
    GateCells& gc = grid_.gates[g];
    if (gc.open) continue;
    bool open = !rt::world().find_any(gc.id);
    if (!open)
      for (const Target& t : targets_)
        if (t.kind == Kind::switch_ && t.gate_id == gc.gate_id && target_done(t)) open = true;
    if (open) {
      grid_.set_gate_open(g);
      changed = true;
    }
  }
  if (changed) {
    need_plan_ = true;
    tour_stale_ = true;
    reach_stale_ = true;
  }
}

double Player::goal_dist(const Field& f, const Target& t, int* best) const {
  double d = kInf;
  for (int c : t.goal)
    if (f.dist[c] < d) {
      d = f.dist[c];
      if (best) *best = c;
    }
  return d;
}

void Player::set_way(const Field& f, int cell) {
  way_.clear();
  for (int c : trace_path(f, cell)) way_.push_back(grid_.centre(c));
  if (goal_ >= 0) {
    // End on the thing itself when it can be stood on.
    const Target& t = targets_[goal_];
    const int tc = grid_.cell_of(t.at.x, t.at.y);
    if (grid_.free(tc) && (way_.empty() || grid_.line_free(way_.back(), t.at))) way_.push_back(t.at);
  }
  cursor_ = 0;
}

// Nearest neighbour over way lengths, then 2-opt, from the dog; the couch
// closes the tour when asked.
std::vector<int> Player::tour(const std::vector<int>& cand, bool end_at_couch) {
  const std::size_t n = cand.size();
  if (n <= 1) return cand;
  // Rows: 0 the dog, 1..n the candidates, n+1 the couch.
  const std::size_t m = n + 2;
  std::vector<double> d(m * m, 1e9);
  std::vector<int> rep(m, -1);
  rep[0] = grid_.cell_of(dog_pos().x, dog_pos().y);
  for (std::size_t i = 0; i < n; ++i) {
    const Target& t = targets_[cand[i]];
    int best = t.goal.front();
    double bd = 1e18;
    for (int c : t.goal) {
      const Point p = grid_.centre(c);
      const double dd = std::hypot(p.x - t.at.x, p.y - t.at.y);
      if (dd < bd) bd = dd, best = c;
    }
    rep[i + 1] = best;
  }
  if (couch_ >= 0) rep[n + 1] = targets_[couch_].goal.front();
  for (std::size_t i = 0; i < m; ++i) {
    if (rep[i] < 0) continue;
    std::vector<int> stops;
    for (std::size_t j = 0; j < m; ++j)
      if (j != i && rep[j] >= 0) stops.push_back(rep[j]);
    Field f = dijkstra(grid_, rep[i], false, stops);
    for (std::size_t j = 0; j < m; ++j)
      if (rep[j] >= 0 && f.dist[rep[j]] < kInf) d[i * m + j] = f.dist[rep[j]];
  }
  // Order of rows 1..n.
  std::vector<int> order;
  std::vector<bool> used(m, false);
  std::size_t at = 0;
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t best = 0;
    double bd = 1e18;
    for (std::size_t j = 1; j <= n; ++j)
      if (!used[j] && d[at * m + j] < bd) bd = d[at * m + j], best = j;
    if (best == 0) break;
    used[best] = true;
    order.push_back(static_cast<int>(best));
    at = best;
  }
  auto length = [&](const std::vector<int>& o) {
    double s = 0;
    std::size_t prev = 0;
    for (int k : o) s += d[prev * m + k], prev = k;
    if (end_at_couch && rep[n + 1] >= 0) s += d[prev * m + n + 1];
    return s;
  };
  double best_len = length(order);
  for (int pass = 0; pass < 40; ++pass) {
    bool better = false;
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
      for (std::size_t j = i + 1; j < order.size(); ++j) {
        std::reverse(order.begin() + i, order.begin() + j + 1);
        const double len = length(order);
        if (len + 1e-6 < best_len) {
          best_len = len;
          better = true;
        } else {
          std::reverse(order.begin() + i, order.begin() + j + 1);
        }
      }
    if (!better) break;
  }
  std::vector<int> out;
  for (int k : order) out.push_back(cand[k - 1]);
  return out;
}

// The switch to pull next on the way to target `ti` when closed gates bar
// it: of the switches in reach that open a closed gate, the one for which
// the way to it and on from it to the target is shortest, counting every
// gate still closed after it as a long detour.
int Player::choose_switch_for(int ti, std::string& why) {
  constexpr float kGateCost = 400;  // a cell; a gate is a few cells thick
  const int from = grid_.cell_of(dog_pos().x, dog_pos().y);
  const Field open_f = dijkstra(grid_, from, false);
  int best = -1;
  double best_score = kInf;
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    const Target& t = targets_[i];
    if (t.kind != Kind::switch_ || target_done(t)) continue;
    int at = -1;
    const double d = goal_dist(open_f, t, &at);
    if (d == kInf) continue;
    bool opens = false;
    Grid g = grid_;
    for (std::size_t k = 0; k < g.gates.size(); ++k)
      if (!g.gates[k].open && g.gates[k].gate_id == t.gate_id) {
        g.set_gate_open(k);
        opens = true;
      }
    if (!opens) continue;
    const Field on = dijkstra(g, at, false, targets_[ti].goal, kGateCost);
    const double rest = goal_dist(on, targets_[ti]);
    if (rest == kInf) continue;
    if (d + rest < best_score) best_score = d + rest, best = static_cast<int>(i);
  }
  if (best < 0) why = "no path";
  return best;
}

void Player::plan() {
  need_plan_ = false;
  const Point p = dog_pos();
  const int from = grid_.cell_of(p.x, p.y);
  // What the route still wants, in reach now. What is in reach changes only
  // with the gates (and the couch's ban); between those, the last search
  // holds, and a way to one thing is a short search.
  std::vector<int> left, reach;
  for (int i : pending_)
    if (!target_done(targets_[i]) &&
        std::find(skipped_.begin(), skipped_.end(), i) == skipped_.end())
      left.push_back(i);
  pending_ = left;
  Field f;
  bool whole = false;
  if (reach_stale_ || left.empty()) {
    f = dijkstra(grid_, from, false);
    whole = true;
    reach_.clear();
    for (int i : left)
      if (goal_dist(f, targets_[i]) < kInf) reach_.push_back(i);
    reach_stale_ = false;
  }
  for (int i : reach_)
    if (std::find(left.begin(), left.end(), i) != left.end()) reach.push_back(i);
  int next = -1;
  std::string why;
  if (!reach.empty()) {
    // Keep the tour while the set in reach is the same.
    std::vector<int> still;
    for (int i : tour_)
      if (std::find(reach.begin(), reach.end(), i) != reach.end()) still.push_back(i);
    if (tour_stale_ || still.size() != reach.size()) {
      tour_ = tour(reach, reach.size() == left.size());
      tour_stale_ = false;
    } else {
      tour_ = still;
    }
    next = tour_.front();
  } else if (!left.empty()) {
    next = choose_switch_for(left.front(), why);
    // Another wanted thing may have an open way through some other gate.
    for (std::size_t k = 1; next < 0 && k < left.size(); ++k) next = choose_switch_for(left[k], why);
  } else if (couch_ >= 0) {
    if (!couch_cells_.empty()) {
      // All taken: the couch may be touched now.
      for (int c : couch_cells_) grid_.hazard[c] = 0;
      couch_cells_.clear();
      reach_stale_ = true;
      plan();
      return;
    }
    if (goal_dist(f, targets_[couch_]) < kInf)
      next = couch_;
    else
      next = choose_switch_for(couch_, why);
  } else {
    why = "no couch";
  }
  if (next < 0) {
    r_.why = why.empty() ? "no path" : why;
    // Say what could not be reached.
    const int want = !left.empty() ? left.front() : couch_;
    if (want >= 0) {
      static const char* const kNames[] = {"food", "coin", "scroll", "couch", "switch"};
      const Target& t = targets_[want];
      r_.why += std::string(" to the ") + kNames[static_cast<int>(t.kind)] + " at " +
                fmt(t.at.x, 0) + "," + fmt(t.at.y, 0);
    }
    done_ = true;
    return;
  }
  goal_ = next;
  if (!whole) f = dijkstra(grid_, from, false, targets_[goal_].goal);
  int cell = -1;
  if (goal_dist(f, targets_[goal_], &cell) == kInf) {
    // The short search found no way after all: search whole next time.
    reach_stale_ = true;
    need_plan_ = true;
    return;
  }
  set_way(f, cell);
  watch_at_ = p;
  watch_step_ = step_;
}

void Player::on_room_start() {
  obj_player* d = dog();
  dog_id_ = d ? d->id : -1;
  grid_ = build_grid(caution_);
  collect_targets();
  // The couch ends the run on touch: it stands in the way until the route
  // has all it wants. Cells where the dog (with a margin) would touch it.
  couch_cells_.clear();
  if (couch_ >= 0 && !pending_.empty()) {
    if (rt::Entity* e = rt::world().find_any(targets_[couch_].id)) {
      const rt::OrientedBox m = e->shape();
      const rt::Mask probe = rt::Mask::sized(27, 27, 13.5, 13.5);
      const rt::Box bb = m.bounds();
      for (int cy = std::max(0, static_cast<int>((bb.top - 24) / kCell));
           cy <= std::min(grid_.ny - 1, static_cast<int>((bb.bottom + 24) / kCell)); ++cy)
        for (int cx = std::max(0, static_cast<int>((bb.left - 24) / kCell));
             cx <= std::min(grid_.nx - 1, static_cast<int>((bb.right + 24) / kCell)); ++cx) {
          const int c = grid_.index(cx, cy);
          const Point p = grid_.centre(c);
          if (!grid_.hazard[c] && m.valid && probe.place(p.x, p.y, 1, 1, 0).overlaps(m)) {
            grid_.hazard[c] = 1;
            couch_cells_.push_back(c);
          }
        }
    }
  }
  need_plan_ = true;
  tour_stale_ = true;
  reach_stale_ = true;
  goal_ = -1;
  way_.clear();
  // How far the couch is from anywhere, gates open: the report's measure
  // of how far a run got.
  couch_field_ = couch_ >= 0 ? dijkstra(grid_, targets_[couch_].goal.front(), true) : Field{};
  skipped_.clear();
  mode_ = Mode::go;
  mode_left_ = 0;
  recent_.clear();
}

void Player::on_death() {
  ++r_.deaths;
  ++caution_;
  r_.deaths_at.push_back(static_cast<int>(r_.trail.size()) - 1);
}

// ---- steering ---------------------------------------------------------------

void Player::steer_towards(Point carrot, bool brake_at_end) {
  const Point p = dog_pos(), v = dog_vel();
  double dx = carrot.x - p.x, dy = carrot.y - p.y;
  const double len = std::hypot(dx, dy);
  double speed = kTopSpeed;
  if (brake_at_end) speed = std::min(kTopSpeed, len * 0.35);
  Point want{0, 0};
  if (len > 0.5) want = {dx / len * speed, dy / len * speed};
  double best = 1e18;
  int bh = 0, bv = 0;
  for (int h = -1; h <= 1; ++h)
    for (int vv = -1; vv <= 1; ++vv) {
      double ux = h, uy = vv;
      const double ul = std::hypot(ux, uy);
      if (ul > 0) ux /= ul, uy /= ul;
      const double nx = (kGroundFactor * v.x + kPush * ux) * kDamp;
      const double ny = (kGroundFactor * v.y + kPush * uy) * kDamp;
      double err = (nx - want.x) * (nx - want.x) + (ny - want.y) * (ny - want.y);
      // Keep off what the map says is in the way: a few steps ahead with
      // this key held, and as many with no key (the stop it leaves).
      if (grid_.free(grid_.cell_of(p.x, p.y))) {
        for (int ahead = 0; ahead < 2; ++ahead) {
          double qx = p.x, qy = p.y, wx = v.x, wy = v.y;
          bool bad = false;
          for (int k = 0; k < 4 && !bad; ++k) {
            const double push = (k == 0 || ahead == 0) ? kPush : 0;
            wx = (kGroundFactor * wx + push * ux) * kDamp;
            wy = (kGroundFactor * wy + push * uy) * kDamp;
            qx += wx, qy += wy;
            if (qx < 0 || qy < 0 || qx >= grid_.width || qy >= grid_.height) break;
            const int c = grid_.cell_of(qx, qy);
            bad = grid_.hazard[c] || (k < 2 && grid_.solid[c]);
          }
          if (bad) err += ahead == 0 ? 60 : 200;
        }
      }
      if (err < best) best = err, bh = h, bv = vv;
    }
  want_h_ = bh;
  want_v_ = bv;
}

void Player::steer() {
  if (way_.empty()) return;
  const Point p = dog_pos();
  // The nearest point of the way a little ahead of the cursor.
  std::size_t best = cursor_;
  double bd = 1e18;
  for (std::size_t i = cursor_; i < std::min(way_.size(), cursor_ + 24); ++i) {
    const double d = std::hypot(way_[i].x - p.x, way_[i].y - p.y);
    if (d < bd) bd = d, best = i;
  }
  cursor_ = best;
  if (bd > 40) {
    need_plan_ = true;
    return;
  }
  // The furthest point in plain sight within reach.
  std::size_t carrot = std::min(cursor_ + 1, way_.size() - 1);
  for (std::size_t i = carrot; i < std::min(way_.size(), cursor_ + 16); ++i)
    if (grid_.line_free(p, way_[i])) carrot = i;
  steer_towards(way_[carrot], false);
}

// ---- look-ahead -------------------------------------------------------------

bool Player::danger_near() const {
  // How far each kind reaches within the look-ahead, beyond its own place:
  // a roll or drive at its speed, a flame's flight, a bomb's slide and
  // blast, a gust. The dog covers its own top speed on top.
  const int horizon = look_horizon();
  const Point p = dog_pos();
  // Where the dog may be within the horizon: along its way as far as it
  // runs in that time, and round its end when the way is shorter (the next
  // way starts there), each point with some room to spare.
  struct Spot {
    Point at;
    double room;
  };
  std::vector<Spot> spots = {{p, 60}};
  double run = kTopSpeed * horizon, gone = 0;
  Point last = p;
  for (std::size_t i = cursor_; i < way_.size() && gone < run; ++i) {
    gone += std::hypot(way_[i].x - last.x, way_[i].y - last.y);
    last = way_[i];
    if (spots.size() == 1 || std::hypot(last.x - spots.back().at.x, last.y - spots.back().at.y) > 24)
      spots.push_back({last, 40});
  }
  if (gone < run) spots.push_back({last, run - gone + 40});
  struct Reach {
    const char* type;
    double speed;  // per step
    double fixed;
  };
  static const Reach kMovers[] = {
      {"obj_spike_ball", -1, 40}, {"obj_car", 6, 60},       {"obj_shark", 0.5, 40},
      {"obj_fire_pipe", 0, 140},  {"obj_fire", 8, 40},      {"obj_bomb_pile", 0, 260},
      {"obj_bomb", 4, 120},       {"obj_explotion", 0, 90}, {"obj_fan", 0, 420},
      {"obj_wind", 10, 40},       {"obj_whirlpool", 0, 100}};
  for (const Reach& k : kMovers) {
    const rt::TypeInfo* t = rt::type_by_name(k.type);
    if (!t) continue;
    bool near = false;
    rt::world().each(t, [&](rt::Entity& e) {
      if (near) return;
      double speed = k.speed;
      if (speed < 0) {
        const auto& b = static_cast<const obj_spike_ball&>(e);
        speed = std::hypot(b.x_speed, b.y_speed);
        if (speed == 0) return;  // standing balls are on the map
      }
      const double r = k.fixed + speed * horizon + 24;
      for (const Spot& sp : spots)
        if (std::hypot(e.x - sp.at.x, e.y - sp.at.y) < r + sp.room) {
          near = true;
          break;
        }
    });
    if (near) return true;
  }
  return false;
}

// Runs the game on in copies of this process, one a try: its mode for its
// steps, then the usual way for `horizon` steps. Each copy says when the
// dog died. The copies run side by side.
std::vector<Outcome> Player::simulate(const std::vector<Try>& tries, int horizon) {
  std::vector<Outcome> out(tries.size());
  std::vector<std::pair<pid_t, int>> kids(tries.size(), {-1, -1});
  std::fflush(stdout);
  std::fflush(stderr);
  const auto t_fork = Clock::now();
  for (std::size_t i = 0; i < tries.size(); ++i) {
    int fds[2];
    if (pipe(fds) != 0) continue;
    const pid_t pid = fork();
    if (pid < 0) {
      close(fds[0]);
      close(fds[1]);
      continue;
    }
    if (pid == 0) {
      close(fds[0]);
      const int devnull = open("/dev/null", O_WRONLY);
      if (devnull >= 0) {
        dup2(devnull, 1);
        dup2(devnull, 2);
      }
      // The copy must not write the real save files.
      rt::set_save_dir_override(look_dir_);
      child_ = true;
      mode_ = tries[i].m;
      mode_left_ = tries[i].n;
      const long end = step_ + tries[i].n + horizon;
      const long start = step_;
      Outcome o;
      while (step_ < end && rt::game_running() && !done_) {
        decide();
        emit();
        rt::game_step();
        ++step_;
        obj_player* d = dog();
        obj_controller* c = controller();
        if ((d && d->falling_in_hole == 1) ||
            (global.pause == 1 && c && c->pause_type == pause_game_over)) {
          o.died_at = static_cast<int>(step_ - start);
          break;
        }
        if (global.pause == 1 && c && c->pause_type == pause_level_finished) {
          o.finished = 1;
          break;
        }
      }
      const ssize_t w = write(fds[1], &o, sizeof o);
      (void)w;
      _exit(0);
    }
    close(fds[1]);
    kids[i] = {pid, fds[0]};
  }
  // A copy that has not answered in a few seconds is stuck: it is stopped
  // and counts as a death, so the bot never hangs on one.
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  for (std::size_t i = 0; i < tries.size(); ++i) {
    if (kids[i].first < 0) {
      out[i].died_at = 0;  // no copy: count it as lost
      continue;
    }
    ssize_t got = -1;
    pollfd pf{kids[i].second, POLLIN, 0};
    const int wait_ms = std::max(
        0, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                deadline - Clock::now())
                                .count()));
    if (poll(&pf, 1, wait_ms) > 0) got = read(kids[i].second, &out[i], sizeof(Outcome));
    close(kids[i].second);
    if (got != static_cast<ssize_t>(sizeof(Outcome))) {
      kill(kids[i].first, SIGKILL);
      out[i] = Outcome{};
      out[i].died_at = 0;
    }
    int status = 0;
    waitpid(kids[i].first, &status, 0);
  }
  r_.lookaheads += static_cast<long>(tries.size());
  if (std::getenv("POBBEL_BOT_DEBUG")) {
    std::fprintf(stderr, "look-ahead at step %ld, %zu tries of %d steps, %.1f ms:", step_,
                 tries.size(), horizon, ms_since(t_fork));
    for (std::size_t i = 0; i < tries.size(); ++i)
      std::fprintf(stderr, " %d:%d=%d", static_cast<int>(tries[i].m), tries[i].n, out[i].died_at);
    std::fprintf(stderr, "\n");
  }
  return out;
}

int Player::look_horizon() const {
  return 45 + 20 * caution_;
}

void Player::look_ahead() {
  const int horizon = look_horizon();
  // The game is the same in the copy as here: a try that lives proves the
  // steps it ran, so nothing needs looking at again until near their end.
  if (simulate({{Mode::go, 0}}, horizon)[0].died_at < 0) {
    safe_until_ = step_ + horizon;
    return;
  }
  static const std::vector<Try> kTries = {
      {Mode::wait, 3},  {Mode::wait, 6},  {Mode::back, 6},  {Mode::wait, 10}, {Mode::back, 12},
      {Mode::wait, 15}, {Mode::wait, 22}, {Mode::back, 20}, {Mode::wait, 30}, {Mode::wait, 45},
      {Mode::back, 30}, {Mode::wait, 60}, {Mode::wait, 90}, {Mode::back, 45}};
  const std::vector<Outcome> res = simulate(kTries, horizon);
  int best_late = -1;
  Try best_try{Mode::wait, 3};
  for (std::size_t i = 0; i < kTries.size(); ++i) {
    if (res[i].died_at < 0) {
      hopeless_ = 0;
      mode_ = kTries[i].m;
      mode_left_ = kTries[i].n;
      safe_until_ = step_ + kTries[i].n + horizon;
      r_.waits.push_back(dog_pos());
      return;
    }
    if (res[i].died_at > best_late) best_late = res[i].died_at, best_try = kTries[i];
  }
  // Nothing lives through the horizon: put the death off as long as we can
  // and look again soon; after a long while of that, go and risk it.
  if (++hopeless_ > 12) {
    hopeless_ = 0;
    safe_until_ = step_ + horizon;
    return;
  }
  mode_ = best_try.m;
  mode_left_ = std::min(best_try.n, 6);
  safe_until_ = step_;
}

// ---- one step -------------------------------------------------------------

void Player::decide() {
  want_h_ = want_v_ = 0;
  enter_press_ = false;
  extra_key_ = 0;
  obj_controller* c = controller();
  obj_player* d = dog();
  if (global.pause == 1 && c) {
    const double t = c->pause_type;
    card_seen_ = true;
    if (std::getenv("POBBEL_BOT_DEBUG") && !child_ && step_ % 30 == 0)
      std::fprintf(stderr, "step %ld: card %g, button %g\n", step_, t, c->selected_btn);
    if (t == pause_level_finished) {
      done_ = true;
      return;
    }
    if (t == pause_game_over && !death_counted_) {
      death_counted_ = true;
      on_death();
      if (r_.deaths > 8) {
        r_.why = "hazard";
        done_ = true;
        return;
      }
    }
    if (step_ - last_card_key_ >= 3) {
      last_card_key_ = step_;
      if (t == pause_language_prompt && c->selected_btn != 1 && c->selected_btn != 2)
        extra_key_ = kDown;
      else
        enter_press_ = true;
    }
    return;
  }
  death_counted_ = false;
  if (!d) return;
  if (d->id != dog_id_) {
    on_room_start();
    card_seen_ = false;
    room_step_ = step_;
  }
  // Nothing moves before the start card has come and gone (a restart may
  // bring none).
  if (!card_seen_ && step_ - room_step_ < 10) return;
  if (d->falling_in_hole == 1) return;
  recent_.push_back(dog_pos());
  if (recent_.size() > 120) recent_.erase(recent_.begin());
  if (!couch_field_.dist.empty()) {
    const Point p = dog_pos();
    const float dl = couch_field_.dist[grid_.cell_of(p.x, p.y)];
    if (dl < best_left_) {
      best_left_ = dl;
      r_.furthest = p;
      r_.furthest_left = dl;
    }
  }

  const auto t0 = Clock::now();
  update_gates();
  if (goal_ >= 0 && target_done(targets_[goal_])) {
    if (goal_ == couch_) return;
    need_plan_ = true;
    stuck_ = 0;
  }
  if (need_plan_) plan();
  if (done_) return;

  // Look again when what the last look proved is running short.
  // The look-ahead has a budget: past it the bot plays on by its map alone.
  if (!child_ && o_.lookahead && r_.lookaheads < 2000 && mode_left_ <= 0 &&
      step_ + 12 >= safe_until_ && danger_near())
    look_ahead();
  if (mode_left_ > 0) {
    --mode_left_;
    if (mode_ == Mode::wait) {
      steer_towards(dog_pos(), true);
      // Standing still is no key at all once slow.
      const Point v = dog_vel();
      if (std::hypot(v.x, v.y) < 1.5) want_h_ = want_v_ = 0;
    } else if (mode_ == Mode::back && recent_.size() > 1) {
      const std::size_t k = recent_.size() > 24 ? recent_.size() - 24 : 0;
      steer_towards(recent_[k], true);
    }
    watch_at_ = dog_pos();
    watch_step_ = step_;
  } else {
    steer();
    // Stuck: no way forward for a second and a half.
    const Point p = dog_pos();
    if (std::hypot(p.x - watch_at_.x, p.y - watch_at_.y) > 16) {
      watch_at_ = p;
      watch_step_ = step_;
    } else if (step_ - watch_step_ > 45) {
      watch_step_ = step_;
      reach_stale_ = true;
      if (++stuck_ >= 3 && goal_ >= 0 && goal_ != couch_) {
        skipped_.push_back(goal_);
        stuck_ = 0;
      }
      need_plan_ = true;
    }
  }
  if (!child_) r_.plan_ms += ms_since(t0);
}

void Player::emit() {
  std::vector<std::pair<std::string, int>> events;
  const bool want[4] = {want_h_ < 0, want_v_ < 0, want_h_ > 0, want_v_ > 0};
  static const int codes[4] = {kLeft, kUp, kRight, kDown};
  for (int k = 0; k < 4; ++k)
    if (want[k] != held_[k]) {
      events.push_back({want[k] ? "key_down" : "key_up", codes[k]});
      held_[k] = want[k];
    }
  if (enter_held_) {
    events.push_back({"key_up", kEnter});
    enter_held_ = false;
  } else if (enter_press_) {
    events.push_back({"key_down", kEnter});
    enter_held_ = true;
  }
  if (extra_held_) {
    events.push_back({"key_up", extra_held_});
    extra_held_ = 0;
  } else if (extra_key_) {
    events.push_back({"key_down", extra_key_});
    extra_held_ = extra_key_;
  }
  for (const auto& [kind, code] : events) {
    rt::input::ScriptEvent e;
    e.step = static_cast<int>(step_);
    e.kind = kind;
    e.args = {std::to_string(code)};
    rt::input::apply_script_event(e);
    if (!child_) r_.script += std::to_string(step_) + " " + kind + " " + std::to_string(code) + "\n";
  }
}

void Player::run(long max_steps) {
  const auto start = Clock::now();
  while (step_ < max_steps && rt::game_running() && !done_) {
    decide();
    if (done_) break;
    emit();
    const auto t0 = Clock::now();
    rt::game_step();
    r_.step_ms.push_back(ms_since(t0));
    ++step_;
    r_.trail.push_back(dog_pos());
  }
  // Let go of every key at the end, so the script leaves nothing held.
  want_h_ = want_v_ = 0;
  enter_press_ = false;
  extra_key_ = 0;
  emit();
  r_.steps = step_;
  r_.wall_ms = ms_since(start);
  obj_controller* c = controller();
  r_.finished = global.pause == 1 && c && c->pause_type == pause_level_finished;
  if (r_.finished) {
    r_.why.clear();
    r_.time = global.seconds;
  } else if (r_.why.empty()) {
    r_.why = step_ >= max_steps ? "out of steps" : "the game ended";
  }
  if (rt::Entity* couch = rt::world().nth(rt::type_by_name("obj_couch"), 0)) {
    r_.level = static_cast<int>(rt::field_number(*couch, "level", -1));
    if (r_.level >= 0 && r_.level < static_cast<int>(global.time_challenges.size()))
      r_.challenge = global.time_challenges[r_.level];
  }
  for (const Target& t : targets_)
    if (wanted(t.kind) && !target_done(t)) r_.missed.push_back(t.at);
  if (couch_ >= 0) r_.couch = targets_[couch_].at;
  // A route that sat on the couch without all it wanted has not been run.
  if (r_.finished && !r_.missed.empty()) {
    r_.finished = false;
    r_.why = "reached the couch without " + std::to_string(r_.missed.size()) +
             " of the things the route wants";
  }
  r_.coins = static_cast<int>(global.coins_level);
  r_.coins_total = static_cast<int>(global.coins_level_total);
  if (obj_player* d = dog())
    for (int f = 0; f < 4; ++f) r_.foods += d->food[f] == 1;
  if (r_.finished && r_.furthest_left > 0) r_.furthest = r_.trail.empty() ? Point{} : r_.trail.back();
}

// room_map's drawing of the room at 4 units a pixel, made by the room_map
// tool built beside this one; empty when there is none.
std::string room_map_picture(const Options& o, const std::string& folder) {
  std::string file = o.room_file;
  if (file.empty())
    file = rt::data_path("data/rooms/" + rt::rooms()[o.room].name + ".txt");
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  const std::filesystem::path tool = self.parent_path().parent_path() / "room_map" / "room_map";
  if (!std::filesystem::exists(tool, ec) || !std::filesystem::exists(file, ec)) return "";
  const std::string out = folder + "/room_map.png";
  const pid_t pid = fork();
  if (pid == 0) {
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    execl(tool.c_str(), tool.c_str(), file.c_str(), out.c_str(), "--scale", "0.25",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "";
  return out;
}

}  // namespace

const char* route_name(Route r) {
  switch (r) {
    case Route::couch: return "couch";
    case Route::foods: return "foods";
    case Route::perfect: return "perfect";
    case Route::scroll: return "scroll";
  }
  return "?";
}

bool parse_route(const std::string& s, Route& out) {
  for (Route r : {Route::couch, Route::foods, Route::perfect, Route::scroll})
    if (s == route_name(r)) {
      out = r;
      return true;
    }
  return false;
}

bool parse_args(const std::vector<std::string>& args, Options& o, std::string& error) {
  bool has_route = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    auto number = [&](auto& out) {
      if (!value(v)) return false;
      std::istringstream is(v);
      if (!(is >> out) || !is.eof()) {
        error = "bad value '" + v + "' for " + a;
        return false;
      }
      return true;
    };
    if (a == "--room") {
      if (!number(o.room)) return false;
      if (o.room < 0 || o.room >= rt::room_count) {
        error = "bad room " + v + " (0 to " + std::to_string(rt::room_count - 1) + ")";
        return false;
      }
    } else if (a == "--route") {
      if (!value(v)) return false;
      if (!parse_route(v, o.route)) {
        error = "unknown route '" + v + "' (couch, foods, perfect, scroll)";
        return false;
      }
      has_route = true;
    } else if (a == "--save-dir") {
      if (!value(o.save_dir)) return false;
    } else if (a == "--seed") {
      if (!number(o.seed)) return false;
    } else if (a == "--max-steps") {
      if (!number(o.max_steps)) return false;
      if (o.max_steps <= 0) {
        error = "bad step cap " + v;
        return false;
      }
    } else if (a == "--input-out") {
      if (!value(o.input_out)) return false;
    } else if (a == "--picture") {
      if (!value(o.picture)) return false;
    } else if (a == "--room-file") {
      if (!value(o.room_file)) return false;
    } else if (a == "--bench") {
      o.bench = true;
    } else if (a == "--no-lookahead") {
      o.lookahead = false;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  if (o.room < 0) {
    error = "--room is needed";
    return false;
  }
  if (!has_route) o.route = Route::couch;
  return true;
}

int play(const Options& o, Result& r, std::ostream& err) {
  r = Result{};
  // The room file first: a broken one gets the room check's message.
  levels::RoomData own;
  if (!o.room_file.empty()) {
    std::string error;
    if (!levels::load_room_file(o.room_file, own, error)) {
      err << error << "\n";
      return 2;
    }
  }
  // A fresh folder unless one is given: the player's saves stay untouched.
  std::filesystem::path tmp, look_made;
  std::string save_dir = o.save_dir;
  if (save_dir.empty()) {
    std::error_code ec;
    // In memory where there is such a place: the game syncs every save
    // write to disk, and a busy disk would set the pace.
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path(ec);
    tmp = base /
          ("pobbel-bot-" + std::to_string(getpid()) + "-" + std::to_string(o.room));
    std::filesystem::remove_all(tmp, ec);
    std::filesystem::create_directories(tmp, ec);
    save_dir = tmp.string();
  }
  rt::SimOptions so;
  so.save_dir = save_dir;
  so.seed = o.seed;
  so.room = o.room;
  std::ostringstream sim_err;
  bool installed = true;
  const bool started = rt::sim_start(so, sim_err, [&] {
    if (!o.room_file.empty()) levels::install_room(o.room, own);
    installed = !rt::rooms()[o.room].placements.empty();
  });
  int status = 0;
  if (!started || !installed || rt::room() != o.room) {
    err << "pobbel-bot: cannot enter room " << o.room << (installed ? "" : " (it is empty)") << "\n"
        << sim_err.str();
    status = 2;
  } else {
    long cap = o.max_steps;
    if (cap <= 0) {
      const rt::RoomRecord& rec = rt::rooms()[o.room];
      // Ten times a slow walk over the room, at least two minutes of play.
      cap = std::max(3600L, static_cast<long>((rec.width + rec.height) / 2.0 * 0.4 *
                                              (o.route == Route::perfect ? 3 : 1)));
    }
    // The look-ahead copies save apart, in memory where possible.
    std::error_code ec;
    std::filesystem::path look = tmp.empty() ? std::filesystem::path() : tmp / "look-ahead";
    if (look.empty()) {
      std::filesystem::path base = "/dev/shm";
      if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path(ec);
      look = base / ("pobbel-bot-look-" + std::to_string(getpid()));
      look_made = look;
    }
    std::filesystem::create_directories(look, ec);
    Player p(o, r, look.string());
    p.run(cap);
    if (!o.picture.empty()) {
      std::string error;
      const std::string base = room_map_picture(o, look.string());
      if (!write_picture(o.picture, p.grid(), r, base, error)) err << "pobbel-bot: " << error << "\n";
    }
    if (o.bench) {
      // Entering the room anew, as a restart does.
      rt::room_goto(o.room);
      const auto t0 = Clock::now();
      rt::apply_pending();
      r.entry_ms = ms_since(t0);
    }
    status = r.finished ? 0 : 1;
  }
  if (!o.input_out.empty()) {
    std::ofstream f(o.input_out, std::ios::binary);
    f << "# pobbel-bot --room " << o.room << " --route " << route_name(o.route) << "\n" << r.script;
    if (!f) {
      err << "pobbel-bot: cannot write " << o.input_out << "\n";
      if (status == 0) status = 2;
    }
  }
  rt::game_shutdown();
  if (!look_made.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(look_made, ec);
  }
  if (!tmp.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tmp, ec);
  }
  rt::set_save_dir_override("");
  return status;
}

std::string summary_line(const Options& o, const Result& r) {
  std::string s = "room " + std::to_string(o.room) + " route " + route_name(o.route) +
                  " finished " + (r.finished ? "1" : "0") + " steps " + std::to_string(r.steps) +
                  " time " + fmt(r.time, 2) + " coins " + std::to_string(r.coins) + "/" +
                  std::to_string(r.coins_total) + " foods " + std::to_string(r.foods) +
                  " deaths " + std::to_string(r.deaths);
  if (!r.finished)
    s += " furthest " + fmt(r.furthest.x, 0) + "," + fmt(r.furthest.y, 0) + " left " +
         fmt(r.furthest_left, 0) + " why " + r.why;
  return s;
}

}  // namespace bot
