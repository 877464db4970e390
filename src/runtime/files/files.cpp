#include "runtime/files/files.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/file.h>

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <system_error>

#include "runtime/options.hpp"

namespace fs = std::filesystem;

namespace rt::files {
namespace {

fs::path home_dir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

bool write_all(int fd, std::string_view text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Each failure is said once per file and run: a save folder that cannot be
// written would otherwise repeat itself every second.
void report_once(const fs::path& path, const std::string& what) {
  static std::set<std::string> said;
  if (!said.insert(path.string()).second) return;
  std::fprintf(stderr, "pobbel: %s: %s\n", path.c_str(), what.c_str());
}

constexpr std::string_view kTempMark = ".tmp-";

// A new file of a unique name beside `path`, opened for writing; -1 on failure.
int open_unique_temp(const fs::path& path, fs::path& tmp, int& error) {
  static std::mt19937_64 rng{std::random_device{}()};
  static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = path.filename().string() + std::string(kTempMark);
    for (int i = 0; i < 6; ++i) name += kDigits[rng() % (sizeof kDigits - 1)];
    tmp = path.parent_path() / name;
    // O_EXCL with O_NOFOLLOW: nothing planted at that name is ever followed
    // or reused.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    error = errno;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

void sync_dir(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The writer thread's queue. The front entry is the one being written while
// `busy`; reads look for the newest entry of their path from the back.
// Entries are kept for the next writes, their texts' memory with them, so a
// save in steady play takes none; an entry never moves while it is written.
struct Entry {
  std::string dir, path;
  std::string text;
};
struct Queue {
  std::vector<std::unique_ptr<Entry>> ring;
  std::size_t head = 0, count = 0;
  bool empty() const { return count == 0; }
  std::size_t size() const { return count; }
  Entry& at(std::size_t i) { return *ring[(head + i) % ring.size()]; }
  Entry& front() { return at(0); }
  Entry& back() { return at(count - 1); }
  // A free entry at the back (its old text's memory kept). A full ring grows
  // to twice its size, at least 8, the new entries made with room for a
  // path and for a text as long as `text_room`.
  Entry& push_back(std::size_t text_room) {
    if (count == ring.size()) {
      std::vector<std::unique_ptr<Entry>> grown;
      grown.reserve(std::max<std::size_t>(8, ring.size() * 2));
      for (std::size_t i = 0; i < count; ++i) grown.push_back(std::move(ring[(head + i) % ring.size()]));
      while (grown.size() < grown.capacity()) {
        auto e = std::make_unique<Entry>();
        e->dir.reserve(256);
        e->path.reserve(256);
        e->text.reserve(text_room);
        grown.push_back(std::move(e));
      }
      ring = std::move(grown);
      head = 0;
    }
    ++count;
    return back();
  }
  void pop_front() {
    head = (head + 1) % ring.size();
    --count;
  }
  void clear() { head = count = 0; }
};
struct Writer {
  std::mutex m;
  std::condition_variable work, done;
  Queue queue;
  bool busy = false, stop = false, on = false, started = false;
  std::thread thread;
};

Writer& writer() {
  static Writer* w = [] {
    auto* made = new Writer;
    // A forked child has no writer thread: it starts with an empty queue.
    pthread_atfork([] { writer().m.lock(); }, [] { writer().m.unlock(); },
                   [] {
                     Writer& me = writer();
                     new (&me.m) std::mutex;
                     new (&me.work) std::condition_variable;
                     new (&me.done) std::condition_variable;
                     me.queue.clear();
                     me.busy = me.stop = me.started = false;
                     // The parent's thread is not ours to join or detach.
                     new (&me.thread) std::thread;
                   });
    return made;
  }();
  return *w;
}

bool write_now(const fs::path& dir, const fs::path& path, std::string_view text);

void writer_loop() {
  Writer& w = writer();
  std::unique_lock lock(w.m);
  for (;;) {
    w.work.wait(lock, [&] { return w.stop || !w.queue.empty(); });
    if (w.queue.empty()) break;
    w.busy = true;
    // Only this thread touches the front entry while busy.
    const Entry& e = w.queue.front();
    lock.unlock();
    write_now(e.dir, e.path, e.text);
    lock.lock();
    w.queue.pop_front();
    w.busy = false;
    w.done.notify_all();
  }
}

void stop_writer() {
  Writer& w = writer();
  {
    std::unique_lock lock(w.m);
    if (!w.started) return;
    w.done.wait(lock, [&] { return w.queue.empty(); });
    w.stop = true;
    w.work.notify_all();
  }
  if (w.thread.joinable()) w.thread.join();
  std::lock_guard lock(w.m);
  w.started = w.stop = false;
}

// The newest text queued for `path`, if any (copied into `text` when given).
bool pending(std::string_view path, std::string* text = nullptr) {
  Writer& w = writer();
  std::lock_guard lock(w.m);
  for (std::size_t i = w.queue.size(); i-- > 0;)
    if (const Entry& e = w.queue.at(i); e.path == path) {
      if (text) {
        if (text->capacity() < e.text.size()) text->reserve(e.text.size() + e.text.size() / 4 + 4096);
        text->assign(e.text);
      }
      return true;
    }
  return false;
}

// Waits until nothing is queued for `path` (every path when empty).
void settle(std::string_view path = {}) {
  Writer& w = writer();
  std::unique_lock lock(w.m);
  w.done.wait(lock, [&] {
    if (path.empty()) return w.queue.empty();
    for (std::size_t i = 0; i < w.queue.size(); ++i)
      if (w.queue.at(i).path == path) return false;
    return true;
  });
}

// The save folder and a file's path in it, built again only when the folder
// (the override or the environment it comes from) or the name changes:
// saves in steady play take no memory for their paths.
struct PathCache {
  std::string override_, xdg, home, name;
  std::string dir, path;
  bool made = false;
};

bool same(const std::string& kept, const char* now) {
  return now ? kept == now : kept.empty();
}

const PathCache& cached_path(std::string_view name) {
  static PathCache c;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (!c.made || c.override_ != rt::save_dir_override() || !same(c.xdg, xdg) ||
      !same(c.home, home)) {
    c.override_ = rt::save_dir_override();
    c.xdg = xdg ? xdg : "";
    c.home = home ? home : "";
    c.dir = save_dir().string();
    c.name.clear();
    c.made = true;
  }
  if (c.name != name || c.path.empty()) {
    c.name.assign(name);
    c.path = (fs::path(c.dir) / fs::path(std::string(name))).string();
  }
  return c;
}

}  // namespace

void set_queued_writes(bool on) {
  if (!on) flush_writes();
  Writer& w = writer();
  std::lock_guard lock(w.m);
  w.on = on;
}

bool queued_writes() {
  Writer& w = writer();
  std::lock_guard lock(w.m);
  return w.on;
}

void flush_writes() {
  settle();
}

namespace {
// Where a write of `name` goes, or false (reported) when it may not be made:
// a name outside the save area, or a text the reader would refuse, whose
// old file is worth more.
bool write_target(std::string_view name, std::string_view text, fs::path& dir, fs::path& path) {
  if (!valid_name(name)) return false;
  dir = save_dir();
  path = dir / fs::path(std::string(name));
  if (text.size() > max_read_bytes) {
    report_once(path, "not saved: larger than a save file may be");
    return false;
  }
  return true;
}
}  // namespace

bool write_queued(std::string_view name, std::string_view text) {
  if (!queued_writes()) return write_text(name, text);
  if (!valid_name(name)) return false;
  const PathCache& target = cached_path(name);
  if (text.size() > max_read_bytes) {
    report_once(target.path, "not saved: larger than a save file may be");
    return false;
  }
  Writer& w = writer();
  std::lock_guard lock(w.m);
  // The newest write of a file that is still waiting takes its place.
  const bool tail_waiting = !w.queue.empty() && (w.queue.size() > 1 || !w.busy);
  // The entries' texts keep room to spare: the same files are written again
  // as they grow.
  auto put = [&](std::string& to) {
    if (to.capacity() < text.size()) to.reserve(text.size() + text.size() / 4 + 4096);
    to.assign(text);
  };
  if (tail_waiting && w.queue.back().path == target.path) {
    put(w.queue.back().text);
  } else {
    Entry& e = w.queue.push_back(text.size() + text.size() / 4 + 4096);
    e.dir.assign(target.dir);
    e.path.assign(target.path);
    put(e.text);
  }
  if (!w.started) {
    w.started = true;
    w.thread = std::thread(writer_loop);
    static const bool at_exit = (std::atexit(stop_writer), true);
    (void)at_exit;
  }
  w.work.notify_one();
  return true;
}

fs::path save_dir() {
  if (const std::string& dir = rt::save_dir_override(); !dir.empty()) return dir;
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    return fs::path(xdg) / "pobbel";
  }
  return home_dir() / ".local" / "share" / "pobbel";
}

void set_save_dir(const fs::path& dir) {
  rt::set_save_dir_override(dir.string());
}

bool valid_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

fs::path save_path(std::string_view name) {
  return save_dir() / fs::path(std::string(name));
}

bool file_exists(std::string_view name) {
  if (!valid_name(name)) return false;
  if (pending(save_path(name).native())) return true;
  std::error_code ec;
  return fs::is_regular_file(save_path(name), ec);
}

namespace {
// The whole file, from the writer's queue when it holds newer text than the
// disk: missing, read, or refused (over the size cap, or unreadable).
ReadState load(std::string_view name, std::string& text) {
  text.clear();
  if (!valid_name(name)) return ReadState::missing;
  const fs::path path = save_path(name);
  if (pending(path.native(), &text))
    return text.size() > max_read_bytes ? ReadState::refused : ReadState::read;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return ReadState::missing;
  const auto size = fs::file_size(path, ec);
  if (ec || size > max_read_bytes) return ReadState::refused;
  std::ifstream in(path, std::ios::binary);
  if (!in) return ReadState::refused;
  text.assign(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  if (static_cast<std::uintmax_t>(in.gcount()) != size) {
    text.clear();
    return ReadState::refused;  // could not be read whole
  }
  return ReadState::read;
}

// Calls f(start, end) for each line of the text, without its line end;
// false as soon as there would be more than max_lines.
template <class F>
bool each_line(const std::string& text, std::size_t max_lines, F&& f) {
  std::size_t start = 0, count = 0;
  while (start < text.size()) {
    if (count++ == max_lines) return false;
    std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) end = text.size();
    if (end > start && text[end - 1] == '\r') --end;
    f(start, end);
    start = next;
  }
  return true;
}
}  // namespace

ReadState read_raw(std::string_view name, std::string& text) {
  text.clear();
  if (!valid_name(name)) return ReadState::missing;
  const std::string& path = cached_path(name).path;
  if (pending(path, &text)) return text.size() > max_read_bytes ? ReadState::refused : ReadState::read;
  // Looked at before opening, so nothing but a regular file is ever opened.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return ReadState::missing;
  if (static_cast<std::uintmax_t>(st.st_size) > max_read_bytes) return ReadState::refused;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ReadState::refused;
  const auto size = static_cast<std::size_t>(st.st_size);
  // With room to spare: the same file is read again as it grows.
  if (text.capacity() < size) text.reserve(size + size / 4 + 4096);
  text.resize(size);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, text.data() + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got != size) {
    text.clear();
    return ReadState::refused;  // could not be read whole
  }
  return ReadState::read;
}

std::string read_text(std::string_view name) {
  std::string text;
  return load(name, text) == ReadState::read ? text : std::string();
}

Lines read_lines(std::string_view name, std::size_t max_lines) {
  Lines out;
  std::string text;
  const ReadState st = load(name, text);
  if (st == ReadState::missing) return out;
  out.exists = true;
  if (st == ReadState::refused ||
      !each_line(text, max_lines, [&](std::size_t a, std::size_t b) { out.lines.emplace_back(text, a, b - a); })) {
    out.too_many = true;
    out.lines.clear();
  }
  return out;
}

std::string read_lines_joined(std::string_view name, std::size_t max_lines, char separator,
                              ReadState* state) {
  ReadState dummy;
  ReadState& st = state ? *state : dummy;
  std::string text;
  st = load(name, text);
  if (st != ReadState::read) return {};
  std::string out;
  out.reserve(text.size() + 1);
  if (!each_line(text, max_lines, [&](std::size_t a, std::size_t b) {
        out.append(text, a, b - a);
        if (separator != '\0') out += separator;
      })) {
    st = ReadState::refused;
    return {};
  }
  return out;
}

bool within_read_caps(std::string_view text, std::size_t max_lines) {
  if (text.size() > max_read_bytes) return false;
  std::size_t lines = 0, start = 0;
  while (start < text.size()) {
    if (lines++ == max_lines) return false;
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

bool move_aside(std::string_view name) {
  if (!valid_name(name)) return false;
  const fs::path path = save_path(name);
  for (int n = 1; n < 1000; ++n) {
    const fs::path aside = path.string() + ".unreadable-" + std::to_string(n);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(aside, ec))) continue;
    if (::rename(path.c_str(), aside.c_str()) != 0) {
      report_once(path, std::string("cannot be read, and could not be moved aside: ") +
                            std::strerror(errno));
      return false;
    }
    sync_dir(path.parent_path());
    std::fprintf(stderr, "pobbel: %s cannot be read; kept as %s\n", path.c_str(), aside.c_str());
    return true;
  }
  report_once(path, "cannot be read, and no free name to move it aside");
  return false;
}

namespace {
bool write_now(const fs::path& dir, const fs::path& path, std::string_view text) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::path tmp;
  int error = 0;
  int fd = open_unique_temp(path, tmp, error);
  if (fd < 0) {
    report_once(path, std::string("not saved: ") + std::strerror(error));
    return false;
  }
  bool ok = write_all(fd, text);
  // Flush before the rename, or a power cut could leave the new name on an
  // empty file.
  ok = ok && ::fdatasync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) {
    const int e = errno;
    ::unlink(tmp.c_str());
    report_once(path, std::string("not saved: ") + std::strerror(e));
    return false;
  }
  // And the folder, so the rename itself survives a power cut.
  sync_dir(dir);
  return true;
}
}  // namespace

bool write_text(std::string_view name, std::string_view text) {
  fs::path dir, path;
  if (!write_target(name, text, dir, path)) return false;
  // After whatever the writer still holds for this file.
  settle(path.native());
  return write_now(dir, path, text);
}

bool lock_save_dir(std::string* error) {
  static int held = -1;
  if (held >= 0) return true;
  std::error_code ec;
  const fs::path dir = save_dir();
  fs::create_directories(dir, ec);
  const fs::path lock = dir / "pobbel.lock";
  int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    // A folder we cannot even lock in is reported by the first save.
    return true;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    if (error) *error = "another Pobbel the Mottlepuff is running with the saves in " + dir.string();
    return false;
  }
  held = fd;
  // Temporary files of writes that a crash or a kill cut short.
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
    const std::string n = e.path().filename().string();
    const auto at = n.rfind(kTempMark);
    if (at != std::string::npos && at > 0 && n.size() == at + kTempMark.size() + 6 &&
        !e.is_directory(ec))
      ::unlink(e.path().c_str());
  }
  return true;
}

bool delete_file(std::string_view name) {
  if (!valid_name(name)) return false;
  settle(save_path(name).native());
  std::error_code ec;
  fs::remove(save_path(name), ec);
  return !fs::exists(save_path(name), ec);
}

}  // namespace rt::files
