// Trailer voice-overs and the spoken title: espeak-ng reads the lines of
// data/texts/trailer_voices.txt; the speech is padded, levelled and written
// as mono 16-bit WAV. The spoken title sits on a bright chord.
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "asset.hpp"
#include "audio.hpp"

// Turns a named line of text into a finished WAV. A static object registers one callback per
// voice; when run, it looks up the text, has espeak-ng write a temporary WAV in a child process,
// reads that back as mono samples, then pads, levels and fades them. A failure at any of these
// steps before saving returns false and no sound is written. The environment declared here is
// passed on to the child.
extern char** environ;

namespace assetgen {
namespace {

// Maps the name before the first tab to the text after it. Lines without a tab are skipped, a
// repeated name keeps its last text, and an unreadable file gives an empty map, which the caller
// reports as a missing line.
std::map<std::string, std::string> read_lines() {
  std::map<std::string, std::string> out;
  std::ifstream in(std::string(POBBEL_SOURCE_ROOT) + "/data/texts/trailer_voices.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    auto tab = line.find('\t');
    if (tab != std::string::npos) out[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return out;
}

// Reads the 16-bit PCM data of a WAV file.
bool read_wav(const std::string& path, Sound& s) {
  std::ifstream in(path, std::ios::binary);
  std::string b((std::istreambuf_iterator<char>(in)), {});
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0) return false;
  auto u16 = [&](size_t o) { return unsigned(uint8_t(b[o])) | unsigned(uint8_t(b[o + 1])) << 8; };
  auto u32 = [&](size_t o) { return u16(o) | u16(o + 2) << 16; };
  int rate = 0, chans = 0;
  // Walks the chunks: four bytes of id, four of length, then the body. The format chunk must come
  // before the data, which needs its rate and channel count.
  for (size_t o = 12; o + 8 <= b.size();) {
    std::string id = b.substr(o, 4);
    size_t len = u32(o + 4);
    if (id == "fmt ") chans = int(u16(o + 10)), rate = int(u32(o + 12));
    if (id == "data") {
      len = std::min(len, b.size() - o - 8);  // espeak-ng streams with an unknown length
      if (!rate || !chans) return false;
      s = Sound(rate, 1, 0);
      // Stepping by whole frames keeps only the first channel, and the bound drops a trailing odd
      // byte.
      for (size_t k = 0; k + 1 < len; k += 2 * chans)
        s.samples.push_back(float(int16_t(u16(o + 8 + k))) / 32768.f);
      return true;
    }
    // Chunk bodies are padded to an even length, so an odd one is followed by an extra byte.
    o += 8 + len + (len & 1);
  }
  return false;
}

bool speak(const std::string& text, const std::string& wav, Sound& out) {
  std::string voice = "en-us+m3";
  // No shell is involved, so spaces and quotes in the text stay within one argument.
  const char* argv[] = {"espeak-ng", "-v", voice.c_str(), "-s",         "150",  "-p",
                        "58",        "-w", wav.c_str(),   text.c_str(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    std::fprintf(stderr, "pobbel-assetgen: espeak-ng is needed for the voice-overs\n");
    return false;
  }
  int st = 0;
  // The child must have finished before its file is read.
  waitpid(pid, &st, 0);
  bool ok = WIFEXITED(st) && WEXITSTATUS(st) == 0 && read_wav(wav, out);
  std::filesystem::remove(wav);
  return ok;
}

bool voice(const std::string& name, const std::string& path) {
  auto lines = read_lines();
  if (!lines.count(name)) {
    std::fprintf(stderr, "pobbel-assetgen: no voice line for %s\n", name.c_str());
    return false;
  }
  Sound speech(22050, 1, 0);
  if (!speak(lines[name], path + ".speech.wav", speech)) return false;
  // The title gets a longer tail for its chord to ring in.
  double pad = 0.1, extra = name == "snd_title" ? 1.2 : 0.2;
  Sound s(speech.rate, 1, pad + speech.seconds() + extra);
  long off = long(pad * s.rate);
  for (size_t i = 0; i < speech.frames(); ++i) s.samples[size_t(off) + i] = speech.samples[i];
  // Levelling the speech first fixes its loudness relative to the chord's constant 0.12.
  normalize(s, 0.9);
  if (name == "snd_title") {
    // A rising major chord under the name, ringing on after it.
    const double hz[] = {261.63, 329.63, 392.0, 523.25};
    for (int k = 0; k < 4; ++k)
      for (size_t i = 0; i < s.frames(); ++i) {
        // Notes enter 0.12 seconds apart; negative time means this note has not started.
        double t = double(i) / s.rate - k * 0.12;
        if (t < 0) continue;
        // A 10 ms attack avoids a click, then the note decays exponentially.
        double e = std::min(1.0, t / 0.01) * std::exp(-t / 0.9);
        s.samples[i] +=
            float(0.12 * e * (std::sin(2 * kPi * hz[k] * t) + 0.3 * std::sin(4 * kPi * hz[k] * t)));
      }
    // Four notes can add up to 0.62 on top of speech at 0.9, so the mix is levelled again.
    normalize(s, 0.9);
  }
  fade_edges(s, 0.005, 0.05);
  return save_wav(path, s);
}

struct Reg {
  Reg() {
    static const char* what[][2] = {
        {"snd_trailer_start", "voice-over of the trailer's first room"},
        {"snd_trailer_snow", "voice-over of the trailer's snow room"},
        {"snd_trailer_beach", "voice-over of the trailer's beach room"},
        {"snd_trailer_farm", "voice-over of the trailer's ranch room"},
        {"snd_trailer_desert", "voice-over of the trailer's desert room"},
        {"snd_trailer_city", "voice-over of the trailer's city room"},
        {"snd_trailer_hedges", "voice-over of the trailer's hedge room"},
        {"snd_trailer_forest", "voice-over of the trailer's forest room"},
        {"snd_title", "the spoken title: the intro's title logo and the trailer's last room"},
    };
    for (auto& w : what) {
      std::string name = w[0];
      // The name is captured by value because the local string ends with each loop pass, while the
      // callback runs later.
      register_asset({"sounds/" + name + ".wav", std::string(w[1]) + " (espeak-ng)", "voice",
                      [name](const std::string& p) { return voice(name, p); }});
    }
  }
} reg_all;

}  // namespace
}  // namespace assetgen
