/*
 * Creates uniquely named folders under the system's temporary folder and removes them when their
 * owner goes.
 */
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <system_error>

namespace testsupport {

std::filesystem::path make_temp_dir(const std::string& stem) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
  // mkdtemp replaces the X characters in place, so the string must be writable and holds the real
  // path afterwards.
  if (!mkdtemp(tmpl.data())) return {};
  return tmpl;
}

std::filesystem::path make_test_temp_dir(const std::string& stem) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return make_temp_dir(stem);
  // Parameterised tests have slashes in their names.
  std::string name = stem + "_" + info->test_suite_name() + "_" + info->name();
  // A slash left in the name would point into a parent folder that does not exist, and mkdtemp
  // would fail.
  for (char& c : name)
    if (c == '/') c = '_';
  return make_temp_dir(name);
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace testsupport
