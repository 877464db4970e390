/*
 * Keeps the runtime's live entities and answers questions about them. order_ holds them in
 * creation order, and bit sets over its slots, overall, by type and by handler, let a walk skip
 * what it does not want. A hashed grid holds masked instances for overlap queries, and a coarser
 * index holds sleepers for waking by region. Positions are plain fields, so touch() must follow a
 * move before either index reflects it. Death only marks an instance and queues it; reclaim()
 * frees it later and may renumber slots, so it must not run while a walk or a held pointer is in
 * use.
 */
#include "runtime/world.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rt {
namespace {
// Grid cells in room units; a box wider than kLargeCells cells on an axis
// sits in one list that every query walks instead.
constexpr double kCell = 64.0;
constexpr int kLargeCells = 16;
// The sleepers' cells: coarser, as they are asked about a screen at a time.
constexpr double kSleepCell = 256.0;
constexpr int kSleepLargeCells = 16;

// Floor, not truncation, keeps cells the same size on both sides of zero: -1 falls in cell -1,
// where a plain cast would put it in cell 0 along with 1.
int cell_of(double v) {
  return static_cast<int>(std::floor(v / kCell));
}
int sleep_cell_of(double v) {
  return static_cast<int>(std::floor(v / kSleepCell));
}
// A difference of 16 means 17 columns or rows. A box from 0 to 4096 is large, and one from 0 to
// 4095 still takes ordinary cells.
bool sleep_large(const Box& b) {
  return sleep_cell_of(b.right) - sleep_cell_of(b.left) >= kSleepLargeCells ||
         sleep_cell_of(b.bottom) - sleep_cell_of(b.top) >= kSleepLargeCells;
}

}  // namespace

// ---- Slot sets ----

void World::SlotSet::cover(std::size_t s) {
  // Slot s lives in word s / 64. Covering slot 200 with two words held needs word 3, so the array
  // grows to four. Doubling keeps a run of new slots from resizing each time.
  const std::size_t w = s >> 6;
  if (w >= words_.size()) {
    words_.resize(std::max<std::size_t>(w + 1, words_.size() * 2), 0);
    summary_.resize((words_.size() + 63) >> 6, 0);
  }
}

// Keeps the rule that next() leans on: a summary bit is on exactly when its word has some bit on.
void World::SlotSet::set(std::size_t s) {
  cover(s);
  const std::size_t w = s >> 6;
  words_[w] |= std::uint64_t{1} << (s & 63);
  summary_[w >> 6] |= std::uint64_t{1} << (w & 63);
}

void World::SlotSet::reset(std::size_t s) {
  const std::size_t w = s >> 6;
  // A slot beyond the words was never set, so there is nothing to clear and no need to grow.
  if (w >= words_.size()) return;
  words_[w] &= ~(std::uint64_t{1} << (s & 63));
  // The summary bit may go only when the whole word is empty, or the other slots in it would
  // vanish from walks.
  if (!words_[w]) summary_[w >> 6] &= ~(std::uint64_t{1} << (w & 63));
}

// Finds the first set slot at or after from, or npos. With slots 5 and 200 set, next(6) finds
// nothing left in word 0, reads from the summary that word 3 is in use, and returns 3 * 64 + 8 =
// 200 without looking at words 1 and 2.
std::size_t World::SlotSet::next(std::size_t from) const {
  std::size_t w = from >> 6;
  if (w >= words_.size()) return npos;
  // The shift drops the bits below from. The result is tested before counting zeros, as
  // __builtin_ctzll is undefined for 0.
  if (std::uint64_t m = words_[w] & (~std::uint64_t{0} << (from & 63)))
    return (w << 6) + static_cast<std::size_t>(__builtin_ctzll(m));
  // The next word with a bit, through the summary.
  ++w;
  std::size_t si = w >> 6;
  if (si >= summary_.size()) return npos;
  std::uint64_t sm = summary_[si] & (~std::uint64_t{0} << (w & 63));
  while (!sm) {
    if (++si >= summary_.size()) return npos;
    sm = summary_[si];
  }
  w = (si << 6) + static_cast<std::size_t>(__builtin_ctzll(sm));
  // The summary bit promises that this word is not zero, so the count is defined.
  return (w << 6) + static_cast<std::size_t>(__builtin_ctzll(words_[w]));
}

// The words are zeroed but kept, so slots covered earlier stay covered and setting them again
// takes no memory.
void World::SlotSet::clear() {
  std::fill(words_.begin(), words_.end(), 0);
  std::fill(summary_.begin(), summary_.end(), 0);
}

// Returns the record of a type, adding one at first sight. The lookup tables hold indices into
// types_ rather than pointers, so they stay right when types_ grows.
World::TypeSlots& World::slots_of(const TypeInfo* type) {
  auto it = type_index_.find(type);
  if (it != type_index_.end()) return types_[it->second];
  const int index = static_cast<int>(types_.size());
  types_.emplace_back();
  types_.back().type = type;
  type_index_.emplace(type, index);
  // Every list already made for an ancestor takes the new type in.
  for (auto& [t, list] : under_)
    if (type->is(*t)) list.push_back(index);
  return types_.back();
}

// The first question about a type scans the known types and keeps the answer, even an empty one.
// After that slots_of() extends the list as new types turn up, so it is not built again.
const std::vector<int>& World::slots_under(const TypeInfo& type) const {
  auto it = under_.find(&type);
  if (it != under_.end()) return it->second;
  std::vector<int> list;
  for (std::size_t i = 0; i < types_.size(); ++i)
    if (types_[i].type->is(type)) list.push_back(static_cast<int>(i));
  return under_.emplace(&type, std::move(list)).first->second;
}

// Merges the per-type sets: the lowest next slot among the first k types is the next instance in
// creation order. Types with no instance on the wanted side are passed over by their count. The
// min relies on npos lying above every real slot.
std::size_t World::next_in(const std::vector<int>& under, std::size_t k, bool awake,
                           std::size_t from) const {
  std::size_t best = npos;
  for (std::size_t j = 0; j < k; ++j) {
    const TypeSlots& t = types_[under[j]];
    if ((awake ? t.awake_count : t.asleep_count) == 0) continue;
    best = std::min(best, (awake ? t.awake : t.asleep).next(from));
  }
  return best;
}

// Puts an instance into the sets for its present state, or takes it out of them. The sets are
// chosen by active_ and listed_masked_, so take it out before changing active_ and put it back
// after. The counts are not guarded: marking on twice would count it twice.
void World::mark(Entity* e, bool on) {
  const std::size_t s = static_cast<std::size_t>(e->slot_);
  TypeSlots& t = slots_of(e->object_index);
  const int d = on ? 1 : -1;
  auto put = [&](auto& bits) {
    if (on)
      bits.set(s);
    else
      bits.reset(s);
  };
  if (e->active_) {
    put(awake_);
    put(t.awake);
    t.awake_count += d;
    // Each round strips the lowest set bit, so handlers 0b10010 gives h = 1, then 4. Bits come in
    // rising order, so the first one past h_count ends the loop.
    for (std::uint32_t bits = e->object_index->handlers; bits; bits &= bits - 1) {
      const int h = __builtin_ctz(bits);
      if (h >= h_count) break;
      put(awake_by_handler_[h]);
    }
    if (e->listed_masked_) put(awake_masked_);
  } else {
    put(asleep_);
    put(t.asleep);
    t.asleep_count += d;
  }
}

// ---- The sleepers' index ----

void World::sleep_insert(Entity* e) {
  // An instance already filed leaves its old cells first, while sleep_box_ still says which they
  // are.
  if (e->sleep_filed_) sleep_remove(e);
  const Box b = e->bbox();
  e->sleep_box_ = b;
  e->sleep_filed_ = true;
  if (sleep_large(b)) {
    sleep_large_.push_back(e);
    return;
  }
  for (int cx = sleep_cell_of(b.left); cx <= sleep_cell_of(b.right); ++cx)
    for (int cy = sleep_cell_of(b.top); cy <= sleep_cell_of(b.bottom); ++cy)
      sleep_links_.push(sleep_cells_[key(cx, cy)].head, e);
}

void World::sleep_remove(Entity* e) {
  if (!e->sleep_filed_) return;
  e->sleep_filed_ = false;
  // Uses the box it was filed under, not its present one: if it has moved since, the present box
  // could name other cells and leave stale links behind.
  const Box& b = e->sleep_box_;
  if (sleep_large(b)) {
    auto p = std::find(sleep_large_.begin(), sleep_large_.end(), e);
    // The last entry fills the gap. Order in this list does not matter, as asleep_meeting() sorts
    // what it finds.
    if (p != sleep_large_.end()) {
      *p = sleep_large_.back();
      sleep_large_.pop_back();
    }
    return;
  }
  // Emptied cells go, so that the cells in use are those with sleepers.
  for (int cx = sleep_cell_of(b.left); cx <= sleep_cell_of(b.right); ++cx)
    for (int cy = sleep_cell_of(b.top); cy <= sleep_cell_of(b.bottom); ++cy) {
      auto it = sleep_cells_.find(key(cx, cy));
      if (it == sleep_cells_.end()) continue;
      sleep_links_.remove(it->second.head, e);
      if (it->second.head < 0) sleep_cells_.erase(it);
    }
}

// Appends the sleepers whose filed box meets q, edges included, in slot order. What out already
// held is left alone.
void World::asleep_meeting(const Box& q, std::vector<Entity*>& out) const {
  const std::size_t first = out.size();
  auto take = [&](Entity* e) {
    const Box& b = e->sleep_box_;
    if (b.left <= q.right && q.left <= b.right && b.top <= q.bottom && q.top <= b.bottom)
      out.push_back(e);
  };
  for (Entity* e : sleep_large_) take(e);
  const int x0 = sleep_cell_of(q.left), x1 = sleep_cell_of(q.right);
  const int y0 = sleep_cell_of(q.top), y1 = sleep_cell_of(q.bottom);
  auto take_all = [&](const Cell& c) {
    sleep_links_.each(c.head, [&](Entity* e) {
      take(e);
      return true;
    });
  };
  // Compares the cells the query spans with those in use. A 1920 by 1080 query at the origin spans
  // 8 * 5 = 40 cells; with 5 filled the limit is 36, so the filled ones are walked, while with 10
  // the limit is 56 and the query's own cells are looked up. The product is taken in double so
  // that a huge region cannot overflow an int.
  if (static_cast<double>(x1 - x0 + 1) * (y1 - y0 + 1) > 4.0 * sleep_cells_.size() + 16) {
    // Wider than the index reaches: every filled cell instead.
    for (const auto& [k, c] : sleep_cells_) take_all(c);
  } else {
    for (int cx = x0; cx <= x1; ++cx)
      for (int cy = y0; cy <= y1; ++cy) {
        auto it = sleep_cells_.find(key(cx, cy));
        if (it != sleep_cells_.end()) take_all(it->second);
      }
  }
  // A sleeper spanning several cells is found once in each. Sorting by slot brings the repeats
  // together for unique, and gives creation order as well.
  std::sort(out.begin() + first, out.end(),
            [](const Entity* a, const Entity* b) { return a->slot_ < b->slot_; });
  out.erase(std::unique(out.begin() + first, out.end()), out.end());
}

// ---- Entity helpers that need the world ----

OrientedBox Entity::shape_at(double px, double py) const {
  return mask.place(px, py, image_xscale, image_yscale, image_angle);
}

Box Entity::bbox() const {
  OrientedBox s = shape();
  // With no usable shape the instance counts as a box of no size at its position, so it can still
  // be filed asleep and hit by a region.
  if (!s.valid) return Box{x, y, x, y};
  return s.bounds();
}

// tomb_ fills the slots of freed instances in order_. Being dead, it is skipped by loops that test
// alive_, and it carries a type so that reading object_index still works.
World::World() {
  tomb_.alive_ = false;
  tomb_.active_ = false;
  tomb_.visible = false;
  tomb_.object_index = &type_of<Entity>();
}

World::~World() {
  // The dead go first, leaving tomb_ in their slots, so that the loop below frees just the living.
  // free_instance() only hands storage back to the spares, which is why drop_spares() comes last.
  // No handlers or hooks run here.
  free_dying();
  for (Entity* e : order_)
    if (e->alive_) free_instance(e);
  order_.clear();
  drop_spares();
}

World& world() {
  static World w;
  return w;
}

// ---- Store ----

Entity* World::make(const TypeInfo& type, double x, double y) {
  if (!type.make) {
    std::fprintf(stderr, "runtime: entity type %s was never registered\n",
                 type.name.empty() ? "(unnamed)" : type.name.c_str());
    std::abort();
  }
  Entity* e = type.make(take_storage(type));
  e->id = next_id_++;
  e->object_index = &type;
  e->x = e->xstart = e->xprevious = x;
  e->y = e->ystart = e->yprevious = y;
  e->mask = type.mask;
  e->depth = type.depth;
  e->persistent = type.persistent;
  e->visible = type.visible;
  // slot_ is the index in order_, and the sets depend on the two agreeing. Only compaction
  // renumbers it.
  e->slot_ = static_cast<int>(order_.size());
  order_.push_back(e);
  by_id_.put(e->id, e);
  ++live_;
  mark(e, true);
  // Made awake; the asleep sets get room for it now, so that the culling
  // putting it to sleep for the first time in play takes no memory.
  asleep_.cover(static_cast<std::size_t>(e->slot_));
  slots_of(&type).asleep.cover(static_cast<std::size_t>(e->slot_));
  touch(e);
  return e;
}

Entity* World::create(const TypeInfo& type, double x, double y) {
  Entity* e = make(type, x, y);
  // The hook sees the instance placed and filed but before its create handler. The second touch()
  // is there because that handler may move it or change its mask; if the handler destroyed it,
  // touch() does nothing and the pointer stays readable until the dead are freed.
  if (hooks.made) hooks.made(*e);
  e->create();
  touch(e);
  return e;
}

// The part of dying shared by destroy() and the clearing calls. mark() comes first, while the sets
// it reads from still match. The id table is left to the caller, so that clear_all() can empty it
// in one go.
void World::retire(Entity* e) {
  mark(e, false);
  sleep_remove(e);
  e->alive_ = false;
  --live_;
  ++dead_;
  dying_.push_back(e);
  grid_remove(e);
}

void World::destroy(Entity* e, bool run_handler) {
  // A second destroy, even from within the instance's own destroy handler, stops here because
  // alive_ is already false.
  if (!e || !e->alive_) return;
  retire(e);
  dirty_ = true;
  by_id_.erase(e->id, e);
  // The handler runs on an instance that is already dead: find() no longer returns it and queries
  // skip it, but its fields can still be read.
  if (run_handler) e->destroy();
  if (hooks.removed) hooks.removed(*e);
}

Entity* World::change(Entity* e, const TypeInfo& type, bool perf) {
  if (!e || !e->alive_) return nullptr;
  // Unlike in destroy(), the handler runs here while the instance is still alive and filed.
  if (perf) e->destroy();
  if (!type.make) return e;
  Entity* n = type.make(take_storage(type));
  // Keep what the instance is, change what it does.
  n->listed_masked_ = false;
  // Id and slot carry over, so lookups by id and the creation order see the same instance. A
  // pointer to the old object does not follow: callers must go on with the returned one.
  n->id = e->id;
  n->object_index = &type;
  n->x = e->x, n->y = e->y, n->xstart = e->xstart, n->ystart = e->ystart;
  n->xprevious = e->xprevious, n->yprevious = e->yprevious;
  n->hspeed = e->hspeed, n->vspeed = e->vspeed, n->direction = e->direction;
  n->image_xscale = e->image_xscale, n->image_yscale = e->image_yscale;
  n->image_angle = e->image_angle, n->image_alpha = e->image_alpha;
  n->depth = e->depth, n->visible = e->visible, n->persistent = e->persistent;
  std::copy(std::begin(e->alarm), std::end(e->alarm), std::begin(n->alarm));
  n->path_index = e->path_index, n->path_position = e->path_position;
  n->path_speed = e->path_speed, n->path_scale = e->path_scale;
  n->path_orientation = e->path_orientation, n->path_endaction = e->path_endaction;
  n->path_xstart = e->path_xstart, n->path_ystart = e->path_ystart;
  n->body = e->body;
  n->mask = type.mask;
  n->placement = e->placement;
  n->active_ = e->active_;
  n->slot_ = e->slot_;
  // The old object dies quietly; its memory lives until the next reclaim.
  mark(e, false);
  sleep_remove(e);
  grid_remove(e);
  e->alive_ = false;
  // The new object now holds the body, so the old one lets go of it.
  e->body = -1;
  ++dead_;
  dying_.push_back(e);
  order_[e->slot_] = n;
  by_id_.put(n->id, n);
  dirty_ = true;
  // Must follow the unmarking of the old object. Both share one slot, so the other order would
  // clear the bits just set for the new one.
  mark(n, true);
  if (!n->active_) sleep_insert(n);
  touch(n);
  if (perf) n->create();
  touch(n);
  return n;
}

// Finds awake instances only; find_any() also returns sleepers.
Entity* World::find(int id) const {
  Entity* e = by_id_.find(id);
  return e && e->alive_ && e->active_ ? e : nullptr;
}

Entity* World::find_any(int id) const {
  Entity* e = by_id_.find(id);
  return e && e->alive_ ? e : nullptr;
}

void World::each(const TypeInfo* type, const std::function<void(Entity&)>& f) {
  // Taken once, so instances made by f during the walk are not visited. One destroyed during it
  // loses its bit and is passed over, while its slot stays until compaction.
  const std::size_t n = order_.size();
  if (!type) {
    for (std::size_t i = awake_.next(0); i < n; i = awake_.next(i + 1)) {
      f(*order_[i]);
      // Read again from order_, since f may have changed the type of the instance and so put a new
      // object in the slot.
      touch(order_[i]);
    }
    return;
  }
  // The list stays where it is; types first seen during the walk have only
  // instances made during it.
  const std::vector<int>& under = slots_under(*type);
  const std::size_t k = under.size();
  for (std::size_t i = next_in(under, k, true, 0); i < n; i = next_in(under, k, true, i + 1)) {
    f(*order_[i]);
    touch(order_[i]);
  }
}

void World::each_asleep(const TypeInfo* type, const std::function<void(Entity&)>& f) {
  const std::size_t n = order_.size();
  if (!type) {
    for (std::size_t i = asleep_.next(0); i < n; i = asleep_.next(i + 1)) f(*order_[i]);
    return;
  }
  const std::vector<int>& under = slots_under(*type);
  const std::size_t k = under.size();
  for (std::size_t i = next_in(under, k, false, 0); i < n; i = next_in(under, k, false, i + 1))
    f(*order_[i]);
}

// Sums the counts that mark() keeps, so no instance is visited. Sleepers are not included.
int World::count(const TypeInfo* type) const {
  int c = 0;
  if (!type) {
    for (const TypeSlots& t : types_) c += t.awake_count;
    return c;
  }
  for (int i : slots_under(*type)) c += types_[i].awake_count;
  return c;
}

// Counts from zero in creation order among awake instances: n = 2 gives the third match. Too large
// an n gives null.
Entity* World::nth(const TypeInfo* type, int n) const {
  if (n < 0) return nullptr;
  const std::size_t size = order_.size();
  if (!type) {
    for (std::size_t i = awake_.next(0); i < size; i = awake_.next(i + 1))
      if (n-- == 0) return order_[i];
    return nullptr;
  }
  const std::vector<int>& under = slots_under(*type);
  const std::size_t k = under.size();
  for (std::size_t i = next_in(under, k, true, 0); i < size; i = next_in(under, k, true, i + 1))
    if (n-- == 0) return order_[i];
  return nullptr;
}

// Shared by nearest() and furthest(). The first match is taken as it comes, and later ones must be
// strictly better, so a tie goes to the one made earlier.
template <class Better>
Entity* World::pick(const TypeInfo* type, double x, double y, const Entity* notme,
                    Better better) const {
  Entity* best = nullptr;
  double bd = 0;
  const std::vector<int>* under = type ? &slots_under(*type) : nullptr;
  const std::size_t k = under ? under->size() : 0;
  const std::size_t size = order_.size();
  for (std::size_t i = under ? next_in(*under, k, true, 0) : awake_.next(0); i < size;
       i = under ? next_in(*under, k, true, i + 1) : awake_.next(i + 1)) {
    Entity* e = order_[i];
    if (e == notme) continue;
    // Squared distance between positions, not shapes; leaving out the root does not change which
    // is nearer.
    double d = (e->x - x) * (e->x - x) + (e->y - y) * (e->y - y);
    if (!best || better(d, bd)) best = e, bd = d;
  }
  return best;
}

Entity* World::nearest(const TypeInfo* type, double x, double y, const Entity* notme) const {
  return pick(type, x, y, notme, [](double d, double bd) { return d < bd; });
}

Entity* World::furthest(const TypeInfo* type, double x, double y) const {
  return pick(type, x, y, nullptr, [](double d, double bd) { return d > bd; });
}

// ---- Grid ----

bool World::in_large(const Box& b) const {
  // Same rule as for the sleepers. A box that passes as small spans at most 16 cells each way, so
  // filing it makes at most 256 links.
  return cell_of(b.right) - cell_of(b.left) >= kLargeCells ||
         cell_of(b.bottom) - cell_of(b.top) >= kLargeCells;
}

bool World::in_dense(int cx, int cy) const {
  const int dx = cx - dense_x0_, dy = cy - dense_y0_;
  return dx >= 0 && dy >= 0 && dx < dense_w_ && dy < dense_h_;
}

// Cells in and around the room sit in a flat array, row by row, and the rest in a hash map. For a
// room 1000 wide the array starts at cell -8 and is 32 cells wide, so cell (0, 0) is entry 8 * 32
// + 8 = 264. With make false, a cell absent from the map gives null.
World::Cell* World::cell_at(int cx, int cy, bool make) {
  int dx = cx - dense_x0_, dy = cy - dense_y0_;
  if (dx >= 0 && dy >= 0 && dx < dense_w_ && dy < dense_h_) return &dense_[dy * dense_w_ + dx];
  if (make) return &cells_[key(cx, cy)];
  auto it = cells_.find(key(cx, cy));
  return it == cells_.end() ? nullptr : &it->second;
}

const World::Cell* World::cell_at(int cx, int cy) const {
  int dx = cx - dense_x0_, dy = cy - dense_y0_;
  if (dx >= 0 && dy >= 0 && dx < dense_w_ && dy < dense_h_) return &dense_[dy * dense_w_ + dx];
  if (cells_.empty()) return nullptr;
  auto it = cells_.find(key(cx, cy));
  return it == cells_.end() ? nullptr : &it->second;
}

void World::set_bounds(double w, double h) {
  constexpr double kMargin = 512;
  int x0 = cell_of(-kMargin), y0 = cell_of(-kMargin);
  int x1 = cell_of(std::max(w, 0.0) + kMargin), y1 = cell_of(std::max(h, 0.0) + kMargin);
  // The same layout as before: refiling would change nothing.
  if (x0 == dense_x0_ && y0 == dense_y0_ && x1 - x0 + 1 == dense_w_ && y1 - y0 + 1 == dense_h_)
    return;
  // Take every entry out under the old layout, then put them back.
  std::vector<Entity*> back;
  for (Entity* e : order_)
    if (e->alive_ && e->indexed_valid_) {
      grid_remove(e);
      back.push_back(e);
    }
  dense_x0_ = x0, dense_y0_ = y0;
  dense_w_ = x1 - x0 + 1, dense_h_ = y1 - y0 + 1;
  dense_.assign(static_cast<std::size_t>(dense_w_) * dense_h_, Cell{});
  cells_.clear();
  // The links can be dropped wholesale because grid_remove() has taken everything out. It leaves
  // indexed_ as it was, so the boxes are still there to file by.
  cell_links_.clear();
  for (Entity* e : back) grid_insert(e, e->indexed_);
}

// The instance must not be in the grid already, or it would be linked and counted twice; touch()
// removes it first.
void World::grid_insert(Entity* e, const Box& b) {
  e->indexed_ = b;
  e->indexed_valid_ = true;
  ++indexed_count_;
  if (in_large(b)) {
    large_.push_back(e);
    return;
  }
  for (int cx = cell_of(b.left); cx <= cell_of(b.right); ++cx)
    for (int cy = cell_of(b.top); cy <= cell_of(b.bottom); ++cy)
      cell_links_.push(cell_at(cx, cy, true)->head, e);
}

void World::grid_remove(Entity* e) {
  if (!e->indexed_valid_) return;
  const Box& b = e->indexed_;
  e->indexed_valid_ = false;
  --indexed_count_;
  // The stored box gives the same answer as when it was filed, so the search goes to the list or
  // the cells that really hold it.
  if (in_large(b)) {
    large_.erase(std::remove(large_.begin(), large_.end(), e), large_.end());
    return;
  }
  for (int cx = cell_of(b.left); cx <= cell_of(b.right); ++cx)
    for (int cy = cell_of(b.top); cy <= cell_of(b.bottom); ++cy) {
      Cell* c = cell_at(cx, cy, false);
      if (!c) continue;
      cell_links_.remove(c->head, e);
      // A cell outside the room goes once empty: a wanderer leaves no trail.
      if (c->head < 0 && !in_dense(cx, cy)) cells_.erase(key(cx, cy));
    }
}

// Brings both indexes in line with the instance's fields. It is cheap when nothing has changed, so
// it can be called after any code that might have moved it. Sleepers stay in the grid too, where
// candidates() passes over them.
void World::touch(Entity* e) {
  if (!e || !e->alive_) return;
  if (!e->active_) {
    // Moved while asleep: filed again where it is now.
    const Box b = e->bbox();
    const Box& o = e->sleep_box_;
    if (!e->sleep_filed_ || b.left != o.left || b.top != o.top || b.right != o.right ||
        b.bottom != o.bottom)
      sleep_insert(e);
  }
  // An instance that has lost its mask leaves the grid, since it has no shape to overlap.
  if (e->mask.none) {
    if (e->indexed_valid_) grid_remove(e);
    return;
  }
  if (!e->listed_masked_) {
    e->listed_masked_ = true;
    // A sleeper only gets the flag here; mark() reads it on waking and sets the bit then.
    if (e->active_) awake_masked_.set(static_cast<std::size_t>(e->slot_));
  }
  // The key is everything the shape depends on here: position, scale, angle and mask. If none
  // differ, the stored box is still right.
  if (e->indexed_valid_ && e->key_[0] == e->x && e->key_[1] == e->y &&
      e->key_[2] == e->image_xscale && e->key_[3] == e->image_yscale &&
      e->key_[4] == e->image_angle && e->key_mask_ == e->mask)
    return;
  e->key_[0] = e->x, e->key_[1] = e->y, e->key_[2] = e->image_xscale;
  e->key_[3] = e->image_yscale, e->key_[4] = e->image_angle;
  e->key_mask_ = e->mask;
  Box b = e->shape().bounds();
  if (e->indexed_valid_) {
    // Still in the same cells: only the stored box changes.
    const Box& o = e->indexed_;
    // With 64-unit cells, a box from 10 to 50 moving to 20 to 60 stays in cell 0 and needs no
    // relinking; moving to 40 to 80 it reaches cell 1 and is filed again.
    if (!in_large(o) && !in_large(b) && cell_of(o.left) == cell_of(b.left) &&
        cell_of(o.right) == cell_of(b.right) && cell_of(o.top) == cell_of(b.top) &&
        cell_of(o.bottom) == cell_of(b.bottom)) {
      e->indexed_ = b;
      return;
    }
    grid_remove(e);
  }
  grid_insert(e, b);
}

// One sweep that catches up with moves written straight to the fields, so that later overlap
// queries see them.
void World::touch_all() {
  // Instances that never had a mask cannot have moved into the grid; one
  // given a mask by other code joins when it is next touched itself. Asleep
  // ones are touched again as they wake.
  const std::size_t n = order_.size();
  for (std::size_t i = awake_masked_.next(0); i < n; i = awake_masked_.next(i + 1))
    touch(order_[i]);
}

// Hands f the awake instances whose indexed box meets q; f returns false to stop the search. f
// must not start another query, because that would advance stamp_ and the outer search would then
// skip instances the inner one had seen.
template <class F>
void World::candidates(const Box& q, const TypeInfo* type, const Entity* notme, F&& f) const {
  ++stamp_;
  auto visit = [&](Entity* e) {
    // An instance linked in several cells is met several times; the stamp of this query lets it
    // through only once.
    if (e->stamp_ == stamp_) return true;
    e->stamp_ = stamp_;
    if (!e->alive_ || !e->active_ || e == notme) return true;
    // The indexed box is current: anything it misses the exact test misses too.
    const Box& b = e->indexed_;
    if (b.left > q.right || q.left > b.right || b.top > q.bottom || q.top > b.bottom) return true;
    if (type && !e->object_index->is(*type)) return true;
    return f(e);
  };
  for (Entity* e : large_)
    if (!visit(e)) return;
  int x0 = cell_of(q.left), x1 = cell_of(q.right), y0 = cell_of(q.top), y1 = cell_of(q.bottom);
  // A query larger than the grid's reach walks everything indexed instead.
  if (static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1) > 4L * indexed_count_ + 16) {
    for (Entity* e : order_)
      if (e->indexed_valid_ && !visit(e)) return;
    return;
  }
  for (int cx = x0; cx <= x1; ++cx)
    for (int cy = y0; cy <= y1; ++cy) {
      const Cell* c = cell_at(cx, cy);
      if (c && !cell_links_.each(c->head, visit)) return;
    }
}

// ---- Overlaps ----

Entity* World::overlap_shape(const OrientedBox& s, const TypeInfo* type,
                             const Entity* notme) const {
  if (!s.valid) return nullptr;
  Entity* best = nullptr;
  candidates(s.bounds(), type, notme, [&](Entity* e) {
    // Cells yield instances in no useful order, so the lowest id is kept to make the answer
    // steady. Comparing ids first spares the exact shape test for those that could not win.
    if ((!best || e->id < best->id) && s.overlaps(e->shape())) best = e;
    return true;
  });
  return best;
}

bool World::any_overlap_shape(const OrientedBox& s, const TypeInfo* type,
                              const Entity* notme) const {
  if (!s.valid) return false;
  bool hit = false;
  candidates(s.bounds(), type, notme, [&](Entity* e) {
    hit = s.overlaps(e->shape());
    // The first hit settles it, so the search ends there.
    return !hit;
  });
  return hit;
}

EntityList World::overlap_list_shape(const OrientedBox& s, const TypeInfo* type,
                                     const Entity* notme) const {
  EntityList out;
  if (!s.valid) return out;
  candidates(s.bounds(), type, notme, [&](Entity* e) {
    if (s.overlaps(e->shape())) out.push_back(e);
    return true;
  });
  // Sorted by id, so the result does not depend on how the grid was walked.
  std::sort(out.begin(), out.end(), [](Entity* a, Entity* b) { return a->id < b->id; });
  return out;
}

Entity* World::overlap_circle(double x, double y, double r, const TypeInfo* type,
                              const Entity* notme) const {
  Entity* best = nullptr;
  // The square around the circle narrows the search; the exact test then rejects shapes that only
  // meet its corners.
  candidates(Box{x - r, y - r, x + r, y + r}, type, notme, [&](Entity* e) {
    if ((!best || e->id < best->id) && e->shape().overlaps_circle(x, y, r)) best = e;
    return true;
  });
  return best;
}

Entity* World::overlap_rect(double x1, double y1, double x2, double y2, const TypeInfo* type,
                            const Entity* notme) const {
  // The corners may come in either order; the box needs left <= right and top <= bottom.
  Box q{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  Entity* best = nullptr;
  candidates(q, type, notme, [&](Entity* e) {
    if ((!best || e->id < best->id) && e->shape().overlaps_box(q)) best = e;
    return true;
  });
  return best;
}

Entity* World::overlap_point(double x, double y, const TypeInfo* type, const Entity* notme) const {
  Entity* best = nullptr;
  candidates(Box{x, y, x, y}, type, notme, [&](Entity* e) {
    if ((!best || e->id < best->id) && e->shape().contains(x, y)) best = e;
    return true;
  });
  return best;
}

double distance_to_object(const Entity& a, const Entity& b) {
  // Measured between bounding boxes, so for a rotated shape the gap can be smaller than the one
  // between the shapes themselves.
  return box_gap(a.bbox(), b.bbox());
}

double distance_to_point(const Entity& a, double x, double y) {
  return box_gap(a.bbox(), Box{x, y, x, y});
}

// ---- Activation ----

void World::set_active(Entity* e, bool on) {
  // A call that changes nothing returns before the hooks, so they run only on a real change of
  // state.
  if (!e || !e->alive_ || e->active_ == on) return;
  mark(e, false);
  // The flag flips between the two marks: the first clears the sets of the old state, the second
  // fills those of the new.
  e->active_ = on;
  mark(e, true);
  if (on) {
    sleep_remove(e);
    // Refreshes the grid entry in case the instance changed while asleep. The hook comes after it
    // and so finds everything filed.
    touch(e);
    if (hooks.activated) hooks.activated(*e);
  } else {
    sleep_insert(e);
    if (hooks.deactivated) hooks.deactivated(*e);
  }
}

void World::deactivate(Entity* e) {
  set_active(e, false);
}
void World::activate(Entity* e) {
  set_active(e, true);
}

// Each of these walks only the instances it can change, in creation order.

void World::deactivate_all(const Entity* notme) {
  const std::size_t n = order_.size();
  // Clearing the bit of slot i during the walk is harmless, as the next search starts at i + 1.
  for (std::size_t i = awake_.next(0); i < n; i = awake_.next(i + 1))
    if (order_[i] != notme) set_active(order_[i], false);
}

void World::activate_all() {
  const std::size_t n = order_.size();
  for (std::size_t i = asleep_.next(0); i < n; i = asleep_.next(i + 1)) set_active(order_[i], true);
}

void World::deactivate_type(const TypeInfo& type, const Entity* notme) {
  const std::vector<int>& under = slots_under(type);
  const std::size_t k = under.size(), n = order_.size();
  for (std::size_t i = next_in(under, k, true, 0); i < n; i = next_in(under, k, true, i + 1))
    if (order_[i] != notme) set_active(order_[i], false);
}

void World::activate_type(const TypeInfo& type) {
  const std::vector<int>& under = slots_under(type);
  const std::size_t k = under.size(), n = order_.size();
  for (std::size_t i = next_in(under, k, false, 0); i < n; i = next_in(under, k, false, i + 1))
    set_active(order_[i], true);
}

bool World::region_hit(const Entity& e, const Box& r) const {
  // A box touching the region's edge lies partly inside it; a maskless
  // instance counts by its position.
  Box b = e.bbox();
  return b.left <= r.right && r.left <= b.right && b.top <= r.bottom && r.top <= b.bottom;
}

void World::deactivate_region(double left, double top, double width, double height, bool inside,
                              const Entity* notme) {
  Box r{left, top, left + width, top + height};
  const std::size_t n = order_.size();
  for (std::size_t i = awake_.next(0); i < n; i = awake_.next(i + 1)) {
    Entity* e = order_[i];
    // inside picks the side that goes to sleep. With left 100 and width 50, a box starting at 150
    // still touches the region and counts as inside.
    if (e != notme && region_hit(*e, r) == inside) set_active(e, false);
  }
}

void World::activate_region(double left, double top, double width, double height, bool inside) {
  Box r{left, top, left + width, top + height};
  // Sleepers outside the region may be anywhere, so the index cannot narrow this case and they are
  // all tested.
  if (!inside) {
    const std::size_t n = order_.size();
    for (std::size_t i = asleep_.next(0); i < n; i = asleep_.next(i + 1))
      if (!region_hit(*order_[i], r)) set_active(order_[i], true);
    return;
  }
  // Only sleepers filed near the region can lie in it.
  std::vector<Entity*>& near = region_scratch_;
  // A member reused between calls, so its capacity is kept and a repeated call seldom allocates.
  near.clear();
  asleep_meeting(r, near);
  // Checked again because the activated hook of one instance may wake, destroy or move another on
  // the list, and because the filed box may lag behind the present one.
  for (Entity* e : near)
    if (e->alive_ && !e->active_ && region_hit(*e, r)) set_active(e, true);
}

// ---- Lifetime ----

void World::reclaim() {
  // The memory of the dead goes back to their types at once, a stand-in
  // taking their slots; the slots are compacted away once they make up a
  // sixteenth of the live, so that a death costs the same in a small room
  // and a large one.
  free_dying();
  // With 160 living, nine dead slots are left alone (9 * 16 = 144) and the tenth brings compaction
  // (160).
  if (dirty_ && dead_ * 16 >= live_) compact();
}

// Closes the gaps left by the dead while keeping creation order: if slot 1 of three is dead, slot
// 2 becomes slot 1. The grid and the sleepers' index hold pointers rather than slots, so neither
// needs rebuilding.
void World::compact() {
  free_dying();
  dirty_ = false;
  dead_ = 0;
  std::size_t w = 0;
  for (std::size_t i = 0; i < order_.size(); ++i) {
    Entity* e = order_[i];
    if (!e->alive_) continue;
    e->slot_ = static_cast<int>(w);
    order_[w++] = e;
  }
  order_.resize(w);
  // Slots moved: file everything again.
  awake_.clear();
  awake_masked_.clear();
  asleep_.clear();
  for (SlotSet& h : awake_by_handler_) h.clear();
  for (TypeSlots& t : types_) {
    t.awake.clear();
    t.asleep.clear();
    t.awake_count = t.asleep_count = 0;
  }
  // Sleepers go back to the asleep sets by their active_ flag, and listed_masked_ restores
  // awake_masked_.
  for (Entity* e : order_) mark(e, true);
}

void World::free_dying() {
  for (Entity* e : dying_) {
    // An instance that changed type left its slot to the new one.
    const std::size_t s = static_cast<std::size_t>(e->slot_);
    if (s < order_.size() && order_[s] == e) order_[s] = &tomb_;
    free_instance(e);
  }
  dying_.clear();
}

// Returns raw memory for one object, which the type's make then builds in. owned counts the
// objects a type has in being, the dying included; stored_ counts the blocks held, whether in use
// or spare.
void* World::take_storage(const TypeInfo& type) {
  TypeSlots& t = slots_of(&type);
  std::vector<void*>& spare = t.spare;
  // Room for every instance the type holds, so that freeing one never grows
  // the spares, and for every instance held, so that a death never grows the
  // list of the dying.
  if (spare.capacity() < static_cast<std::size_t>(++t.owned))
    spare.reserve(std::max<std::size_t>(16, 2 * static_cast<std::size_t>(t.owned)));
  if (spare.empty()) {
    if (dying_.capacity() < ++stored_) dying_.reserve(std::max<std::size_t>(64, 2 * stored_));
    return ::operator new(type.size, std::align_val_t(type.align));
  }
  // A reused block is already counted in stored_, so the list of the dying has room for it.
  void* p = spare.back();
  spare.pop_back();
  return p;
}

void World::reserve(const TypeInfo& type, int total) {
  TypeSlots& t = slots_of(&type);
  // total includes the objects already there: with 3 owned and a total of 10, seven spares are
  // wanted. If two are at hand, five are allocated.
  const std::size_t want = static_cast<std::size_t>(std::max(0, total - t.owned));
  if (t.spare.size() >= want) return;
  if (t.spare.capacity() < static_cast<std::size_t>(t.owned) + want)
    t.spare.reserve(static_cast<std::size_t>(t.owned) + want);
  stored_ += want - t.spare.size();
  if (dying_.capacity() < stored_) dying_.reserve(stored_);
  while (t.spare.size() < want)
    t.spare.push_back(::operator new(type.size, std::align_val_t(type.align)));
}

void World::free_instance(Entity* e) {
  // The storage begins where the whole object does.
  void* p = dynamic_cast<void*>(e);
  // Read before the destructor runs, as the fields of e are gone after it.
  const TypeInfo* type = e->object_index;
  e->~Entity();
  TypeSlots& t = slots_of(type);
  --t.owned;
  // The block is kept for the next instance of this type rather than released; take_storage() made
  // the room, so this push does not allocate.
  t.spare.push_back(p);
}

void World::drop_spares() {
  for (TypeSlots& t : types_) {
    for (void* p : t.spare) ::operator delete(p, std::align_val_t(t.type->align));
    stored_ -= t.spare.size();
    // Clearing alone would keep the capacity; swapping with an empty vector gives it up. Room for
    // the objects still owned is then reserved, so that freeing them later takes no memory.
    std::vector<void*>().swap(t.spare);
    t.spare.reserve(static_cast<std::size_t>(t.owned));
  }
}

// Persistent instances stay, with their ids, though their slots may change. The others go without
// their destroy handlers; only the removed hook runs.
void World::clear_room() {
  for (Entity* e : order_) {
    if (!e->alive_ || e->persistent) continue;
    retire(e);
    by_id_.erase(e->id, e);
    if (hooks.removed) hooks.removed(*e);
  }
  // Must come before drop_spares(): it frees the dying into the spares, and only then can their
  // storage be released.
  compact();
  // The next room makes its own: the kept storage of this one goes back.
  drop_spares();
}

// Takes persistent instances as well, again without destroy handlers. next_id_ is left as it is,
// so later instances carry on with higher ids.
void World::clear_all() {
  for (Entity* e : order_) {
    if (!e->alive_) continue;
    retire(e);
    if (hooks.removed) hooks.removed(*e);
  }
  by_id_.clear();
  cells_.clear();
  // The array keeps its size for the current bounds; the heads are reset because the links they
  // would point to are cleared next.
  for (Cell& c : dense_) c.head = -1;
  cell_links_.clear();
  large_.clear();
  indexed_count_ = 0;
  compact();
  drop_spares();
}

}  // namespace rt
