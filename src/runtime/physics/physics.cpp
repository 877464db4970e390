/*
 * Wraps a Box2D world behind integer handles, converting between room units, degrees and steps
 * outside and metres, radians and seconds inside. create puts each body in the next slot and
 * returns the slot number, which the body also carries as user data so that queries can get from
 * Box2D back to handles. Impulses and forces are not applied at once: they gather per body, and
 * step hands them over before it advances the simulation. Overlap queries test shapes at a shifted
 * transform and move nothing, while touching reads the contacts that Box2D keeps.
 */
#include "runtime/physics/physics.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "runtime/entity.hpp"

namespace rt::phys {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 180.0 / kPi;

// The one place where room units meet metres.
float to_m(double units) {
  return static_cast<float>(units * kMetresPerUnit);
}
double to_units(float m) {
  return static_cast<double>(m) / kMetresPerUnit;
}

// Box2D asserts on a degenerate hull, so weed those out first: at least three
// corners that span an area, no two closer than its welding distance.
bool usable_polygon(const b2Vec2* p, int n) {
  if (n < 3) return false;
  // Distances are compared as squares: half the linear slop, squared, is a quarter of the slop
  // squared.
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (b2DistanceSquared(p[i], p[j]) < 0.25f * b2_linearSlop * b2_linearSlop) return false;
  float best = 0;
  // The cross product is twice the area of the triangle of three corners. The largest over all
  // triples stays near 0 when every corner lies on one line.
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      for (int k = j + 1; k < n; ++k)
        best = std::max(best, std::fabs(b2Cross(p[j] - p[i], p[k] - p[i])));
  return best > 1e-4f;
}

}  // namespace

BodyDesc dog_body() {
  BodyDesc d;
  d.kind = BodyKind::dynamic_body;
  Shape s;
  s.kind = ShapeKind::circle;
  s.radius = kDogRadius;
  d.shapes.push_back(s);
  d.density = kDogDensity;
  d.friction = 0.2;
  d.restitution = 0.1;
  // Contacts cannot spin the body, and as a bullet it is swept against moving bodies as well as
  // static ones, so a fast step does not jump through them.
  d.fixed_rotation = true;
  d.bullet = true;
  return d;
}

// Takes half sizes: a wall 32 wide and 16 high is wall_body(16, 8). Density is left alone because
// a static body has no mass in Box2D.
BodyDesc wall_body(double half_w, double half_h) {
  BodyDesc d;
  d.kind = BodyKind::static_body;
  Shape s;
  s.kind = ShapeKind::box;
  s.half_w = half_w;
  s.half_h = half_h;
  d.shapes.push_back(s);
  return d;
}

// What was pushed on one body since the last step. Amounts add up but the point is overwritten:
// impulses (1, 0) at A and then (2, 0) at B act as (3, 0) at B.
struct Pending {
  b2Vec2 impulse{0, 0};
  b2Vec2 impulse_point{0, 0};
  bool has_impulse = false;
  b2Vec2 force{0, 0};
  b2Vec2 force_point{0, 0};
  bool has_force = false;
};

// bodies and pending run in parallel with the handle as index, and both grow in create alone.
// Emptied slots are not filled again, so an old handle cannot come to mean another body.
struct World::Impl {
  b2World world{b2Vec2(0, 0)};
  std::vector<b2Body*> bodies{nullptr};  // index = handle; 0 is never used
  std::vector<Pending> pending{Pending{}};
  std::vector<Body> queued;  // bodies with something pending, in order of first push
  int iterations = 5;
  int updates_per_second = kStepsPerSecond;
  double gravity_x = 0, gravity_y = 0;

  b2Body* get(Body b) const {
    if (b <= 0 || b >= static_cast<int>(bodies.size())) return nullptr;
    return bodies[b];
  }
  float h() const { return 1.0f / static_cast<float>(updates_per_second); }
  // units per step <-> metres per second
  double ups_to_mps(double v) const { return v * kMetresPerUnit * updates_per_second; }
  double mps_to_ups(double v) const { return v / kMetresPerUnit / updates_per_second; }
  // Both flags unset means the body is not queued yet. The caller must have checked the handle,
  // since pending is indexed directly, and must set a flag afterwards, or the next push would
  // queue the body twice.
  Pending& pend(Body b) {
    Pending& p = pending[b];
    if (!p.has_impulse && !p.has_force) queued.push_back(b);
    return p;
  }
};

World::World() : impl_(new Impl) {}
World::~World() {
  delete impl_;
}

void World::setup(double gravity_x, double gravity_y, int iterations, int updates_per_second) {
  impl_->iterations = iterations < 1 ? 1 : iterations;
  // Stored before gravity is scaled, because the factor uses it: at 60 updates a second, 0.5 units
  // per step per step becomes 0.5 * 60 * 60 = 1800 units per second squared, then metres.
  impl_->updates_per_second = updates_per_second < 1 ? kStepsPerSecond : updates_per_second;
  impl_->gravity_x = gravity_x;
  impl_->gravity_y = gravity_y;
  // Gravity comes in units per step per step; Box2D wants m/s^2.
  const double k = kMetresPerUnit * impl_->updates_per_second * impl_->updates_per_second;
  impl_->world.SetGravity(
      b2Vec2(static_cast<float>(gravity_x * k), static_cast<float>(gravity_y * k)));
}

void World::step() {
  Impl& w = *impl_;
  if (!paused_) {
    for (Body b : w.queued) {
      b2Body* body = w.get(b);
      Pending& p = w.pending[b];
      // A body destroyed after it was pushed is still in the queue and comes back null here; a
      // disabled one loses its push.
      if (body && body->IsEnabled()) {
        if (p.has_impulse) body->ApplyLinearImpulse(p.impulse, p.impulse_point, true);
        if (p.has_force) body->ApplyForce(p.force, p.force_point, true);
      }
    }
  }
  // This runs when paused too, so pushes made during a pause are dropped instead of piling up and
  // firing together on resume.
  for (Body b : w.queued) w.pending[b] = Pending{};
  w.queued.clear();
  if (paused_) return;
  // An update rate of twice kStepsPerSecond gives two updates a call; a rate below half of it
  // rounds to 0 and is raised to 1.
  int n =
      static_cast<int>(std::lround(w.updates_per_second / static_cast<double>(kStepsPerSecond)));
  if (n < 1) n = 1;
  for (int i = 0; i < n; ++i) w.world.Step(w.h(), w.iterations, w.iterations);
  // Box2D keeps forces until cleared by default; they are per update here.
  w.world.ClearForces();
}

// Slots are set to null and kept, so handles from before stay dead and the next create goes on
// counting upward.
void World::clear() {
  Impl& w = *impl_;
  for (size_t i = 1; i < w.bodies.size(); ++i) {
    if (w.bodies[i]) w.world.DestroyBody(w.bodies[i]);
    w.bodies[i] = nullptr;
  }
  for (auto& p : w.pending) p = Pending{};
  w.queued.clear();
  live_ = 0;
}

Body World::create(const BodyDesc& desc, double x, double y, double angle_deg) {
  Impl& w = *impl_;
  b2BodyDef def;
  def.type = desc.kind == BodyKind::dynamic_body     ? b2_dynamicBody
             : desc.kind == BodyKind::kinematic_body ? b2_kinematicBody
                                                     : b2_staticBody;
  def.position.Set(to_m(x), to_m(y));
  def.angle = static_cast<float>(angle_deg / kDeg);
  def.linearDamping = static_cast<float>(desc.linear_damping);
  def.angularDamping = static_cast<float>(desc.angular_damping);
  def.fixedRotation = desc.fixed_rotation;
  def.bullet = desc.bullet;
  // The slot this body is about to take, which holds as long as nothing is added to bodies before
  // the push_back below. overlapping and touching read it back as the handle.
  def.userData.pointer = static_cast<uintptr_t>(w.bodies.size());
  b2Body* body = w.world.CreateBody(&def);
  for (const Shape& s : desc.shapes) {
    b2FixtureDef fd;
    fd.density = static_cast<float>(desc.density);
    fd.friction = static_cast<float>(desc.friction);
    fd.restitution = static_cast<float>(desc.restitution);
    fd.isSensor = desc.sensor;
    b2PolygonShape poly;
    b2CircleShape circle;
    switch (s.kind) {
      case ShapeKind::circle:
        // Zero or negative sizes would make a degenerate shape, so a tiny one stands in.
        circle.m_radius = to_m(s.radius > 0 ? s.radius : 0.01);
        circle.m_p.Set(to_m(s.off_x), to_m(s.off_y));
        fd.shape = &circle;
        break;
      case ShapeKind::box:
        poly.SetAsBox(to_m(s.half_w > 0.01 ? s.half_w : 0.01),
                      to_m(s.half_h > 0.01 ? s.half_h : 0.01), b2Vec2(to_m(s.off_x), to_m(s.off_y)),
                      0);
        fd.shape = &poly;
        break;
      case ShapeKind::polygon: {
        b2Vec2 pts[b2_maxPolygonVertices];
        int n = 0;
        // Points are x, y pairs: an odd number at the end is ignored, and corners beyond Box2D's
        // limit are left out.
        for (size_t i = 0; i + 1 < s.points.size() && n < b2_maxPolygonVertices; i += 2)
          pts[n++].Set(to_m(s.points[i]), to_m(s.points[i + 1]));
        // A refused polygon skips just its own fixture; the body is still created with its other
        // shapes, perhaps with none.
        if (!usable_polygon(pts, n)) {
          std::fprintf(stderr, "physics: a polygon needs 3 to 8 corners that are not in a line\n");
          continue;
        }
        // Set builds the convex hull, so the order of corners does not matter and dents are filled
        // in.
        poly.Set(pts, n);
        fd.shape = &poly;
        break;
      }
    }
    // Box2D clones the shape here, which is why poly and circle can be locals of the loop.
    body->CreateFixture(&fd);
  }
  Body handle = static_cast<Body>(w.bodies.size());
  w.bodies.push_back(body);
  w.pending.push_back(Pending{});
  ++live_;
  return handle;
}

// The handle may stay in the queue, where step finds a null body and passes over it. Destroying it
// a second time returns early, so live_ is not lowered twice.
void World::destroy(Body b) {
  b2Body* body = impl_->get(b);
  if (!body) return;
  impl_->world.DestroyBody(body);
  impl_->bodies[b] = nullptr;
  impl_->pending[b] = Pending{};
  --live_;
}

bool World::exists(Body b) const {
  return impl_->get(b) != nullptr;
}

double World::x(Body b) const {
  b2Body* body = impl_->get(b);
  return body ? to_units(body->GetPosition().x) : 0;
}
double World::y(Body b) const {
  b2Body* body = impl_->get(b);
  return body ? to_units(body->GetPosition().y) : 0;
}
// A jump, not a motion: nothing in between is hit, and the velocity stays as it was.
void World::set_position(Body b, double x, double y) {
  if (b2Body* body = impl_->get(b)) body->SetTransform(b2Vec2(to_m(x), to_m(y)), body->GetAngle());
}
double World::angle(Body b) const {
  b2Body* body = impl_->get(b);
  return body ? body->GetAngle() * kDeg : 0;
}
void World::set_angle(Body b, double deg) {
  if (b2Body* body = impl_->get(b))
    body->SetTransform(body->GetPosition(), static_cast<float>(deg / kDeg));
}
double World::vx(Body b) const {
  b2Body* body = impl_->get(b);
  return body ? impl_->mps_to_ups(body->GetLinearVelocity().x) : 0;
}
double World::vy(Body b) const {
  b2Body* body = impl_->get(b);
  return body ? impl_->mps_to_ups(body->GetLinearVelocity().y) : 0;
}
double World::speed(Body b) const {
  return std::hypot(vx(b), vy(b));
}
void World::set_velocity(Body b, double vx, double vy) {
  if (b2Body* body = impl_->get(b))
    body->SetLinearVelocity(b2Vec2(static_cast<float>(impl_->ups_to_mps(vx)),
                                   static_cast<float>(impl_->ups_to_mps(vy))));
}
double World::angular_velocity(Body b) const {
  b2Body* body = impl_->get(b);
  return body ? body->GetAngularVelocity() * kDeg / impl_->updates_per_second : 0;
}
void World::set_angular_velocity(Body b, double deg_per_step) {
  // Degrees per step to radians per second: at 60 updates a second, 3 degrees a step is 180
  // degrees, or pi radians, a second.
  if (b2Body* body = impl_->get(b))
    body->SetAngularVelocity(static_cast<float>(deg_per_step / kDeg * impl_->updates_per_second));
}
double World::linear_damping(Body b) const {
  b2Body* body = impl_->get(b);
  return body ? body->GetLinearDamping() : 0;
}
void World::set_linear_damping(Body b, double c) {
  // Negative damping would speed the body up, so it is raised to 0.
  if (b2Body* body = impl_->get(b)) body->SetLinearDamping(static_cast<float>(c < 0 ? 0 : c));
}
bool World::active(Body b) const {
  b2Body* body = impl_->get(b);
  return body && body->IsEnabled();
}
void World::set_active(Body b, bool on) {
  b2Body* body = impl_->get(b);
  if (body && body->IsEnabled() != on) body->SetEnabled(on);
}
double World::mass(Body b) const {
  b2Body* body = impl_->get(b);
  return body ? body->GetMass() : 0;
}

// Just the point is converted from room units; the impulse goes to Box2D as given. Values that are
// not finite are refused, since a single NaN would spread into the body's velocity and position.
void World::apply_impulse(Body b, double px, double py, double ix, double iy) {
  if (!impl_->get(b) || !std::isfinite(ix) || !std::isfinite(iy)) return;
  Pending& p = impl_->pend(b);
  p.impulse += b2Vec2(static_cast<float>(ix), static_cast<float>(iy));
  p.impulse_point.Set(to_m(px), to_m(py));
  p.has_impulse = true;
}

// Gathers like apply_impulse but in fields of its own, so a body can have both in one step, each
// at its own point.
void World::apply_force(Body b, double px, double py, double fx, double fy) {
  if (!impl_->get(b) || !std::isfinite(fx) || !std::isfinite(fy)) return;
  Pending& p = impl_->pend(b);
  p.force += b2Vec2(static_cast<float>(fx), static_cast<float>(fy));
  p.force_point.Set(to_m(px), to_m(py));
  p.has_force = true;
}

namespace {

// The transforms are passed in, so body a can be tested at a place where it does not stand.
// b2TestOverlap includes the thin skin Box2D keeps round polygons, so shapes a hair apart already
// meet.
bool shapes_meet(const b2Body* a, const b2Transform& ta, const b2Shape* other,
                 const b2Transform& tb) {
  for (const b2Fixture* f = a->GetFixtureList(); f; f = f->GetNext())
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
      for (int j = 0; j < other->GetChildCount(); ++j)
        if (b2TestOverlap(f->GetShape(), i, other, j, ta, tb)) return true;
  return false;
}

// Works on a copy of the transform; the body stays where it is.
b2Transform moved(const b2Body* body, double dx, double dy) {
  b2Transform t = body->GetTransform();
  t.p += b2Vec2(to_m(dx), to_m(dy));
  return t;
}

}  // namespace

// Reads the fixtures directly, so a disabled body still counts here, whereas overlapping searches
// the broad phase, which holds no disabled bodies.
bool World::overlaps(Body a, double dx, double dy, Body b) const {
  b2Body* ba = impl_->get(a);
  b2Body* bb = impl_->get(b);
  if (!ba || !bb || ba == bb) return false;
  b2Transform ta = moved(ba, dx, dy);
  for (const b2Fixture* f = bb->GetFixtureList(); f; f = f->GetNext())
    if (shapes_meet(ba, ta, f->GetShape(), bb->GetTransform())) return true;
  return false;
}

// Gives shapes in the body's own frame, without its position or turn. A box comes back as a
// polygon of four corners, because Box2D stores both as one type.
std::vector<Shape> World::shapes(Body b) const {
  std::vector<Shape> out;
  const b2Body* body = impl_->get(b);
  if (!body) return out;
  for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) continue;
    Shape s;
    if (f->GetType() == b2Shape::e_circle) {
      const auto* c = static_cast<const b2CircleShape*>(f->GetShape());
      s.kind = ShapeKind::circle;
      s.radius = to_units(c->m_radius);
      s.off_x = to_units(c->m_p.x);
      s.off_y = to_units(c->m_p.y);
    } else if (f->GetType() == b2Shape::e_polygon) {
      const auto* p = static_cast<const b2PolygonShape*>(f->GetShape());
      s.kind = ShapeKind::polygon;
      for (int i = 0; i < p->m_count; ++i) {
        s.points.push_back(to_units(p->m_vertices[i].x));
        s.points.push_back(to_units(p->m_vertices[i].y));
      }
    } else {
      continue;
    }
    out.push_back(std::move(s));
  }
  return out;
}

// The shift dx, dy moves the body alone; cx, cy is the rectangle's centre in the room.
bool World::overlaps_box(Body a, double dx, double dy, double cx, double cy, double hw, double hh,
                         double turn_deg) const {
  b2Body* ba = impl_->get(a);
  if (!ba || hw <= 0 || hh <= 0) return false;
  b2PolygonShape box;
  box.SetAsBox(to_m(hw), to_m(hh));
  // The entity's turn angle counts the other way from the world's.
  b2Transform tb(b2Vec2(to_m(cx), to_m(cy)), b2Rot(static_cast<float>(-turn_deg / kDeg)));
  return shapes_meet(ba, moved(ba, dx, dy), &box, tb);
}

std::vector<Body> World::overlapping(Body a, double dx, double dy) const {
  std::vector<Body> out;
  b2Body* ba = impl_->get(a);
  if (!ba) return out;
  b2Transform ta = moved(ba, dx, dy);
  b2AABB box;
  // Starts inside out, so the first Combine takes over the first fixture's bounds unchanged.
  // Without fixtures it stays inside out, and the query below is skipped.
  box.lowerBound.Set(b2_maxFloat, b2_maxFloat);
  box.upperBound.Set(-b2_maxFloat, -b2_maxFloat);
  for (const b2Fixture* f = ba->GetFixtureList(); f; f = f->GetNext())
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB c;
      f->GetShape()->ComputeAABB(&c, ta, i);
      box.Combine(c);
    }
  struct Query : b2QueryCallback {
    std::vector<b2Body*> found;
    bool ReportFixture(b2Fixture* f) override {
      b2Body* b = f->GetBody();
      // The broad phase reports fixtures, so a body with several can come up repeatedly. This
      // drops repeats in a row; the seen check below keeps the others out of the result.
      if (found.empty() || found.back() != b) found.push_back(b);
      return true;
    }
  } q;
  if (ba->GetFixtureList()) impl_->world.QueryAABB(&q, box);
  for (b2Body* bb : q.found) {
    if (bb == ba) continue;
    Body h = static_cast<Body>(bb->GetUserData().pointer);
    bool seen = false;
    for (Body o : out) seen = seen || o == h;
    if (seen) continue;
    for (const b2Fixture* f = bb->GetFixtureList(); f; f = f->GetNext())
      if (shapes_meet(ba, ta, f->GetShape(), bb->GetTransform())) {
        out.push_back(h);
        break;
      }
  }
  // Sorting by handle makes the result independent of the order in which the broad phase walks its
  // tree.
  std::sort(out.begin(), out.end());
  return out;
}

// Contacts are refreshed when the world steps, so a body just moved by set_position still shows
// its old ones. Two bodies can share several contacts, one per pair of fixtures, hence the search
// before adding.
std::vector<Body> World::touching(Body a) const {
  std::vector<Body> out;
  b2Body* ba = impl_->get(a);
  if (!ba) return out;
  for (b2ContactEdge* e = ba->GetContactList(); e; e = e->next) {
    if (!e->contact->IsTouching() || !e->contact->IsEnabled()) continue;
    Body h = static_cast<Body>(e->other->GetUserData().pointer);
    if (std::find(out.begin(), out.end(), h) == out.end()) out.push_back(h);
  }
  std::sort(out.begin(), out.end());
  return out;
}

double World::units_per_step_per_mps() const {
  return impl_->mps_to_ups(1.0);
}

World& world() {
  static World w;
  return w;
}

// A handle kept after its body was destroyed counts as no body, because its slot is empty.
bool has_body(const Entity& e) {
  return e.body >= 0 && world().exists(e.body);
}

}  // namespace rt::phys
