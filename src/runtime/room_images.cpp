/*
 * Finds a room's row in the image table, and makes that table anew. The survey runs the simulation
 * once per room with drawing on, then turns the paths of the textures drawn into short names. The
 * writer prints those rows as C++ source defining the table that the lookup reads.
 */
#include "runtime/room_images.hpp"

#include <filesystem>
#include <sstream>

#include "runtime/data_dir.hpp"
#include "runtime/loop.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/room.hpp"
#include "runtime/sim.hpp"

namespace rt {

namespace fs = std::filesystem;

const RoomImages* room_first_images(std::string_view room_name) {
  for (const RoomImages& r : room_images_table())
    if (r.room == room_name) return &r;
  return nullptr;
}

std::vector<RoomImages> survey_room_images(const std::string& save_dir, std::ostream& err) {
  std::vector<RoomImages> rows;
  // Root and paths are both normalised so that the prefix test compares like with like; the
  // closing slash keeps out sibling folders whose names merely begin with "textures".
  const std::string root = fs::path(data_path("assets/textures")).lexically_normal().string() + "/";
  for (int i = 1; i < static_cast<int>(rooms().size()); ++i) {
    std::error_code ec;
    fs::remove_all(save_dir, ec);
    fs::create_directories(save_dir, ec);
    SimOptions o;
    o.save_dir = save_dir;
    o.room = i;
    o.draw = true;
    o.steps = 2;
    o.steps_given = true;
    std::ostringstream out;
    // A failed run gives the room no row, and the survey goes on.
    if (sim_run(o, out, err) != 0) continue;
    // A room that moves on at once has no first frames of its own.
    if (room() != i || room_step_count() != 2) continue;
    RoomImages r;
    r.room = rooms()[i].name;
    for (const std::string& path : render::textures_drawn_files()) {
      const std::string p = fs::path(path).lexically_normal().string();
      // The length test comes first: it leaves at least one character for the name and keeps
      // size() - 4 in range. Under the root, "a/b.png" becomes "a/b".
      if (p.rfind(root, 0) == 0 && p.size() > root.size() + 4 &&
          p.compare(p.size() - 4, 4, ".png") == 0)
        r.files.push_back(p.substr(root.size(), p.size() - root.size() - 4));
    }
    if (!r.files.empty()) rows.push_back(std::move(r));
  }
  return rows;
}

std::string room_images_source(const std::vector<RoomImages>& rows) {
  std::ostringstream s;
  s << "// Made by tools/room_images from a survey of every room; run it again\n"
       "// when a room draws other images in its first frames.\n"
       "#include \"runtime/room_images.hpp\"\n\n"
       "namespace rt {\n\n"
       "const std::vector<RoomImages>& room_images_table() {\n"
       "  static const std::vector<RoomImages> rows = {\n";
  for (const RoomImages& r : rows) {
    s << "      {\"" << r.room << "\",\n       {";
    // Seven spaces and the brace fill 8 columns, as does a continuation line's indent. A name
    // costs 4 more than its length, for quotes, comma and space: with 20-letter names the column
    // goes 32, 56, 80, and the fourth would reach 104, past 98, so it wraps.
    std::size_t column = 8;
    for (std::size_t i = 0; i < r.files.size(); ++i) {
      const std::size_t width = r.files[i].size() + 4;
      if (i) s << ",";
      if (i && column + width > 98)
        s << "\n        ", column = 8;
      else if (i)
        s << " ";
      s << "\"" << r.files[i] << "\"";
      column += width;
    }
    s << "}},\n";
  }
  s << "  };\n  return rows;\n}\n\n}  // namespace rt\n";
  return s.str();
}

}  // namespace rt
