#include "runtime/files/files.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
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

}  // namespace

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
  std::error_code ec;
  return fs::is_regular_file(save_path(name), ec);
}

std::string read_text(std::string_view name) {
  if (!file_exists(name)) return {};
  std::error_code ec;
  fs::path path = save_path(name);
  auto size = fs::file_size(path, ec);
  if (ec || size > max_read_bytes) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

Lines read_lines(std::string_view name, std::size_t max_lines) {
  Lines out;
  if (!file_exists(name)) return out;
  std::error_code ec;
  auto size = fs::file_size(save_path(name), ec);
  if (ec) return out;
  out.exists = true;
  if (size > max_read_bytes) {
    out.too_many = true;
    return out;
  }
  const std::string text = read_text(name);
  std::size_t start = 0;
  while (start < text.size()) {
    if (out.lines.size() == max_lines) {
      out.too_many = true;
      out.lines.clear();
      return out;
    }
    std::size_t end = text.find('\n', start);
    std::size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) end = text.size();
    if (end > start && text[end - 1] == '\r') --end;
    out.lines.emplace_back(text, start, end - start);
    start = next;
  }
  return out;
}

std::string read_lines_joined(std::string_view name, std::size_t max_lines, char separator) {
  std::string text = read_text(name);
  std::string out;
  out.reserve(text.size() + 1);
  std::size_t start = 0, count = 0;
  while (start < text.size()) {
    if (count++ == max_lines) return {};
    std::size_t end = text.find('\n', start);
    std::size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) end = text.size();
    if (end > start && text[end - 1] == '\r') --end;
    out.append(text, start, end - start);
    if (separator != '\0') out += separator;
    start = next;
  }
  return out;
}

bool write_text(std::string_view name, std::string_view text) {
  if (!valid_name(name)) return false;
  std::error_code ec;
  const fs::path dir = save_dir();
  fs::create_directories(dir, ec);
  const fs::path path = dir / fs::path(std::string(name));
  // A fixed temporary name: a write cut short leaves at most one stray file,
  // which the next write reuses.
  const fs::path tmp = dir / fs::path(std::string(name) + ".tmp");
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = write_all(fd, text);
  // Flush before the rename, or a power cut could leave the new name on an
  // empty file.
  ok = ok && ::fdatasync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

bool delete_file(std::string_view name) {
  if (!valid_name(name)) return false;
  std::error_code ec;
  fs::remove(save_path(name), ec);
  return !fs::exists(save_path(name), ec);
}

}  // namespace rt::files
