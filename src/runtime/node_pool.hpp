#pragma once
// An allocator for node containers (hash maps and sets) that keeps every
// single node given back and hands it out again: a container that empties
// and fills again each step takes no memory once it has held as many as it
// holds at most. Arrays (a hash table's buckets) come from the heap as
// usual. The kept nodes are shared by every container of the node type and
// never go back to the heap; for containers used by one thread only.
#include <cstddef>
#include <new>

namespace rt {

template <class T>
struct NodePool {
  using value_type = T;
  NodePool() = default;
  template <class U>
  NodePool(const NodePool<U>&) {}

  T* allocate(std::size_t n) {
    if (n == 1 && free_list()) {
      Free* f = free_list();
      free_list() = f->next;
      return reinterpret_cast<T*>(f);
    }
    return static_cast<T*>(::operator new(n * size(), std::align_val_t(align())));
  }
  void deallocate(T* p, std::size_t n) {
    if (n == 1) {
      Free* f = reinterpret_cast<Free*>(p);
      f->next = free_list();
      free_list() = f;
      return;
    }
    ::operator delete(p, std::align_val_t(align()));
  }
  template <class U>
  bool operator==(const NodePool<U>&) const {
    return true;
  }

 private:
  struct Free {
    Free* next;
  };
  static constexpr std::size_t size() { return sizeof(T) < sizeof(Free) ? sizeof(Free) : sizeof(T); }
  static constexpr std::size_t align() {
    return alignof(T) < alignof(Free) ? alignof(Free) : alignof(T);
  }
  static Free*& free_list() {
    static Free* list = nullptr;
    return list;
  }
};

// An allocator for short-lived arrays (a vector that a query fills and its
// caller walks): arrays given back are kept by size (rounded up to a power
// of two) and handed out again, so a query asked every step takes no memory
// once its largest answer has been made. Kept arrays never go back to the
// heap; for one thread only.
template <class T>
struct ArrayPool {
  using value_type = T;
  ArrayPool() = default;
  template <class U>
  ArrayPool(const ArrayPool<U>&) {}

  T* allocate(std::size_t n) {
    const int c = size_class(n);
    if (c < kClasses && lists()[c]) {
      Free* f = lists()[c];
      lists()[c] = f->next;
      return reinterpret_cast<T*>(f);
    }
    return static_cast<T*>(::operator new(bytes(n), std::align_val_t(align())));
  }
  void deallocate(T* p, std::size_t n) {
    const int c = size_class(n);
    if (c < kClasses) {
      Free* f = reinterpret_cast<Free*>(p);
      f->next = lists()[c];
      lists()[c] = f;
      return;
    }
    ::operator delete(p, std::align_val_t(align()));
  }
  template <class U>
  bool operator==(const ArrayPool<U>&) const {
    return true;
  }

 private:
  struct Free {
    Free* next;
  };
  // Classes 0..kClasses-1 hold 1, 2, 4, ... elements; larger arrays are not kept.
  static constexpr int kClasses = 24;
  static int size_class(std::size_t n) {
    int c = 0;
    while ((std::size_t{1} << c) < n && c < kClasses) ++c;
    return c;
  }
  static std::size_t bytes(std::size_t n) {
    const int c = size_class(n);
    const std::size_t elems = c < kClasses ? std::size_t{1} << c : n;
    const std::size_t b = elems * sizeof(T);
    return b < sizeof(Free) ? sizeof(Free) : b;
  }
  static constexpr std::size_t align() {
    return alignof(T) < alignof(Free) ? alignof(Free) : alignof(T);
  }
  static Free** lists() {
    static Free* heads[kClasses] = {};
    return heads;
  }
};

}  // namespace rt
