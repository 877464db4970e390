// A new player's first screen: the game started from nothing at 1280 x 720,
// English taken on the language card, the intro skipped with Enter; the four
// profile portals must then be drawn, each showing "EMPTY", inside the
// camera's window round the dog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "core/controller.hpp"
#include "engine/globals.hpp"
#include "runtime/sim.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

std::string tap(int step, int code) {
  return std::to_string(step) + " key_down " + std::to_string(code) + "\n" +
         std::to_string(step + 1) + " key_up " + std::to_string(code) + "\n";
}

struct Shown {
  double x = 0, y = 0;
  bool visible = false, active = true;
};

// `TYPE ID X Y DEPTH VISIBLE field=value ...` lines of the sim's print.
std::map<int, Shown> parse(const std::string& out, const std::string& type,
                           const std::string& key_field) {
  std::map<int, Shown> got;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(type + " ", 0) != 0) continue;
    std::istringstream ls(line);
    std::string name, word;
    int id = 0, vis = 0;
    double depth = 0;
    Shown s;
    ls >> name >> id >> s.x >> s.y >> depth >> vis;
    s.visible = vis == 1;
    int key = id;
    while (ls >> word) {
      if (word == "deactivated=1") s.active = false;
      if (!key_field.empty() && word.rfind(key_field + "=", 0) == 0)
        key = std::stoi(word.substr(key_field.size() + 1));
    }
    got[key] = s;
  }
  return got;
}

int count_of(const std::string& out, const std::string& quoted) {
  int n = 0;
  for (std::size_t at = out.find(quoted); at != std::string::npos; at = out.find(quoted, at + 1))
    ++n;
  return n;
}

TEST(FirstScreen, AfterTheIntroTheFourPortalsShowEmptyInTheCamerasWindow) {
  const fs::path dir = testsupport::make_test_temp_dir("pobbel_first_screen");
  ASSERT_FALSE(dir.empty());
  rt::SimOptions o;
  o.save_dir = dir.string();
  o.width = 1280;
  o.height = 720;
  // Enter highlights English on the card and Enter takes it; the room starts
  // again with the maker's logo, which Enter skips; the title comes up and a
  // second Enter lets the intro end.
  o.steps = 260;
  o.input_text = tap(20, 13) + tap(24, 13) + tap(70, 13) + tap(150, 13);
  o.prints = {"room", "instances=obj_player", "instances=obj_profile_port", "texts"};
  std::ostringstream out, err;
  ASSERT_EQ(rt::sim_run(o, out, err), 0) << err.str();
  const std::string shown = out.str();
  fs::remove_all(dir);

  ASSERT_EQ(shown.substr(0, 2), "1\n") << shown;
  EXPECT_EQ(global.is_spanish, lang_english);
  EXPECT_EQ(global.show_intro, 0) << "the intro has not ended";
  EXPECT_EQ(global.zoom_out, 0);

  const auto dogs = parse(shown, "obj_player", "");
  ASSERT_EQ(dogs.size(), 1u);
  const Shown dog = dogs.begin()->second;
  const auto ports = parse(shown, "obj_profile_port", "profile");
  ASSERT_EQ(ports.size(), 4u) << shown;

  // What the camera shows round the dog at 16:9, less the half plate of a
  // portal (100 x 40 in its quarter-size layer).
  const double ratio = 1280.0 / 720.0;
  const double half_w = 512 * std::tan(camera_fov_h(ratio) * M_PI / 360);
  const double half_h = half_w / ratio;
  for (const auto& [profile, p] : ports) {
    SCOPED_TRACE("portal " + std::to_string(profile));
    EXPECT_TRUE(p.active) << "asleep, so neither drawn nor enterable";
    EXPECT_TRUE(p.visible);
    EXPECT_LE(std::abs(p.x - dog.x), half_w - 25);
    EXPECT_LE(std::abs(p.y - dog.y), half_h - 10);
    EXPECT_EQ(count_of(shown, "\"Save File " + std::to_string(profile) + "\""), 1) << shown;
  }
  EXPECT_EQ(count_of(shown, "\"EMPTY\""), 4) << shown;
  EXPECT_EQ(count_of(shown, "\"Make Pobbel run over a portal to select it.\""), 1);
}

}  // namespace
