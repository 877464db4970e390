/*
 * Times each frame and sums the times up in one line, and separately prints start-up marks.
 * frame_stats_step_begin notes the time, and frame_stats_frame_end stores what has passed since,
 * plus what the between pair added up before it. This state is one Stats object without a lock, so
 * its calls belong on one thread. start_trace keeps its own state and works whether or not frames
 * are counted.
 */
#include "runtime/frame_stats.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace rt {
namespace {

using Clock = std::chrono::steady_clock;

// Taken during static initialisation, the nearest this program gets to its
// own start (only the loader's work comes before).
const Clock::time_point g_process_start = Clock::now();

struct Stats {
  bool enabled = false;
  bool in_frame = false;
  Clock::time_point frame_start;
  Clock::time_point between_start;
  double carried_ms = 0;  // room changes since the last frame
  std::vector<double> times;
  double first_ms = -1;
};

Stats& stats() {
  static Stats s;
  return s;
}

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// Nearest-rank percentile of sorted values.
double percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  // For 5 values the median has rank 3, index 2; for 4 it is the second, with no averaging. With
  // fewer than 100 frames the p99 is simply the largest.
  auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
  rank = std::clamp<std::size_t>(rank, 1, sorted.size());
  return sorted[rank - 1];
}

}  // namespace

void frame_stats_enable(bool on) {
  // Switching on again also starts afresh, dropping the recorded times and any carried room
  // change.
  stats() = Stats{};
  stats().enabled = on;
}

bool frame_stats_enabled() {
  return stats().enabled;
}

void frame_stats_reset() {
  Stats& s = stats();
  s.times.clear();
  // The next frame to end sets this again, still measured from process start and not from the
  // reset.
  s.first_ms = -1;
}

void frame_stats_step_begin() {
  Stats& s = stats();
  if (!s.enabled) return;
  s.in_frame = true;
  s.frame_start = Clock::now();
}

void frame_stats_frame_end() {
  Stats& s = stats();
  // An end without a begun step is ignored, so a repeated end does not count a frame twice.
  if (!s.enabled || !s.in_frame) return;
  const Clock::time_point now = Clock::now();
  s.in_frame = false;
  // A 40 ms room change before a 10 ms frame is stored as 50 ms.
  s.times.push_back(ms_between(s.frame_start, now) + s.carried_ms);
  s.carried_ms = 0;
  if (s.first_ms < 0) s.first_ms = ms_between(g_process_start, now);
}

void frame_stats_between_begin() {
  Stats& s = stats();
  if (s.enabled) s.between_start = Clock::now();
}

void frame_stats_between_end() {
  Stats& s = stats();
  // Added rather than set, so that several room changes before one frame all count.
  if (s.enabled) s.carried_ms += ms_between(s.between_start, Clock::now());
}

const std::vector<double>& frame_stats_times() {
  return stats().times;
}

double frame_stats_first_ms() {
  return stats().first_ms;
}

std::string frame_stats_line() {
  const Stats& s = stats();
  // A copy, because frame_stats_times promises the frames in order.
  std::vector<double> sorted = s.times;
  std::sort(sorted.begin(), sorted.end());
  const double max = sorted.empty() ? 0 : sorted.back();
  char buf[160];
  std::snprintf(buf, sizeof buf, "frames %zu median %.2f p99 %.2f max %.2f first %.2f",
                sorted.size(), percentile(sorted, 50), percentile(sorted, 99), max,
                std::max(s.first_ms, 0.0));
  return buf;
}

// The first mark is measured from process start. Later ones subtract the previous mark's processor
// time, which is per thread, so the marks must come from one thread to compare.
void start_trace(const char* what) {
  static const bool on = std::getenv("POBBEL_START_TRACE") != nullptr;
  if (!on) return;
  static Clock::time_point last = g_process_start;
  // This thread's processor time beside the clock's: a phase that spends
  // less than its length waits (on workers, the disk or the GL).
  auto cpu_ms = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
  };
  static double last_cpu = 0;
  const Clock::time_point now = Clock::now();
  const double cpu = cpu_ms();
  std::fprintf(stderr, "start-trace %8.2f %+8.2f cpu %+7.2f %s\n", ms_between(g_process_start, now),
               ms_between(last, now), cpu - last_cpu, what);
  last = now;
  last_cpu = cpu;
}

}  // namespace rt
