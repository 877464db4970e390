#pragma once
// A fresh folder under the system's temporary folder, unique to this run, so
// test programs running side by side never share one.
#include <filesystem>
#include <string>

namespace testsupport {

// Makes the folder; empty on failure. STEM names it for whoever looks.
std::filesystem::path make_temp_dir(const std::string& stem);

// The same, named STEM_SUITE_TEST after the running test.
std::filesystem::path make_test_temp_dir(const std::string& stem);

// The folder for a test's lifetime: made on construction, removed with it.
class TempDir {
 public:
  explicit TempDir(const std::string& stem) : path_(make_temp_dir(stem)) {}
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
