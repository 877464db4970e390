#pragma once
// Two indexes of the instance store that keep their memory: once they have
// held as many entries as a room holds at most, adding and dropping entries
// takes nothing from the heap.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace rt {

class Entity;

// Instances by id: an open-addressed table (linear probing, deletion by
// shifting the run back, so no tombstones pile up). It grows at half full
// and never shrinks.
class IdTable {
 public:
  Entity* find(int id) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = home(id);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.id == id) return s.e;
      if (s.id == kEmpty) return nullptr;
    }
  }
  // Adds the id or points it at e.
  void put(int id, Entity* e) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    std::size_t i = home(id);
    while (slots_[i].id != kEmpty && slots_[i].id != id) i = (i + 1) & mask_;
    if (slots_[i].id == kEmpty) ++count_;
    slots_[i] = {id, e};
  }
  // Drops the id when it points at e.
  void erase(int id, const Entity* e) {
    if (slots_.empty()) return;
    std::size_t i = home(id);
    for (;; i = (i + 1) & mask_) {
      if (slots_[i].id == kEmpty) return;
      if (slots_[i].id == id) break;
    }
    if (slots_[i].e != e) return;
    --count_;
    // Pull back every later entry of the run that may sit at i.
    for (std::size_t j = (i + 1) & mask_;; j = (j + 1) & mask_) {
      if (slots_[j].id == kEmpty) break;
      const std::size_t h = home(slots_[j].id);
      // j's entry may move to i when its home is not in (i, j] (cyclically).
      if (((j - h) & mask_) >= ((j - i) & mask_)) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = {kEmpty, nullptr};
  }
  void clear() {
    for (Slot& s : slots_) s = {kEmpty, nullptr};
    count_ = 0;
  }

 private:
  static constexpr int kEmpty = std::numeric_limits<int>::min();
  struct Slot {
    int id = kEmpty;
    Entity* e = nullptr;
  };
  std::size_t home(int id) const {
    // Ids run in sequence; the multiply spreads neighbours apart.
    return static_cast<std::size_t>((static_cast<std::uint32_t>(id) * 2654435769u) >> shift_) & mask_;
  }
  void grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    const std::size_t n = old.empty() ? 64 : old.size() * 2;
    slots_.assign(n, Slot{});
    mask_ = n - 1;
    shift_ = 32;
    for (std::size_t k = n; k > 1; k >>= 1) --shift_;
    count_ = 0;
    for (const Slot& s : old)
      if (s.id != kEmpty) put(s.id, s.e);
  }
  std::vector<Slot> slots_;
  std::size_t mask_ = 0, count_ = 0;
  int shift_ = 32;
};

// Many short lists of instances (a grid cell's, say) in one shared array of
// links: a list is the index of its first link, -1 when empty; links given
// back are handed out again.
class EntityLists {
 public:
  struct Link {
    Entity* e;
    int next;
  };
  void push(int& head, Entity* e) {
    int i = free_;
    if (i >= 0) {
      free_ = links_[static_cast<std::size_t>(i)].next;
      links_[static_cast<std::size_t>(i)] = {e, head};
    } else {
      i = static_cast<int>(links_.size());
      links_.push_back({e, head});
    }
    head = i;
  }
  // Takes e out of the list; false when it was not there.
  bool remove(int& head, const Entity* e) {
    for (int* at = &head; *at >= 0; at = &links_[static_cast<std::size_t>(*at)].next) {
      const int i = *at;
      Link& l = links_[static_cast<std::size_t>(i)];
      if (l.e != e) continue;
      *at = l.next;
      l.next = free_;
      free_ = i;
      return true;
    }
    return false;
  }
  const Link& at(int i) const { return links_[static_cast<std::size_t>(i)]; }
  // Calls f on each instance of the list until f returns false; false then.
  template <class F>
  bool each(int head, F&& f) const {
    for (int i = head; i >= 0;) {
      const Link& l = links_[static_cast<std::size_t>(i)];
      i = l.next;
      if (!f(l.e)) return false;
    }
    return true;
  }
  // Forgets every list (their heads must be reset too); keeps the memory.
  void clear() {
    links_.clear();
    free_ = -1;
  }

 private:
  std::vector<Link> links_;
  int free_ = -1;
};

}  // namespace rt
