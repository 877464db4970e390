/*
 * Each allocating entry point calls note() and then passes the request to glibc, so callers get
 * ordinary heap blocks and only the counting is added. While armed, note() walks the call stack
 * and adds to one of three counters; our own allocations are also grouped by call site for
 * our_stacks(). arm() clears the counters, records the driver's address ranges and remembers which
 * thread is ours. disarm() leaves the results readable until the next arm().
 */
#include "alloc/counter.hpp"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// glibc's own allocator, under the names it keeps beside the public ones.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace alloc_count {
namespace {

constexpr int kMaxFrames = 48;
constexpr int kMaxRanges = 256;
// When 128 sites are held, a new one is left out of the table, but g_ours still counts it.
constexpr int kMaxStacks = 128;

struct Range {
  std::uintptr_t lo, hi;
};

// Plain static storage only: the hooks run before any constructor does.
std::atomic<bool> g_armed{false};
std::atomic<long> g_ours{0}, g_driver{0}, g_others{0};
pthread_t g_thread;
Range g_ranges[kMaxRanges];
int g_range_count = 0;
// Our allocations by the place they come from (the nearest frames), with
// one whole stack each.
constexpr int kKeyFrames = 6;
struct Site {
  long count;
  int depth;
  void* frames[kMaxFrames];
};
Site g_sites[kMaxStacks];
int g_site_count = 0;
std::atomic_flag g_site_lock = ATOMIC_FLAG_INIT;

void keep_site(void* const* frames, int n) {
  while (g_site_lock.test_and_set(std::memory_order_acquire)) {
  }
  // Two stacks are one site when their nearest 8 frames match: the counter's own 2 and 6 callers.
  // A 20-frame stack is compared on 8, a 5-frame one on 5. The depth test below keeps the
  // comparison within the frames a site holds.
  const int key = std::min(n, kKeyFrames + 2);
  int i = 0;
  for (; i < g_site_count; ++i)
    if (g_sites[i].depth >= key && std::memcmp(g_sites[i].frames, frames, sizeof(void*) * key) == 0)
      break;
  if (i < g_site_count) {
    ++g_sites[i].count;
  } else if (g_site_count < kMaxStacks) {
    Site& s = g_sites[g_site_count++];
    s.count = 1;
    s.depth = n;
    std::memcpy(s.frames, frames, sizeof(void*) * n);
  }
  g_site_lock.clear(std::memory_order_release);
}
// Set while note() works on this thread, so an allocation made inside backtrace() neither recurses
// nor gets counted. Being per thread, it does not silence other threads.
thread_local bool t_busy = false;

bool in_driver(const void* pc) {
  const auto a = reinterpret_cast<std::uintptr_t>(pc);
  for (int i = 0; i < g_range_count; ++i)
    if (a >= g_ranges[i].lo && a < g_ranges[i].hi) return true;
  return false;
}

// The driver test comes before the thread test, so an allocation made inside a GL call on our own
// thread goes to the driver. One matching frame anywhere in the walked stack is enough.
void note() {
  if (!g_armed.load(std::memory_order_relaxed) || t_busy) return;
  t_busy = true;
  void* frames[kMaxFrames];
  const int n = backtrace(frames, kMaxFrames);
  bool driver = false;
  for (int i = 0; i < n && !driver; ++i) driver = in_driver(frames[i]);
  if (driver) {
    ++g_driver;
  } else if (!pthread_equal(pthread_self(), g_thread)) {
    ++g_others;
  } else {
    ++g_ours;
    keep_site(frames, n);
  }
  t_busy = false;
}

int collect(dl_phdr_info* info, std::size_t, void*) {
  if (!info->dlpi_name || !is_driver_object(info->dlpi_name)) return 0;
  for (int i = 0; i < info->dlpi_phnum && g_range_count < kMaxRanges; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    // Segment addresses are relative to where the object was loaded: base 0x7f0000000000, p_vaddr
    // 0x1000 and p_memsz 0x500 give 0x7f0000001000 up to, not including, 0x7f0000001500.
    const std::uintptr_t lo = info->dlpi_addr + ph.p_vaddr;
    g_ranges[g_range_count++] = {lo, lo + ph.p_memsz};
  }
  return 0;
}

// "OBJECT+0xOFFSET FUNCTION" (the offset for addr2line, pc - 1 for a
// return address).
std::string frame_name(void* pc) {
  Dl_info info{};
  if (!dladdr(pc, &info) || !info.dli_fname) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", pc);
    return buf;
  }
  char off[32];
  std::snprintf(off, sizeof off, "+0x%lx",
                static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(pc) -
                                           reinterpret_cast<std::uintptr_t>(info.dli_fbase)));
  std::string line = info.dli_fname;
  line += off;
  if (info.dli_sname) {
    int status = 0;
    // The demangled name is a heap buffer the caller must free. On failure it is null, the raw
    // symbol is used, and free(nullptr) does nothing.
    char* d = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    line += " ";
    line += status == 0 && d ? d : info.dli_sname;
    std::free(d);
  }
  return line;
}

}  // namespace

bool is_driver_object(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (dir.size() >= 4 && dir.compare(dir.size() - 4, 4, "/dri") == 0) return true;
  if (base.find("_dri.so") != std::string::npos) return true;
  // Matched at the start of the file name only. The dot in "libGL." keeps names such as libGLU.so
  // from matching.
  for (const char* p : {"libGL.", "libGLX", "libGLdispatch", "libGLES", "libOpenGL", "libEGL",
                        "libglapi", "libgbm", "libLLVM", "libgallium"})
    if (base.rfind(p, 0) == 0) return true;
  return false;
}

// Counting is off while the tables are rebuilt, and the flag is raised last, so arm()'s own
// allocations are not counted. The calling thread becomes the one whose allocations are ours.
void arm() {
  disarm();
  // backtrace() loads its unwinder on first use; that is not ours to count.
  void* warm[4];
  backtrace(warm, 4);
  g_range_count = 0;
  dl_iterate_phdr(collect, nullptr);
  g_ours = 0;
  g_driver = 0;
  g_others = 0;
  g_thread = pthread_self();
  g_site_count = 0;
  g_armed = true;
}

void disarm() {
  g_armed = false;
}

bool armed() {
  return g_armed;
}

long ours() {
  return g_ours;
}

long driver() {
  return g_driver;
}

long others() {
  return g_others;
}

// Call it after disarm(): it allocates as it builds the text and reads the site table without
// taking the lock. Sites with equal counts keep the order in which they were first seen.
std::vector<std::string> our_stacks() {
  std::vector<Site> sites(g_sites, g_sites + g_site_count);
  std::stable_sort(sites.begin(), sites.end(),
                   [](const Site& a, const Site& b) { return a.count > b.count; });
  std::vector<std::string> out;
  for (const Site& s : sites) {
    std::string text = std::to_string(s.count) + " from\n";
    // Frames 0 and 1 are the counter's own; the test's own frames end it.
    for (int i = 2; i < s.depth; ++i) {
      const std::string f = frame_name(s.frames[i]);
      text += "  " + f + "\n";
      if (f.find("run_steady") != std::string::npos) break;
    }
    out.push_back(text);
  }
  return out;
}

}  // namespace alloc_count

// --- the replaced allocators ------------------------------------------------------

extern "C" {

void* malloc(std::size_t n) {
  alloc_count::note();
  return __libc_malloc(n);
}

void* calloc(std::size_t n, std::size_t size) {
  alloc_count::note();
  return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t n) {
  alloc_count::note();
  return __libc_realloc(p, n);
}

void free(void* p) {
  __libc_free(p);
}

void* memalign(std::size_t align, std::size_t n) {
  alloc_count::note();
  return __libc_memalign(align, n);
}

void* aligned_alloc(std::size_t align, std::size_t n) {
  alloc_count::note();
  return __libc_memalign(align, n);
}

int posix_memalign(void** out, std::size_t align, std::size_t n) {
  // The alignment must be a power of two of at least a pointer's size: 24 & 23 is 16, so 24 is
  // refused, while 32 & 31 is 0. A refused request is not counted.
  if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
  alloc_count::note();
  void* p = __libc_memalign(align, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

}  // extern "C"

namespace {
// Goes to glibc directly, as calling malloc here would count each new twice. A size of 0 becomes
// 1, since new must give a non-null pointer even then.
void* new_block(std::size_t n) {
  alloc_count::note();
  if (void* p = __libc_malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* new_aligned(std::size_t n, std::align_val_t a) {
  alloc_count::note();
  if (void* p = __libc_memalign(static_cast<std::size_t>(a), n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
  return new_block(n);
}
void* operator new[](std::size_t n) {
  return new_block(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  alloc_count::note();
  return __libc_malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  alloc_count::note();
  return __libc_malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) {
  return new_aligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return new_aligned(n, a);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  alloc_count::note();
  return __libc_memalign(static_cast<std::size_t>(a), n ? n : 1);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  alloc_count::note();
  return __libc_memalign(static_cast<std::size_t>(a), n ? n : 1);
}

// Every new above takes its block from __libc_malloc or __libc_memalign, and __libc_free accepts
// both, so the deletes can ignore size and alignment.
void operator delete(void* p) noexcept {
  __libc_free(p);
}
void operator delete[](void* p) noexcept {
  __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  __libc_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  __libc_free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  __libc_free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  __libc_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  __libc_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  __libc_free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  __libc_free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  __libc_free(p);
}
