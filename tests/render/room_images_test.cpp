// The table of the images each room draws first matches the game, and
// asking for a room starts decoding its images before it is entered.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/controller.hpp"
#include "core/start_tables.hpp"
#include "runtime/data_dir.hpp"
#include "runtime/loop.hpp"
#include "runtime/render/image_preload.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/room_images.hpp"
#include "runtime/sim.hpp"

namespace fs = std::filesystem;

namespace {

fs::path temp_saves() {
  return fs::temp_directory_path() / ("pobbel-room-images-" + std::to_string(::getpid()));
}

std::string files_of(const rt::RoomImages& r) {
  std::string s;
  for (const std::string& f : r.files) s += f + " ";
  return s;
}

}  // namespace

TEST(RoomImages, TheTableListsWhatEachRoomDrawsFirst) {
  const fs::path saves = temp_saves();
  std::ostringstream err;
  const std::vector<rt::RoomImages> rows = rt::survey_room_images(saves.string(), err);
  fs::remove_all(saves);
  const std::vector<rt::RoomImages>& table = rt::room_images_table();
  const char* fix = "; build/release/tools/room_images/room_images --write makes it again";
  ASSERT_FALSE(rows.empty()) << err.str();
  for (const rt::RoomImages& r : rows) {
    const rt::RoomImages* listed = rt::room_first_images(r.room);
    ASSERT_NE(listed, nullptr) << r.room << " is not in the table" << fix;
    EXPECT_EQ(files_of(*listed), files_of(r)) << r.room << fix;
  }
  for (const rt::RoomImages& t : table)
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                            [&](const rt::RoomImages& r) { return r.room == t.room; }))
        << t.room << " draws no image first now" << fix;
}

TEST(RoomImages, AskingForARoomDecodesItsImagesBeforeItIsEntered) {
  const fs::path saves = temp_saves();
  fs::create_directories(saves);
  rt::SimOptions o;
  o.save_dir = saves.string();
  o.room = rm_about;
  o.draw = true;
  o.steps = 3;
  o.steps_given = true;
  std::ostringstream out, err;
  ASSERT_EQ(rt::sim_run(o, out, err), 0) << err.str();
  // Two rooms on from start-up, which loads every image, and past the
  // first frames: what neither of them draws is put away.
  rt::room_goto(rm_profile_select);
  rt::apply_pending();
  for (int i = 0; i < 3; ++i) rt::game_step();
  ASSERT_EQ(rt::room(), rm_profile_select);

  // The level select's images that the GL does not hold now.
  const rt::RoomImages* select = rt::room_first_images("rm_level_select");
  ASSERT_TRUE(select);
  std::vector<std::string> only;
  for (const std::string& f : select->files)
    if (!rt::render::texture_resident(background_texture(f)))
      only.push_back(rt::data_path("assets/textures/" + f + ".png"));
  ASSERT_FALSE(only.empty());
  rt::render::DecodedImage image;
  EXPECT_FALSE(rt::render::take_preloaded_image(only[0], image)) << "nothing ahead yet";

  rt::room_goto(rm_level_select);
  for (const std::string& f : only)
    EXPECT_TRUE(rt::render::take_preloaded_image(f, image)) << f << " is not decoded ahead";
  rt::apply_pending();
  EXPECT_EQ(rt::room(), rm_level_select);
  rt::render::preload_images_stop();
  fs::remove_all(saves);
}
