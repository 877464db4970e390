/*
 * Runs a model script by name and records the vertices it writes, then turns the record into text.
 * dump_model_script gathers them through the trace hook of the model layer, grouped by model
 * handle, and format_model_dump prints the groups.
 */
#include "engine/model_dump.hpp"

#include <cstdio>
#include <map>

#include "engine/globals.hpp"
#include "engine/model_scripts.hpp"

bool dump_model_script(const std::string& script, const std::vector<double>& args,
                       std::vector<DumpedModel>& out, std::string& error) {
  const ModelScriptInfo* info = find_model_script(script);
  if (!info) {
    error = "unknown model script: " + script;
    return false;
  }
  // The map sorts by handle, so this list keeps the order in which models got their first vertex.
  std::vector<model> order;
  std::map<model, std::vector<TracedVertex>> verts;
  model_set_trace([&](model m, const TracedVertex& v) {
    auto [it, fresh] = verts.try_emplace(m);
    if (fresh) order.push_back(m);
    it->second.push_back(v);
  });
  model result = info->run(args);
  // The observer refers to local variables by reference, so it must be cleared before they go out
  // of scope.
  model_set_trace(nullptr);

  int n = 0;
  const GlobalModelEntry* entries = global_model_entries(n);
  for (model m : order) {
    DumpedModel d;
    d.handle = m;
    d.vertices = std::move(verts[m]);
    // The script's returned model is named "result" even if a global holds it too; otherwise the
    // first matching global gives the name.
    if (m == result) d.name = "result";
    for (int i = 0; i < n && d.name.empty(); ++i)
      if (global.*entries[i].member == m) d.name = entries[i].name;
    if (d.name.empty()) d.name = "unnamed";
    out.push_back(std::move(d));
  }
  return true;
}

namespace {
void put(std::string& s, bool has, double v) {
  char buf[40];
  if (has)
    std::snprintf(buf, sizeof buf, " %.9g", v);
  else
    std::snprintf(buf, sizeof buf, " -");
  s += buf;
}
}  // namespace

std::string format_model_dump(const std::vector<DumpedModel>& models) {
  std::string s;
  for (const auto& m : models) {
    s += "model " + m.name + " " + std::to_string(m.vertices.size()) + "\n";
    for (const auto& v : m.vertices) {
      std::string line;
      put(line, true, v.x), put(line, true, v.y), put(line, true, v.z);
      put(line, v.has_normal, v.nx), put(line, v.has_normal, v.ny), put(line, v.has_normal, v.nz);
      put(line, v.has_uv, v.u), put(line, v.has_uv, v.v);
      put(line, v.has_colour, v.colour), put(line, v.has_colour, v.alpha);
      // Drops the space that put writes before the first value. An absent attribute prints as "-",
      // so each line has ten columns.
      s += line.substr(1) + "\n";
    }
  }
  return s;
}
