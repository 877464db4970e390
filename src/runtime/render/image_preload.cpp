/*
 * Decodes image files to RGBA on worker threads and keeps each result until a caller takes it. One
 * shared pool holds the queue, a lookup by normalised path and the threads, guarded by one mutex
 * that is released while a file decodes. An entry moves from queued through busy and done to
 * taken, and a taken entry stays listed, so its path is not queued again until the pool is
 * stopped.
 */
#include "runtime/render/image_preload.hpp"

#include <stb_image.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace rt::render {
namespace {

namespace fs = std::filesystem;

enum class Stage { queued, busy, done, taken };

struct Entry {
  std::string path;
  Stage stage = Stage::queued;
  bool ok = false;
  DecodedImage image;
};

struct Pool {
  std::mutex m;
  std::condition_variable changed;
  std::vector<std::unique_ptr<Entry>> queue;  // in the order workers take them
  // Points into entries that `queue` owns; they sit behind unique_ptr, so growing the queue leaves
  // these pointers and the references held during a decode valid.
  std::unordered_map<std::string, Entry*> by_path;
  std::vector<std::thread> workers;
  std::size_t next = 0;
  std::size_t running = 0;  // workers still looking for work
  bool stopping = false;

  ~Pool() { stop(); }

  void stop() {
    {
      std::lock_guard lock(m);
      stopping = true;
    }
    // Joined without the lock, because a worker needs it to store its result and to leave its
    // loop.
    for (std::thread& t : workers) t.join();
    workers.clear();
    std::lock_guard lock(m);
    queue.clear();
    by_path.clear();
    next = 0;
    stopping = false;
  }
};

Pool& pool() {
  static Pool p;
  return p;
}


bool decode(const std::string& path, DecodedImage& out) {
  int w = 0, h = 0, n = 0;
  uint8_t* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return false;
  out.w = w, out.h = h;
  // Widening w first makes the whole product size_t arithmetic, not int.
  out.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

// Decodes `e` outside the lock and hands it back under it.
void run(Pool& p, std::unique_lock<std::mutex>& lock, Entry& e) {
  // Set before unlocking, so no other thread starts the same entry.
  e.stage = Stage::busy;
  lock.unlock();
  DecodedImage image;
  const bool ok = decode(e.path, image);
  lock.lock();
  e.image = std::move(image);
  e.ok = ok;
  e.stage = Stage::done;
  p.changed.notify_all();
}

void work(Pool& p) {
  std::unique_lock lock(p.m);
  // The lock is held at each test here, since run() returns with it taken again.
  while (!p.stopping) {
    while (p.next < p.queue.size() && p.queue[p.next]->stage != Stage::queued) ++p.next;
    if (p.next >= p.queue.size()) break;
    run(p, lock, *p.queue[p.next]);
  }
  --p.running;
}

}  // namespace

void preload_image_files(std::vector<std::string> paths) {
  if (paths.empty()) return;
  // The largest first, so that no long decode starts last.
  std::vector<std::pair<std::uintmax_t, std::string>> sized;
  for (std::string& f : paths) {
    std::error_code ec;
    const std::uintmax_t n = fs::file_size(f, ec);
    // A file whose size cannot be read counts as 0 and sorts to the end.
    sized.emplace_back(ec ? 0 : n, std::move(f));
  }
  std::sort(sized.begin(), sized.end(), std::greater<>());
  for (size_t i = 0; i < sized.size(); ++i) paths[i] = std::move(sized[i].second);
  Pool& p = pool();
  std::lock_guard lock(p.m);
  for (const std::string& path : paths) {
    const std::string k = image_path_key(path);
    if (p.by_path.count(k)) continue;
    auto e = std::make_unique<Entry>();
    e->path = path;
    p.by_path[k] = e.get();
    p.queue.push_back(std::move(e));
  }
  // The main thread goes on with its own work meanwhile.
  const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  // With 4 cores and 10 paths this is min(3, 8, 10) = 3 workers; those still running count towards
  // it.
  const std::size_t want = std::min<std::size_t>({cores - 1, 8, paths.size()});
  // Workers that ran out of work have left; their threads are joined here.
  if (p.running == 0) {
    // Joining under the lock cannot deadlock: a worker lowers `running` as its last act under it.
    for (std::thread& t : p.workers) t.join();
    p.workers.clear();
  }
  for (; p.running < want; ++p.running) p.workers.emplace_back(work, std::ref(p));
}

namespace {
// Hands a decoded entry's pixels over, once.
bool hand_over(Entry& e, DecodedImage& out) {
  e.stage = Stage::taken;
  out = std::move(e.image);
  // Moving copies w and h, so the reset clears them too.
  e.image = DecodedImage{};
  return e.ok;
}

}  // namespace

std::string image_path_key(const std::string& path) {
  return fs::path(path).lexically_normal().string();
}

bool take_preloaded_image(const std::string& path, DecodedImage& out) {
  Pool& p = pool();
  std::unique_lock lock(p.m);
  auto it = p.by_path.find(image_path_key(path));
  if (it == p.by_path.end()) return false;
  Entry& e = *it->second;
  if (e.stage == Stage::taken) return false;
  // Not started yet: waiting for a worker would be slower than doing it.
  if (e.stage == Stage::queued) run(p, lock, e);
  // Returns at once if run() has just decoded the entry here.
  p.changed.wait(lock, [&] { return e.stage == Stage::done; });
  return hand_over(e, out);
}

Decoded take_decoded_image(const std::string& path, DecodedImage& out) {
  Pool& p = pool();
  std::lock_guard lock(p.m);
  auto it = p.by_path.find(image_path_key(path));
  if (it == p.by_path.end()) return Decoded::none;
  Entry& e = *it->second;
  if (e.stage == Stage::taken) return Decoded::none;
  if (e.stage != Stage::done) return Decoded::pending;
  return hand_over(e, out) ? Decoded::ready : Decoded::none;
}

void preload_images_stop() {
  Pool& p = pool();
  p.stop();
}

}  // namespace rt::render
