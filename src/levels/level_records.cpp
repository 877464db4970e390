#include "levels/level_records.hpp"

namespace levels {
namespace {

FoodRecord f(int food) {
  return FoodRecord{food};
}
FoodRecord dark(int food, double z = 0) {
  return FoodRecord{food, -1, true, false, z};
}
FoodRecord light(int food) {
  return FoodRecord{food, -1, false, true, 0};
}
FoodRecord trailer(int food, int in_trailer) {
  return FoodRecord{food, in_trailer};
}

FirePipeRecord pipe(double turn, bool may_hide_walls = true, int blink_from = 0,
                    bool one_sided = false, double z = 0, double length = 1) {
  return FirePipeRecord{turn, one_sided, may_hide_walls, blink_from, z, length};
}

template <class T>
std::vector<T> times(int n, T v) {
  return std::vector<T>(n, v);
}
template <class T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<LevelRecord> build() {
  std::vector<LevelRecord> r(50);
  auto L = [&](int n, int coins, std::array<FoodRecord, 4> foods) -> LevelRecord& {
    r[n].level = n;
    r[n].coins = coins;
    r[n].foods = foods;
    return r[n];
  };
  using S = SpeedRecord;
  const bool mh0 = false;  // flames pass walls

  // World 1
  L(1, 29, {f(1), f(3), f(0), f(2)}).spike_balls = {S{2, 2}};
  {
    auto& l = L(2, 22, {f(3), f(1), f(2), f(0)});
    l.scroll = 5;
    l.spike_balls = {S{3, 0}, S{-3, 0}};
    l.bomb_points = {135};
  }
  L(3, 16, {f(1), f(0), f(3), f(2)}).hook = true;
  L(4, 34, {f(2), f(0), f(3), f(1)});
  {
    auto& l = L(5, 22, {f(0), f(1), f(2), f(3)});
    l.fire_pipes = {pipe(0, mh0, 1)};
    l.spike_balls = times(5, S{2, 0}) + std::vector<S>{S{-2, 0}};
    l.hook = true;
  }
  L(6, 41, {f(2), dark(3), f(1), dark(0)}).gate_ids = {
      1, 8, 5, 19, 7, 21, 23, 22, 0, 2, 9,  11, 12, 16, 17, 14, 13, 15, 20, 6,  18, 4,  3,  10,
      0, 1, 2, 3,  4, 5,  6,  7,  8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 18, 21, 20, 22, 23};
  L(7, 21, {f(2), f(0), f(3), f(1)}).hook = true;

  // World 2
  L(8, 22, {f(3), f(1), f(0), f(2)});
  L(9, 25, {f(0), f(1), f(2), f(3)});
  {
    auto& l = L(10, 18, {light(1), f(2), f(0), f(3)});
    l.fire_pipes = times(5, pipe(2.5)) + times(2, pipe(2.5, mh0, 0, false, 2)) +
                   times(2, pipe(2.5, mh0)) + times(2, pipe(0, mh0, 1, true));
    l.hook = true;
  }
  {
    auto& l = L(11, 16, {f(0), f(2), f(3), dark(1)});
    l.scroll = 11;
    l.scroll_hidden = true;
    l.opened_sheds = 1;
  }
  L(12, 35, {f(1), f(0), f(3), f(2)}).scroll = 6;
  L(13, 35, {f(1), dark(2, -3), dark(0, -3), f(3)});
  {
    auto& l = L(14, 43, {f(0), f(1), f(2), f(3)});
    l.fire_pipes = times(2, pipe(2.5, mh0)) + std::vector<FirePipeRecord>{pipe(0, mh0, 1)} +
                   std::vector<FirePipeRecord>{pipe(8, true, 1), pipe(8, true, 1, false, 2)};
    l.spike_balls = times(2, S{0, 2.5}) + times(2, S{3, 0}) + std::vector<S>{S{2, 2}};
  }

  // World 3
  {
    auto& l = L(15, 28, {f(3), f(1), f(2), f(0)});
    l.scroll = 12;
    l.scroll_hidden = true;
    l.spike_balls = times(6, S{2.5, 0}) + std::vector<S>{S{6, 0}, S{1, 2}};
  }
  {
    auto& l = L(16, 33, {f(0), trailer(1, 2), f(2), f(3)});
    l.fire_pipes = {pipe(3, mh0), pipe(4, mh0), pipe(4, mh0), pipe(13, mh0)};
    l.spike_balls = {S{3, -3}};
  }
  L(17, 73, {f(0), f(3), f(2), f(1)}).hook = true;
  L(18, 13, {f(0), f(1), f(2), f(3)}).hook = true;
  {
    auto& l = L(19, 24, {f(0), f(1), f(3), f(2)});
    l.scroll = 7;
    l.scroll_hidden = true;
    l.hook = true;
  }
  L(20, 26, {f(1), f(0), dark(2), dark(3)}).hook = true;
  {
    auto& l = L(21, 20, {f(0), f(1), f(2), f(3)});
    l.gate_ids = {0, 3, 4, 5, 1, 2, 8, 7, 6, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9};
    l.hook = true;
  }

  // World 4
  {
    auto& l = L(22, 28, {f(3), dark(0), dark(1), trailer(2, 0)});
    l.fire_pipes = {pipe(1, mh0, 0, false, 4)};
    l.spike_balls = {S{4, 4}, S{10, 0}, S{3, 3}, S{3, 3}, S{2, 0}, S{2, 0}};
    l.trailer_only = 2;
  }
  {
    auto& l = L(23, 34, {f(1), f(2), light(3), f(0)});
    l.fire_pipes = {pipe(3, mh0), pipe(0, mh0, 0, false, 1), pipe(0, mh0)};
    l.bomb_points = {270};
  }
  {
    auto& l = L(24, 29, {f(1), f(2), f(3), f(0)});
    l.fire_pipes = {pipe(0, true, 1, true)};
    l.spike_balls = {S{1, 0}};
  }
  {
    auto& l = L(25, 20, {f(3), f(0), f(2), f(1)});
    l.fire_pipes = {pipe(2), pipe(1.5), pipe(1.5), pipe(1.5, mh0), pipe(3, mh0)};
    l.spike_balls = {S{3, 0}, S{3, 0}};
  }
  {
    auto& l = L(26, 38, {f(0), dark(1), f(2), f(3)});
    l.gate_ids = {2, 2, 2, 1, 1, 3, 3, 2, 3, 3, 4, 4, 4, 4};
    l.gate_ids_shared = true;
  }
  L(27, 19, {f(0), f(1), dark(2), f(3)}).hook = true;
  L(28, 23, {dark(1), dark(3), dark(2), f(0)}).bomb_points = {330, 225, 225, 270};

  // World 5
  L(29, 27, {f(1), f(3), f(2), f(0)});
  L(30, 22, {f(0), f(1), f(2), f(3)}).scroll = 9;
  {
    auto& l = L(31, 10, {trailer(1, 3), f(0), f(3), f(2)});
    l.play_only = 1;
    l.trailer_only = 1;
  }
  L(32, 24, {f(2), f(3), f(1), f(0)}).spike_balls = {S{-2.5, 2.5}, S{2.5, 2.5}, S{2.5, 0},
                                                     S{2.5, 0}, S{2.5, 0}};
  {
    auto& l = L(33, 39, {f(2), f(0), f(1), f(3)});
    l.gate_ids = {1,  8,  9,  5,  2,  4,  6,  7,  3,  10, 11, 12, 18, 13, 14,
                  15, 16, 17, 21, 22, 19, 20, 18, 11, 12, 21, 19, 20, 16, 15,
                  17, 14, 22, 13, 9,  8,  7,  3,  6,  5,  4,  1,  2,  10};
    l.hook = true;
  }
  L(34, 20, {dark(1), f(3), f(2), f(0)}).gate_ids = {7, 1, 9, 5, 2, 3, 4, 6, 10, 8, 0,
                                                     0, 2, 1, 9, 3, 5, 7, 6, 8,  4, 10};
  L(35, 27, {f(2), f(1), f(0), f(3)});

  // World 6
  L(36, 15, {f(0), f(1), f(2), f(3)});
  {
    auto& l = L(37, 19, {f(0), f(1), f(2), f(3)});
    l.scroll = 10;
    l.scroll_hidden = true;
    l.path_scales = {0.6, 0.1, 0.12};
    l.opened_sheds = 1;
  }
  {
    auto& l = L(38, 21, {f(0), dark(1), f(3), f(2)});
    l.scroll = 4;
    l.hook = true;
  }
  L(39, 28, {f(3), f(2), f(1), f(0)}).hook = true;
  L(40, 29, {f(1), f(0), f(3), f(2)}).hook = true;
  L(41, 35, {f(0), f(1), f(2), f(3)}).hook = true;
  L(42, 21, {f(0), f(1), f(2), dark(3, -3)}).spike_balls = times(4, S{0, 3}) + times(2, S{3, 0}) +
                                                           times(2, S{3, 3}) +
                                                           std::vector<S>{S{3, -3}, S{3, -0.5}};

  // World 7
  {
    auto& l = L(43, 32, {f(2), f(1), f(3), f(0)});
    l.fire_pipes = {pipe(0, mh0, 1, true)};
    l.hook = true;
  }
  {
    auto& l = L(44, 28, {f(1), dark(2), dark(3), f(0)});
    l.fire_pipes = {pipe(0, true, 1), pipe(2), pipe(0, mh0, 1), pipe(0, mh0, 45)};
    l.spike_balls = {S{0, 2}, S{0, 2}, S{1, 1}};
    l.path_scales = {0.1};
  }
  L(45, 20, {f(0), f(3), f(1), f(2)}).hook = true;
  {
    auto& l = L(46, 33, {f(0), f(2), f(1), f(3)});
    l.fire_pipes = times(4, pipe(3, mh0)) + times(2, pipe(3));
    l.spike_balls = times(3, S{0, 3}) + times(3, S{3, 0});
  }
  {
    auto& l = L(47, 24, {f(0), f(2), f(3), f(1)});
    l.gate_ids = {4, 3, 1, 2, 1, 2, 4, 3};
    l.hook = true;
  }
  {
    auto& l = L(48, 59, {f(0), f(1), f(2), f(3)});
    l.scroll = 8;
    l.bomb_points = {225};
    l.play_only = 1;
    l.hook = true;
  }
  L(49, 20, {f(3), f(2), f(1), f(0)}).fire_pipes =
      times(7, pipe(0, mh0, 1)) + std::vector<FirePipeRecord>{pipe(0, true, 1, false, 1),
                                                              pipe(0, true, 1, true, 0, 0.6),
                                                              pipe(0, true, 1),
                                                              pipe(3, mh0),
                                                              pipe(3),
                                                              pipe(3)};
  return r;
}

}  // namespace

const LevelRecord* level_record(int n) {
  static const std::vector<LevelRecord> records = build();
  if (n < level_first || n > level_last) return nullptr;
  return &records[n];
}

const char* world_setup_type(int n) {
  static const char* const types[] = {"obj_grass", "obj_desert", "obj_snow", "obj_city",
                                      "obj_beach", "obj_forest", "obj_farm"};
  if (n < level_first || n > level_last) return "";
  return types[(n - 1) / 7];
}

std::string level_room_name(int n) {
  return "rm_level_" + std::to_string(n);
}

}  // namespace levels
