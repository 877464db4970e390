// The music: one procedurally composed loop per world and one for the
// trailer, written for this game. Each track is a whole number of bars;
// every note, echo and tail that runs past the end is wrapped round to the
// start, so the loop is seamless. Ogg Vorbis, stereo, 44.1 kHz.
#include <cmath>
#include <string>
#include <vector>

#include "asset.hpp"
#include "audio.hpp"

namespace assetgen {
namespace {

// Composes each music track from its Mood record and registers it as an ogg asset. At program
// start reg_all walks the moods table and registers one builder per entry; composing waits until
// that builder is called. compose() draws four short phrases from the mood's seed, lays melody,
// bass, pads and drums bar by bar into one Track, then adds an echo and sets the level. The
// instruments mix into that buffer through Track::add, and note() and drum() draw their noise from
// compose()'s single Rng, so the order of calls decides what each later draw returns.
constexpr int kRate = 44100;

enum class Lead { pluck, square, reed, bell, steel, flute };
enum class Bass { boom_chick, walking, drone, round, offbeat };
enum class Drums { light, backbeat, hand, soft, shaker, shuffle, driving };

// One track's recipe. The moods table fills the fields by position, so a field added or moved here
// must be matched in every entry. compose() reads one entry of prog_a or prog_b for each of a
// section's eight bars, and their first four also steer the phrases. Degrees count from 0: in C
// major, 4 is the chord on G.
struct Mood {
  const char* file;
  const char* title;
  const char* what;
  double bpm;
  int root;                 // MIDI note of the key's root
  std::vector<int> scale;   // semitones above the root
  std::vector<int> prog_a;  // chord roots as scale degrees, one per bar (8 bars)
  std::vector<int> prog_b;
  Lead lead;
  Bass bass;
  Drums drums;
  bool pad;
  bool arp;
  double swing;  // 0 straight, 0.33 for a shuffle
  uint64_t seed;
  int serial;
  double factor;  // the loudness factor the game applies to this track
};

double midi_hz(double m) {
  return 440.0 * std::pow(2.0, (m - 69) / 12.0);
}

// The stereo buffer the whole loop is mixed into. compose() gives it a length of whole bars, so
// sound carried past the end comes back at frame 0 in step with the beat.
struct Track {
  Sound s;
  double beat;  // seconds per beat
  // Signed, because the echo takes a modulo of negative positions. It is set from s, so s has to
  // stay declared above it.
  long frames;
  explicit Track(double seconds, double beat_s)
      : s(kRate, 2, seconds), beat(beat_s), frames(long(s.frames())) {}
  // The true asks Sound to wrap positions past the end, so callers pass start + i without a check
  // of their own.
  void add(long f, double l, double r) {
    s.add(f, 0, l, true);
    s.add(f, 1, r, true);
  }
};

// One note of an instrument, written with wrap-round.
void note(Track& t, double at_beat, double dur_beats, double hz, double vel, Lead kind, double pan,
          Rng& rng) {
  // Each start is rounded from its beat position, not summed from durations, so rounding errors
  // cannot pile up: at 124 bpm a beat is 21338.7 frames and beat 3 starts at 64016.
  long start = long(std::lround(at_beat * t.beat * kRate));
  double dur = dur_beats * t.beat;
  // Extra seconds after the written length for the sound to die away. They may overlap the next
  // note, since everything is added together.
  double tail = kind == Lead::bell || kind == Lead::steel || kind == Lead::pluck ? 1.2 : 0.15;
  long n = long((dur + tail) * kRate);
  // Equal-power pan from 0 (left) to 1 (right): the squares of the gains sum to 1, so loudness
  // holds at each position. The melody's 0.55 gives about 0.65 left and 0.76 right.
  double gl = std::cos(pan * kPi / 2), gr = std::sin(pan * kPi / 2);
  if (kind == Lead::pluck) {
    // Karplus-Strong string.
    int period = std::max(2, int(kRate / hz));
    // One period of noise that goes round as the string: 440 Hz gives 100 samples. The minimum of
    // 2 above keeps period from reaching 0, which i % period could not take.
    std::vector<double> buf(period);
    for (auto& v : buf) v = rng.noise();
    double prev = 0;
    for (long i = 0; i < n; ++i) {
      size_t k = size_t(i % period);
      double v = buf[k];
      // A held string loses 0.4% per pass; after the written length it loses 4%, like a finger
      // laid on it, so the note dies quickly without being cut off.
      double damp = double(i) / kRate > dur ? 0.96 : 0.996;
      // Averaging with the sample before removes high harmonics a little more on each pass, so the
      // tone starts bright and mellows. prev must keep the old value v, not the one just stored.
      buf[k] = damp * 0.5 * (v + prev);
      prev = v;
      t.add(start + i, 2 * v * vel * gl, 2 * v * vel * gr);
    }
    return;
  }
  // Oscillator phases in cycles. They are left to grow unwrapped, and the steel case depends on
  // that.
  double ph = 0, ph2 = 0;
  Svf f;
  for (long i = 0; i < n; ++i) {
    double tt = double(i) / kRate;
    // The time constant is a quarter of the tail, so the release is down to e^-4, about 2%, when
    // the loop stops at n.
    double rel = tt > dur ? std::exp(-(tt - dur) / (tail / 4)) : 1;
    double v = 0;
    switch (kind) {
      case Lead::square: {
        ph += hz / kRate;
        double p = ph - std::floor(ph);
        f.run(p < 0.5 ? 1 : -1, 2400, 0.8, kRate);
        v = f.low * 0.5 * std::min(1.0, tt / 0.01) * (0.7 + 0.3 * std::exp(-tt * 6));
        break;
      }
      case Lead::reed: {
        // Vibrato of 0.6%, about 10 cents, grows over the first third of a second, so the note
        // begins on pitch.
        double vib = 1 + 0.006 * std::sin(2 * kPi * 5.5 * tt) * std::min(1.0, tt * 3);
        ph += hz * vib / kRate;
        double p = ph - std::floor(ph);
        // 0.3 of the cycle at 1 and 0.7 at -0.43 average about zero, so the narrow pulse brings no
        // DC offset.
        f.run(p < 0.3 ? 1 : -0.43, 1400, 2.5, kRate);
        v = f.band * 0.9 * std::min(1.0, tt / 0.04);
        break;
      }
      case Lead::flute: {
        double vib = 1 + 0.004 * std::sin(2 * kPi * 5 * tt) * std::min(1.0, tt * 2);
        ph += hz * vib / kRate;
        v = (std::sin(2 * kPi * ph) + 0.15 * std::sin(4 * kPi * ph) + 0.04 * rng.noise()) * 0.5 *
            std::min(1.0, tt / 0.06);
        break;
      }
      case Lead::bell: {
        ph += hz / kRate;
        ph2 += hz * 3.5 / kRate;
        double e = std::exp(-tt * 2.2);
        // Frequency modulation at 3.5 times the pitch gives inharmonic partials. Its depth shrinks
        // with e, so the strike is bright and the ring nears a plain sine.
        v = std::sin(2 * kPi * ph + 1.8 * e * std::sin(2 * kPi * ph2)) * e * 0.6;
        // The decay is already in e; the shared release would choke the ring once dur is over.
        rel = 1;
        break;
      }
      case Lead::steel: {
        ph += hz / kRate;
        ph2 += hz * 2 / kRate;
        double e = std::exp(-tt * 4);
        // ph2 * 1.5 modulates at three times the pitch. It is smooth only because ph2 is not
        // wrapped: taken back from 1 to 0, it would jump by half a cycle.
        v = (std::sin(2 * kPi * ph + 1.2 * e * std::sin(2 * kPi * ph2 * 1.5)) +
             0.3 * std::sin(2 * kPi * ph2)) *
            e * 0.5 * std::min(1.0, tt / 0.003);
        rel = 1;
        break;
      }
      default:
        break;
    }
    v *= vel * rel;
    t.add(start + i, v * gl, v * gr);
  }
}

void bass_note(Track& t, double at_beat, double dur_beats, double hz, double vel) {
  long start = long(std::lround(at_beat * t.beat * kRate));
  double dur = dur_beats * t.beat;
  long n = long((dur + 0.08) * kRate);
  double ph = 0;
  OnePole lp;
  for (long i = 0; i < n; ++i) {
    double tt = double(i) / kRate;
    ph += hz / kRate;
    double p = ph - std::floor(ph);
    // tri goes from 1 at p = 0 to -1 at p = 0.5 and back. The quieter saw adds the even harmonics
    // a triangle lacks.
    double tri = 4 * std::fabs(p - 0.5) - 1, saw = 2 * p - 1;
    double v = lp.lowpass(0.8 * tri + 0.35 * saw, 900, kRate);
    // A 6 ms attack avoids a click; the 20 ms release gets four time constants in the extra 0.08
    // s.
    double e = std::min(1.0, tt / 0.006) * (tt > dur ? std::exp(-(tt - dur) / 0.02) : 1) *
               (0.75 + 0.25 * std::exp(-tt * 8));
    t.add(start + i, 0.7 * v * e * vel, 0.7 * v * e * vel);
  }
}

// Each chord note is two sawtooths, 0.3% above the pitch on the left and 0.3% below on the right;
// at 440 Hz they drift apart by 2.6 cycles a second, which widens the sound. The 0.4 s tail runs
// under the next bar's slow attack, so chords melt into each other.
void pad_chord(Track& t, double at_beat, double dur_beats, const std::vector<double>& hz,
               double vel) {
  long start = long(std::lround(at_beat * t.beat * kRate));
  double dur = dur_beats * t.beat;
  long n = long((dur + 0.4) * kRate);
  for (size_t k = 0; k < hz.size(); ++k) {
    double ph1 = 0.1 * k, ph2 = 0.37 * k;
    OnePole lpl, lpr;
    for (long i = 0; i < n; ++i) {
      double tt = double(i) / kRate;
      ph1 += hz[k] * 1.003 / kRate;
      ph2 += hz[k] * 0.997 / kRate;
      double a = 2 * (ph1 - std::floor(ph1)) - 1, b = 2 * (ph2 - std::floor(ph2)) - 1;
      double e = std::min(1.0, tt / 0.3) * (tt > dur ? std::exp(-(tt - dur) / 0.1) : 1);
      t.add(start + i, lpl.lowpass(a, 1100, kRate) * e * vel,
            lpr.lowpass(b, 1100, kRate) * e * vel);
    }
  }
}

// Adds one hit; kind selects the recipe by case number, and an unlisted number adds nothing. Kinds
// 1, 2, 4 and 6 take a noise value per sample from the shared rng, so adding or removing such a
// hit changes the noise of later ones. Kinds 0, 3 and 5 draw nothing.
void drum(Track& t, double at_beat, int kind, double vel, Rng& rng) {
  long start = long(std::lround(at_beat * t.beat * kRate));
  Svf f;
  double ph = 0;
  switch (kind) {
    case 0:  // kick
      for (long i = 0; i < long(0.3 * kRate); ++i) {
        double tt = double(i) / kRate;
        // The pitch falls from 160 Hz toward 50 and is near 55 after 0.1 s. Summing it into ph
        // keeps the sweep continuous.
        ph += (50 + 110 * std::exp(-tt * 30)) / kRate;
        double v = std::sin(2 * kPi * ph) * std::exp(-tt * 9) * vel;
        t.add(start + i, v, v);
      }
      break;
    case 1:  // snare
      for (long i = 0; i < long(0.22 * kRate); ++i) {
        double tt = double(i) / kRate;
        f.run(rng.noise(), 3000, 0.7, kRate);
        ph += 190 / kRate;
        double v = (f.band * 0.8 * std::exp(-tt * 18) +
                    0.4 * std::sin(2 * kPi * ph) * std::exp(-tt * 25)) *
                   vel;
        t.add(start + i, v * 0.9, v);
      }
      break;
    case 2:  // closed hat
    case 4:  // shaker
      for (long i = 0; i < long(0.06 * kRate); ++i) {
        double tt = double(i) / kRate;
        f.run(rng.noise(), kind == 2 ? 8000 : 6000, 1, kRate);
        // The hat is struck and fades, while the shaker swells and dies as half a sine over the
        // same 60 ms.
        double e = kind == 2 ? std::exp(-tt * 60) : std::sin(kPi * tt / 0.06);
        double v = f.high * e * vel * 0.5;
        t.add(start + i, v * 0.8, v);
      }
      break;
    case 6:  // crash: long bright noise
      for (long i = 0; i < long(1.6 * kRate); ++i) {
        double tt = double(i) / kRate;
        f.run(rng.noise(), 6000, 1.0, kRate);
        double v = f.high * std::exp(-tt * 2.5) * vel * 0.4;
        t.add(start + i, v, v * 0.85);
      }
      break;
    case 3:  // hand drum: low and high tones
    case 5:
      for (long i = 0; i < long(0.25 * kRate); ++i) {
        double tt = double(i) / kRate;
        ph += (kind == 3 ? 140 : 320) * (1 + 0.3 * std::exp(-tt * 40)) / kRate;
        double v = std::sin(2 * kPi * ph) * std::exp(-tt * (kind == 3 ? 10 : 18)) * vel;
        t.add(start + i, v * (kind == 3 ? 1 : 0.7), v * (kind == 3 ? 0.8 : 1));
      }
      break;
  }
}

// The chord of scale degree d: root, third and fifth in the key's scale.
std::vector<int> chord(const Mood& m, int d) {
  // Maps a scale degree of either sign to a MIDI note. Integer division rounds toward zero, so the
  // negative branch rounds down by hand: k = -1 in a 7-note scale gives octave -1 and index 6, the
  // note just below the root. With root 60 in major, d = 4 yields 67, 71 and 74, the last one
  // already in the next octave.
  auto deg = [&](int k) {
    int n = int(m.scale.size());
    int o = (k >= 0 ? k / n : -((-k + n - 1) / n));
    return m.root + m.scale[size_t(((k % n) + n) % n)] + 12 * o;
  };
  return {deg(d), deg(d + 2), deg(d + 4)};
}

// The same mapping as deg in chord(); the two must agree, or tune and harmony part. Step n, the
// scale's size, is the root an octave up.
int scale_note(const Mood& m, int k) {
  int n = int(m.scale.size());
  int o = (k >= 0 ? k / n : -((-k + n - 1) / n));
  return m.root + m.scale[size_t(((k % n) + n) % n)] + 12 * o;
}

// A two-bar phrase: rhythm (in eighths) and scale steps, drawn once and
// then reused, so the tune has motifs that come back.
struct Phrase {
  // Matched with steps by index, so both must grow together. Starts rise and lie between 0 and 14.
  std::vector<std::pair<int, int>> notes;  // (start eighth, length in eighths)
  std::vector<int> steps;                  // scale position of each note
};

// Fills 16 eighths, two bars, around scale step base; chords holds the chord degree of each bar.
// Each turn draws a length and then the rest test, used or not, so any change to the draws yields
// another tune from the same seed.
Phrase make_phrase(const Mood& m, Rng& r, int base, const std::vector<int>& chords) {
  Phrase p;
  int pos = 0, cur = base;
  static const int lens[] = {1, 1, 2, 2, 2, 3, 4};
  while (pos < 15) {
    int len = lens[r.below(7)];
    // Cuts a note at the phrase's end: length 4 at eighth 14 becomes 2.
    if (pos + len > 16) len = 16 - pos;
    // The pos > 0 test rules out an opening rest, so a phrase holds at least one note.
    if (r.uni() < 0.18 && pos > 0) {  // a rest
      pos += 1;
      continue;
    }
    int bar = pos / 8;
    int chord_root = chords[size_t(bar)];
    if (pos % 4 == 0) {
      // Strong beats land on a chord tone near the current note.
      int best = cur, bestd = 99;
      // Chord tones lie 0, 2 or 4 steps above the chord's root, modulo 7. The scan runs upward and
      // replaces only on a strictly smaller distance, so a tie goes to the lower note: from 7 over
      // chord 4, both 6 and 8 fit and 6 wins.
      for (int c = -7; c <= 14; ++c) {
        int k = c;
        int rel = ((k - chord_root) % 7 + 7) % 7;
        if (rel == 0 || rel == 2 || rel == 4) {
          int d = std::abs(k - cur);
          if (d < bestd) bestd = d, best = k;
        }
      }
      cur = best;
    } else {
      cur += r.below(5) - 2;
    }
    // Holds the wandering line near its start: base 7 allows steps 4 to 15.
    cur = std::clamp(cur, base - 3, base + 8);
    p.notes.push_back({pos, len});
    p.steps.push_back(cur);
    pos += len;
  }
  return p;
}

// Builds the finished loop. The phrases are drawn before any instrument uses r, so a change to the
// bass or drums below can alter the noise in the sounds but not the tune.
Sound compose(const Mood& m) {
  Rng r(m.seed);
  int beats_bar = 4;
  // A minute has bpm beats, so bpm / 4 bars, rounded up to whole sections: 84 bpm needs 21 and
  // gets 24, about 68.6 s; 112 needs 28 and gets 32. Whole sections let the eight-bar progression
  // finish at the seam.
  double needed = 60.0 * m.bpm / 60.0 / beats_bar;  // bars for a minute
  int bars = int(std::ceil(needed / 8.0)) * 8;
  double beat = 60.0 / m.bpm;
  Track t(bars * beats_bar * beat, beat);
  int sections = bars / 8;
  // Scale of a 7-note mode; pentatonic moods give 5 notes and still work.
  int n = int(m.scale.size());
  // Base n is the root one octave up; the B phrases start one or two steps higher, which lifts
  // that section.
  Phrase a = make_phrase(m, r, n, {m.prog_a[0], m.prog_a[1]});
  Phrase a2 = make_phrase(m, r, n, {m.prog_a[2], m.prog_a[3]});
  Phrase b = make_phrase(m, r, n + 2, {m.prog_b[0], m.prog_b[1]});
  Phrase b2 = make_phrase(m, r, n + 1, {m.prog_b[2], m.prog_b[3]});
  // Turns eighths into beats and delays only the off-beat ones: with swing 0.33, eighth 3 moves
  // from beat 1.5 to 1.665. Melody and drum pattern both go through it, so they stay together.
  auto swing_at = [&](double eighth) {
    double beat_pos = eighth / 2;
    double frac = beat_pos - std::floor(beat_pos);
    return std::floor(beat_pos) + (frac > 0 ? 0.5 + m.swing * 0.5 : 0);
  };
  for (int sec = 0; sec < sections; ++sec) {
    // Sections run A, A with a second voice, B, then a softer A. A 24-bar track has three, so it
    // loops from B back to A.
    bool is_b = sec % 4 == 2;
    const auto& prog = is_b ? m.prog_b : m.prog_a;
    double sec_beat = sec * 8.0 * beats_bar;
    // Melody: phrases over the eight bars, the last one a variation. Bells
    // ring an octave up; the other leads sing round the fifth octave.
    const int octave = m.lead == Lead::bell ? 12 : 0;
    for (int ph = 0; ph < 4; ++ph) {
      const Phrase& p = is_b ? (ph % 2 ? b2 : b) : (ph % 2 ? a2 : a);
      // In an A section the third phrase repeats the first one scale step higher.
      int transpose = (ph == 2 && !is_b) ? 1 : 0;
      for (size_t k = 0; k < p.notes.size(); ++k) {
        auto [st, len] = p.notes[k];
        int step = p.steps[k] + transpose;
        // Step n is the key's root an octave up, so each section's tune comes to rest before the
        // next one starts.
        if (ph == 3 && k + 1 == p.notes.size()) step = n;  // home at the phrase's end
        double at = sec_beat + ph * 8 + swing_at(st);
        double dur = len * 0.5 * 0.9;
        double vel = (st % 4 == 0 ? 0.28 : 0.22) * (sec % 4 == 3 ? 0.85 : 1);
        note(t, at, dur, midi_hz(scale_note(m, step) + octave), vel, m.lead, 0.55, r);
        if (sec % 4 == 1 && st % 4 == 0)  // a second voice a third under, on the strong notes
          note(t, at, dur, midi_hz(scale_note(m, step - 2) + octave), vel * 0.5, m.lead, 0.3, r);
      }
    }
    for (int bar = 0; bar < 8; ++bar) {
      double b0 = sec_beat + bar * beats_bar;
      auto ch = chord(m, prog[size_t(bar)]);
      int root = ch[0] - 24;
      switch (m.bass) {
        case Bass::boom_chick:
          bass_note(t, b0, 0.9, midi_hz(root), 0.5);
          bass_note(t, b0 + 2, 0.9, midi_hz(root + 7), 0.45);
          break;
        case Bass::walking:
          // These are semitones above the chord's root, not scale steps: a root of 41 walks 41,
          // 45, 48, 50.
          for (int k = 0; k < 4; ++k) {
            static const int walk[] = {0, 4, 7, 9};
            bass_note(t, b0 + k, 0.85, midi_hz(root + walk[k]), 0.48);
          }
          break;
        case Bass::drone:
          // The long note holds the key's root under whatever chord is sounding; only the short
          // one at beat 2.5 follows the progression.
          bass_note(t, b0, 3.8, midi_hz(m.root - 24), 0.35);
          bass_note(t, b0 + 2.5, 0.4, midi_hz(root), 0.3);
          break;
        case Bass::round:
          bass_note(t, b0, 1.8, midi_hz(root), 0.42);
          bass_note(t, b0 + 2, 1.8, midi_hz(root + 12), 0.32);
          break;
        case Bass::offbeat:
          bass_note(t, b0, 1.4, midi_hz(root), 0.5);
          bass_note(t, b0 + 1.5, 0.4, midi_hz(root), 0.4);
          bass_note(t, b0 + 3, 0.9, midi_hz(root + 7), 0.42);
          break;
      }
      if (m.pad) {
        std::vector<double> hz;
        for (int c : ch) hz.push_back(midi_hz(c));
        pad_chord(t, b0, 3.9, hz, 0.045);
      }
      // Cycles through the three chord notes and lifts the second half an octave: 60, 64, 67
      // becomes 60, 64, 67, 60, 76, 79, 72, 76.
      if (m.arp)
        for (int k = 0; k < 8; ++k)
          note(t, b0 + k * 0.5, 0.45, midi_hz(ch[size_t(k % 3)] + (k >= 4 ? 12 : 0)), 0.09,
               Lead::pluck, 0.8, r);
      if (m.bass == Bass::offbeat)  // the skank chords on the off beats
        for (int k = 0; k < 4; ++k)
          for (int c : ch) note(t, b0 + k + 0.5, 0.3, midi_hz(c), 0.05, Lead::pluck, 0.25, r);
      // Drums; a crash opens each section and a fill closes it.
      bool hands = m.drums == Drums::hand || m.drums == Drums::soft;
      if (bar == 0 && !hands) drum(t, b0, 6, 0.5, r);
      // Four hits from beat 2 to 3.5, growing from 0.2 to 0.44, on top of the regular pattern.
      if (bar == 7)
        for (int k = 0; k < 4; ++k) drum(t, b0 + 2 + k * 0.5, hands ? 5 : 1, 0.2 + 0.08 * k, r);
      for (int e = 0; e < 8; ++e) {
        double at = b0 + swing_at(e);
        bool down = e % 2 == 0;
        switch (m.drums) {
          case Drums::light:
            if (e == 0 || e == 4) drum(t, at, 0, 0.5, r);
            if (e == 2 || e == 6) drum(t, at, 1, 0.25, r);
            drum(t, at, 2, down ? 0.3 : 0.18, r);
            break;
          case Drums::backbeat:
            if (e == 0 || e == 3 || e == 5) drum(t, at, 0, 0.6, r);
            if (e == 2 || e == 6) drum(t, at, 1, 0.45, r);
            drum(t, at, 2, down ? 0.35 : 0.25, r);
            break;
          case Drums::hand:
            if (e == 0 || e == 3 || e == 6) drum(t, at, 3, 0.5, r);
            if (e == 2 || e == 5 || e == 7) drum(t, at, 5, 0.35, r);
            drum(t, at, 4, 0.2, r);
            break;
          case Drums::soft:
            if (e == 0) drum(t, at, 3, 0.35, r);
            if (e == 4 && bar % 2) drum(t, at, 3, 0.25, r);
            break;
          case Drums::shaker:
            if (e == 0 || e == 4) drum(t, at, 0, 0.45, r);
            if (e == 3 || e == 7) drum(t, at, 5, 0.25, r);
            drum(t, at, 4, down ? 0.2 : 0.32, r);
            break;
          case Drums::shuffle:
            if (e == 0 || e == 4) drum(t, at, 0, 0.5, r);
            if (e == 2 || e == 6) drum(t, at, 1, 0.3, r);
            drum(t, at, 4, 0.22, r);
            break;
          case Drums::driving:
            if (down) drum(t, at, 0, e % 4 == 0 ? 0.65 : 0.4, r);
            if (e == 2 || e == 6) drum(t, at, 1, 0.5, r);
            drum(t, at, 2, 0.3, r);
            break;
        }
      }
    }
  }
  // A dotted-eighth echo, run round the loop twice so its tail wraps too.
  {
    long d = long(std::lround(0.75 * beat * kRate));
    Sound dry = t.s;
    std::vector<float> wet(dry.samples.size(), 0.f);
    // The first d frames echo the loop's end, which wet holds only once a pass is done. The second
    // pass picks that up and carries it forward.
    for (int pass = 0; pass < 2; ++pass)
      for (long i = 0; i < t.frames; ++i)
        for (int c = 0; c < 2; ++c) {
          // i - d is negative for the first d frames and % keeps the sign, hence the added
          // t.frames.
          long j = ((i - d) % t.frames + t.frames) % t.frames;
          // Samples are interleaved left, right; reading the other channel makes each repeat
          // change sides.
          size_t src = size_t(j) * 2 + size_t(1 - c);  // ping-pong
          // Every repeat is 0.35 of the one before. With the 0.5 mix below they come out at 17.5%,
          // 6.1% and 2.1% of the dry sound.
          wet[size_t(i) * 2 + c] = float(0.35 * (dry.samples[src] + wet[src]));
        }
    for (size_t k = 0; k < wet.size(); ++k) t.s.samples[k] = dry.samples[k] + 0.5f * wet[k];
  }
  // Level: the game plays each track at its own factor of the music volume
  // (0.36 for the city up to 1 for the desert and the beach), so each is
  // mixed to the loudness that factor makes even with the others; a soft
  // limiter catches the peaks.
  double sum = 0;
  for (float v : t.s.samples) sum += double(v) * v;
  double rms = std::sqrt(sum / double(t.s.samples.size()));
  // factor times target is 0.072 for each track: the city's 0.36 gives a target of 0.2, the
  // desert's 1 gives 0.072.
  double target = 0.2 * 0.36 / m.factor;
  // tanh is nearly linear for small values and keeps the result within 0.95. It treats each sample
  // alone, so the seam is not disturbed.
  for (float& v : t.s.samples) v = float(0.95 * std::tanh(v * target / rms / 0.95));
  return t.s;
}

// moods() copies these scales when reg_all first calls it during static initialisation. Statics in
// one source file are built from top to bottom, so they must stay above reg_all.
const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kLydian = {0, 2, 4, 6, 7, 9, 11};
const std::vector<int> kMixolydian = {0, 2, 4, 5, 7, 9, 10};
const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int> kPhrygianDominant = {0, 1, 4, 5, 7, 8, 10};

const std::vector<Mood>& moods() {
  static const std::vector<Mood> m = {
      {"snd_music_1",
       "Clipped and Cheerful",
       "world 1, the hedge garden, and the tutorial",
       112,
       60,
       kMajor,
       {0, 4, 5, 3, 0, 4, 3, 4},
       {3, 4, 0, 5, 3, 4, 1, 4},
       Lead::pluck,
       Bass::boom_chick,
       Drums::light,
       false,
       false,
       0,
       1001,
       5001,
       0.68},
      {"snd_music_2",
       "Sands of Giza",
       "world 2, the desert of Giza",
       100,
       62,
       kPhrygianDominant,
       {0, 0, 1, 0, 0, 3, 1, 0},
       {3, 3, 1, 0, 6, 5, 1, 0},
       Lead::reed,
       Bass::drone,
       Drums::hand,
       true,
       false,
       0,
       1002,
       5002,
       1},
      {"snd_music_3",
       "Bells in the Snow",
       "world 3, the snowy monastery",
       84,
       62,
       kDorian,
       {0, 5, 2, 6, 0, 5, 3, 4},
       {3, 0, 6, 4, 3, 0, 5, 4},
       Lead::bell,
       Bass::round,
       Drums::soft,
       true,
       true,
       0,
       1003,
       5003,
       0.8},
      {"snd_music_4",
       "Rush Hour Stroll",
       "world 4, the city",
       124,
       65,
       kMixolydian,
       {0, 0, 3, 3, 0, 0, 4, 3},
       {3, 3, 0, 0, 4, 3, 0, 4},
       Lead::square,
       Bass::walking,
       Drums::backbeat,
       false,
       false,
       0.33,
       1004,
       5004,
       0.36},
      {"snd_music_5",
       "Sandcastle Calypso",
       "world 5, the beach",
       108,
       67,
       kMajor,
       {0, 3, 4, 3, 0, 3, 4, 0},
       {5, 3, 0, 4, 5, 3, 1, 4},
       Lead::steel,
       Bass::offbeat,
       Drums::shaker,
       false,
       false,
       0,
       1005,
       5005,
       1},
      {"snd_music_6",
       "First Light in the Woods",
       "world 6, the forest at dawn, and the first bonus room",
       92,
       57,
       kLydian,
       {0, 1, 0, 1, 3, 1, 0, 4},
       {5, 3, 0, 1, 5, 3, 1, 4},
       Lead::flute,
       Bass::round,
       Drums::soft,
       true,
       true,
       0,
       1006,
       5006,
       0.67},
      {"snd_music_7",
       "Hay Bale Hoedown",
       "world 7, the ranch",
       120,
       64,
       kMajor,
       {0, 3, 0, 4, 0, 3, 4, 0},
       {3, 3, 0, 0, 4, 4, 0, 4},
       Lead::pluck,
       Bass::boom_chick,
       Drums::shuffle,
       false,
       false,
       0.33,
       1007,
       5007,
       0.5},
      {"snd_music_trailer",
       "Pobbel on the Run",
       "the promo trailer and the bonus rooms",
       128,
       60,
       kMajor,
       {0, 5, 3, 4, 0, 5, 3, 4},
       {3, 4, 5, 5, 3, 4, 1, 4},
       Lead::square,
       Bass::offbeat,
       Drums::driving,
       true,
       true,
       0,
       1008,
       5008,
       0.75},
  };
  return m;
}

struct Reg {
  Reg() {
    for (const auto& m : moods()) {
      // The builder runs long after this loop, so it keeps a pointer into the table. That holds
      // because moods() returns a static const vector, whose elements never move.
      const Mood* mp = &m;
      register_asset({std::string("music/") + m.file + ".ogg",
                      std::string("music, \"") + m.title + "\": " + m.what +
                          "; written for this game by the studio, CC BY 4.0; seamless loop",
                      "base", [mp](const std::string& p) {
                        return save_ogg(p, compose(*mp), 0.1f, mp->serial);
                      }});
    }
  }
} reg_all;

}  // namespace

// Titles of the tracks for the credits (the jingles and voices are not music).
std::vector<std::pair<std::string, std::string>> music_titles() {
  // The first of each pair is the bare name, such as snd_music_1, without the folder and extension
  // that Reg adds.
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& m : moods()) out.push_back({m.file, m.title});
  return out;
}

}  // namespace assetgen
