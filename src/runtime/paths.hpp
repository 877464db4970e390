#pragma once
// Paths: point lists, open or closed, that instances follow at a speed in
// units per step. A path started relative lies with its first point on the
// instance's position; the path scale and orientation turn and stretch it
// about that point. The instance's `direction` follows its motion.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/entity.hpp"

namespace rt {

struct PathPoint {
  double x = 0, y = 0;
};

struct Path {
  std::string name;
  std::vector<PathPoint> points;
  bool closed = false;
};

// Adds a path and returns its index (never reused).
int path_add(std::string name, std::vector<PathPoint> points, bool closed);
// Replaces the points of the path of that name, or adds it; its index.
int path_set(std::string name, std::vector<PathPoint> points, bool closed);
// Index of a path by name, -1 when there is none.
int path_find(std::string_view name);
const Path* path_get(int index);
void paths_clear();

int path_get_number(int path);
double path_get_point_x(int path, int n);
double path_get_point_y(int path, int n);
double path_get_length(int path);
// The point at a fraction 0..1 of the length (a closed path includes its
// closing side).
double path_get_x(int path, double pos);
double path_get_y(int path, double pos);

// Starts following; absolute: the path lies where its points say.
void path_start(Entity& e, int path, double speed, PathEnd end, bool absolute);
void path_end(Entity& e);
// One step along the path (the loop calls it after the step phase).
void path_advance(Entity& e);

// Direction in degrees from (x1, y1) to (x2, y2), counter-clockwise on screen.
double point_direction(double x1, double y1, double x2, double y2);
double point_distance(double x1, double y1, double x2, double y2);
double lengthdir_x(double len, double dir);
double lengthdir_y(double len, double dir);

}  // namespace rt
