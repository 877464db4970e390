// The allocation counter sees our allocations of every kind, none while it
// is disarmed, and knows the GL driver's objects by their file names.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "alloc/counter.hpp"

namespace {

// Keeps an allocation the compiler could otherwise leave out.
template <class T>
T* kept(T* p) {
  // The empty asm takes the pointer as input and clobbers memory, so the compiler must assume the
  // block is used.
  asm volatile("" : : "g"(p) : "memory");
  return p;
}

TEST(AllocCounter, CountsEveryKindOfOurs) {
  // Six are expected: malloc, calloc, realloc, the int, the vector object and the vector's
  // 100-byte buffer. Counting stops before the checks, so what gtest allocates stays out.
  alloc_count::arm();
  void* m = kept(std::malloc(16));
  void* c = kept(std::calloc(4, 4));
  m = kept(std::realloc(m, 64));
  int* n = kept(new int(3));
  std::vector<char>* v = kept(new std::vector<char>(100));
  alloc_count::disarm();
  EXPECT_EQ(alloc_count::ours(), 6);
  EXPECT_EQ(alloc_count::driver(), 0);
  delete v;
  delete n;
  std::free(c);
  std::free(m);
  // Arming again sets the counts back to zero, so the malloc after disarm() would show if it were
  // counted.
  alloc_count::arm();
  alloc_count::disarm();
  void* later = kept(std::malloc(8));
  EXPECT_EQ(alloc_count::ours(), 0);
  std::free(later);
}

TEST(AllocCounter, CountsOtherThreadsApart) {
  std::atomic<int> stage{0};
  // The thread starts before arm(), which keeps the allocations of std::thread itself out of the
  // counts. Stage 1 lets it allocate once counting is on, and stage 2 holds disarm() back until it
  // has.
  std::thread t([&] {
    while (stage.load() != 1) {
    }
    std::free(kept(std::malloc(32)));
    stage = 2;
  });
  alloc_count::arm();
  stage = 1;
  while (stage.load() != 2) {
  }
  alloc_count::disarm();
  t.join();
  EXPECT_EQ(alloc_count::ours(), 0);
  EXPECT_EQ(alloc_count::others(), 1);
}

TEST(AllocCounter, KnowsTheDriversObjects) {
  for (const char* p : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libGLX_mesa.so.0",
                        "/usr/lib/x86_64-linux-gnu/libLLVM-15.so.1", "libEGL_mesa.so.0",
                        "libglapi.so.0", "libGLdispatch.so.0", "libgallium-24.2.so"})
    EXPECT_TRUE(alloc_count::is_driver_object(p)) << p;
  for (const char* p : {"/lib/x86_64-linux-gnu/libc.so.6", "libstdc++.so.6", "libSDL2-2.0.so.0",
                        "libopenal.so.1", "libepoxy.so.0", "", "/opt/pobbel/tests/alloc_steady_step_test"})
    EXPECT_FALSE(alloc_count::is_driver_object(p)) << p;
}

}  // namespace
