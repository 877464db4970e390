// Sound effects: barks, pickups, clicks, impacts and the hazards' loops. All
// mono 16-bit at 22.05 kHz (the hazards' loops are positional). A loop is
// made of whole periods of everything in it, or crossfaded over its seam,
// so it repeats without a click.
#include <cmath>
#include <functional>
#include <string>

#include "asset.hpp"
#include "audio.hpp"

namespace assetgen {
namespace {

// Synthesises the game's sound effects and registers each one as a wav asset. At program start the
// Reg constructor passes a name, a purpose and a builder function to reg(); the builder runs only
// when the asset is written. A builder makes an empty mono Sound, layers bells, bursts, thuds and
// tones into it at offsets in seconds, and returns it to write(), which sets the peak and saves.
// Noise comes from generators with fixed seeds, and most of the looping sounds pass through
// make_loop() last.
constexpr int kRate = 22050;

// Rises in a straight line to 1 during attack, then falls by a factor of e every decay seconds;
// the two parts meet at 1. It never reaches zero, so callers choose a decay that is a fraction of
// their length: a quarter leaves about 2% at the cut.
double env_ad(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// A bark: a buzzy glottal tone whose pitch leaps up and falls, shaped by
// two formants, with breath noise on top.
Sound bark(double f0, double len, double rise, uint64_t seed) {
  Sound s(kRate, 1, len + 0.05);
  Rng r(seed);
  Svf f1, f2;
  double phase = 0;
  for (size_t i = 0; i < s.frames(); ++i) {
    double t = double(i) / kRate, u = t / len;
    // The sine lifts the pitch in mid-bark while the last term drags it down: f0 520 with rise
    // 0.35 passes 624 Hz halfway and ends at 364.
    double pitch = f0 * (1 + rise * std::sin(std::min(u, 1.0) * kPi) - 0.3 * u);
    phase += pitch / kRate;
    phase -= std::floor(phase);
    // Rough and breathy, with a growl at about 30 Hz.
    double growl = 1 + 0.35 * std::sin(2 * kPi * 31 * t);
    // 0.35 of the cycle at 1 and 0.65 at -0.54 average about zero, so the pulse adds no DC offset.
    // The growl multiplies tone and breath alike.
    double src = ((phase < 0.35 ? 1.0 : -0.54) + 0.9 * r.noise()) * growl;
    // Reaches full attack at a sixth of the length, then fades. The u < 1 test matters: the buffer
    // runs 0.05 s past len, where 1 - u is negative and pow with exponent 1.5 would return NaN.
    double env =
        u < 1 ? std::pow(std::sin(std::min(1.0, u * 6) * kPi / 2), 2) * std::pow(1 - u, 1.5) : 0;
    f1.run(src, 900 + 300 * u, 3, kRate);
    f2.run(src, 2200, 4, kRate);
    s.samples[i] = float((f1.band * 1.0 + f2.band * 0.6) * env);
  }
  normalize(s, 0.9);
  return s;
}

// Bright bell partials (inharmonic, decaying).
void bell(Sound& s, double at, double f, double dur, double gain) {
  // The partials are not exact multiples of f, which makes the tone metallic. Below, partial k
  // gets an extra decay of 3k per second, so the upper ones fade first and the ring grows purer.
  static const double ratio[] = {1, 2.0, 3.01, 4.2}, amp[] = {1, 0.5, 0.25, 0.12};
  for (long i = 0; i < long(dur * kRate); ++i) {
    double t = double(i) / kRate, e = env_ad(t, 0.003, dur / 4);
    double v = 0;
    for (int k = 0; k < 4; ++k)
      v += amp[k] * std::sin(2 * kPi * f * ratio[k] * t) * std::exp(-t * k * 3);
    s.add(long(at * kRate) + i, 0, v * e * gain);
  }
}

// A filtered-noise burst.
void noise_burst(Sound& s, double at, double dur, double cutoff, double q, double gain,
                 uint64_t seed, double decay = 0) {
  // Each burst has its own generator, so its noise depends on its seed alone and not on what was
  // added before. Callers that stack bursts vary the seed, otherwise the layers would repeat the
  // same noise.
  Rng r(seed);
  Svf f;
  for (long i = 0; i < long(dur * kRate); ++i) {
    double t = double(i) / kRate;
    // With a decay the burst is struck, with a 2 ms attack; without one it swells and dies as half
    // a sine over dur, which suits rustling.
    double e = decay > 0 ? env_ad(t, 0.002, decay) : std::sin(kPi * t / dur);
    f.run(r.noise(), cutoff, q, kRate);
    s.add(long(at * kRate) + i, 0, f.band * e * gain);
  }
}

// A pitched thud: a sine that drops in pitch.
void thud(Sound& s, double at, double f_start, double f_end, double dur, double gain) {
  double ph = 0;
  for (long i = 0; i < long(dur * kRate); ++i) {
    double t = double(i) / kRate, u = t / dur;
    // The frequency changes on each sample, so it is summed into a phase. Multiplying the current
    // frequency by t would bend the pitch further than asked.
    ph += (f_start + (f_end - f_start) * u) / kRate;
    s.add(long(at * kRate) + i, 0, std::sin(2 * kPi * ph) * env_ad(t, 0.002, dur / 4) * gain);
  }
}

// shape 0 is a sine, 1 a square at half height, and any other value a triangle. The frequency is
// constant, so the phase can be taken straight from t.
void tone(Sound& s, double at, double f, double dur, double gain, int shape = 0) {
  for (long i = 0; i < long(dur * kRate); ++i) {
    double t = double(i) / kRate, ph = f * t - std::floor(f * t);
    double w = shape == 0   ? std::sin(2 * kPi * ph)
               : shape == 1 ? (ph < 0.5 ? 1 : -1) * 0.5
                            : 4 * std::fabs(ph - 0.5) - 1;
    s.add(long(at * kRate) + i, 0, w * env_ad(t, 0.005, dur / 3) * gain);
  }
}

// Sets the loudest point to peak whatever the builder produced. Gains inside a builder therefore
// only balance its layers; to make a whole effect louder or softer, change peak.
bool write(const std::string& path, Sound s, double peak = 0.85) {
  normalize(s, peak);
  return save_wav(path, s);
}

// The lambda outlives this call, so it copies make and peak; captured by reference they would
// dangle by the time the asset is written.
void reg(const char* name, const char* purpose, std::function<Sound()> make, double peak = 0.85) {
  register_asset({std::string("sounds/") + name + ".wav", purpose, "base",
                  [=](const std::string& p) { return write(p, make(), peak); }});
}

// Crossfades the sound's last `fade` seconds into its start and cuts them
// off, so it loops seamlessly.
Sound make_loop(Sound s, double fade) {
  // Expects mono, and a fade of at most half the sound, since the f blended samples must fit in
  // the n - f that remain.
  long n = long(s.frames()), f = long(fade * s.rate);
  Sound out(s.rate, 1, double(n - f) / s.rate);
  for (long i = 0; i < n - f; ++i) out.samples[i] = s.samples[i];
  for (long i = 0; i < f; ++i) {
    // At i = 0 the output is s[n - f], the very sample that follows the last one kept, so the wrap
    // continues the original sound. By the end of the fade the start has taken over. A fade of 0
    // skips this loop, so f is never a zero divisor.
    double g = double(i) / f;
    out.samples[i] = float(s.samples[i] * g + s.samples[n - f + i] * (1 - g));
  }
  return out;
}

struct Reg {
  Reg() {
    reg("snd_bark_1", "the dog barks (game over, falling into a hole)",
        [] { return bark(520, 0.22, 0.35, 1); });
    reg("snd_bark_2", "the dog barks", [] { return bark(600, 0.18, 0.45, 2); });
    reg("snd_bark_3", "the dog barks", [] { return bark(440, 0.28, 0.3, 3); });
    reg("snd_bark_4", "the dog yelps", [] { return bark(720, 0.2, 0.6, 4); });
    reg("snd_eat", "a food is eaten", [] {
      Sound s(kRate, 1, 0.45);
      // Three bites 0.12 s apart, each brighter than the last: 1800, 2200 and 2600 Hz.
      for (int k = 0; k < 3; ++k)
        noise_burst(s, k * 0.12, 0.09, 1800 + k * 400, 1.5, 1.0, 10 + k, 0.03);
      thud(s, 0.0, 180, 90, 0.1, 0.5);
      return s;
    });
    reg(
        "snd_bush_1", "the dog rustles through a bush, corn or a tree",
        [] {
          Sound s(kRate, 1, 0.5);
          // Bursts of 0.12 s start every 0.07 s, so they overlap into one rustle, while the gain
          // falls from 0.6 to 0.3.
          for (int k = 0; k < 6; ++k)
            noise_burst(s, k * 0.07, 0.12, 3500, 0.8, 0.6 - k * 0.06, 20 + k);
          return s;
        },
        0.6);
    reg(
        "snd_bush_2", "the dog rustles through a bush, corn or a tree",
        [] {
          Sound s(kRate, 1, 0.4);
          for (int k = 0; k < 5; ++k)
            noise_burst(s, k * 0.06, 0.1, 4200, 0.8, 0.6 - k * 0.08, 30 + k);
          return s;
        },
        0.6);
    reg(
        "snd_coin", "a coin is taken",
        [] {
          Sound s(kRate, 1, 0.5);
          bell(s, 0, 1318.5, 0.12, 0.6);    // E6
          bell(s, 0.07, 1975.5, 0.4, 0.7);  // B6
          return s;
        },
        0.75);
    reg(
        "snd_explode", "an explosion",
        [] {
          Sound s(kRate, 1, 1.4);
          Rng r(40);
          OnePole lp, lp2;  // two poles: a deep rumble, little hiss
          for (size_t i = 0; i < s.frames(); ++i) {
            double t = double(i) / kRate;
            // The cutoff falls from 2620 Hz toward 120 and is near 460 after half a second, so the
            // blast opens with a crack and sinks into rumble.
            double cut = 2500 * std::exp(-t * 4) + 120;
            double v = lp2.lowpass(lp.lowpass(r.noise(), cut, kRate), cut, kRate);
            s.samples[i] = float(v * env_ad(t, 0.004, 0.35) * 4);
          }
          thud(s, 0, 120, 35, 0.6, 0.9);
          return s;
        },
        0.9);
    reg("snd_fence_post", "a fence post is bumped or destroyed", [] {
      Sound s(kRate, 1, 0.35);
      thud(s, 0, 320, 160, 0.2, 0.8);
      noise_burst(s, 0, 0.06, 1200, 2, 0.8, 50, 0.02);
      tone(s, 0, 610, 0.18, 0.2);
      return s;
    });
    reg("snd_metal", "a bomb pile throws out a bomb", [] {
      Sound s(kRate, 1, 0.7);
      // 420 and 637 Hz are not in a simple ratio, so the pair clangs instead of forming a chord.
      bell(s, 0, 420, 0.6, 0.5);
      bell(s, 0, 637, 0.5, 0.35);
      noise_burst(s, 0, 0.03, 5000, 1, 0.6, 60, 0.01);
      return s;
    });
    reg("snd_scroll", "a fact scroll is taken", [] {
      Sound s(kRate, 1, 0.9);
      noise_burst(s, 0, 0.25, 5000, 0.7, 0.4, 70);
      // Each bell is four semitones above the last, so the fourth lands an octave above the first:
      // 784, 988, 1245, 1568 Hz.
      for (int k = 0; k < 4; ++k)
        bell(s, 0.1 + k * 0.09, 784 * std::pow(2, k * 4 / 12.0), 0.45, 0.4);
      return s;
    });
    reg("snd_switch", "a switch is pulled; a level-select section is bought", [] {
      Sound s(kRate, 1, 0.45);
      noise_burst(s, 0, 0.02, 3000, 2, 0.9, 80, 0.006);
      thud(s, 0.05, 260, 120, 0.15, 0.8);
      noise_burst(s, 0.05, 0.03, 1500, 3, 0.6, 81, 0.01);
      tone(s, 0.12, 880, 0.25, 0.25);
      tone(s, 0.2, 1174.7, 0.25, 0.25);
      return s;
    });
    reg("snd_vase", "a vase breaks", [] {
      Sound s(kRate, 1, 0.8);
      Rng r(90);
      // Fourteen short, high rings at random moments of the first quarter second stand for the
      // shards; the burst and thud below mark the blow itself.
      for (int k = 0; k < 14; ++k)
        bell(s, r.range(0, 0.25), r.range(1800, 4200), r.range(0.08, 0.25), r.range(0.2, 0.5));
      noise_burst(s, 0, 0.25, 4000, 0.7, 0.7, 91, 0.06);
      thud(s, 0, 300, 120, 0.12, 0.5);
      return s;
    });
    reg("snd_couch", "the dog reaches the couch of a level", [] {
      Sound s(kRate, 1, 1.6);
      const double notes[] = {523.25, 659.25, 783.99, 1046.5};
      // A run up the major chord, one note every 0.11 s. The next loop then holds the upper three
      // notes together from 0.45 s, and the bell doubles the top one an octave higher.
      for (int k = 0; k < 4; ++k) tone(s, k * 0.11, notes[k], 0.3, 0.35, 2);
      for (int k = 0; k < 3; ++k) tone(s, 0.45, notes[k + 1], 1.0, 0.3, 2);
      bell(s, 0.45, 2093, 0.9, 0.25);
      return s;
    });
    reg(
        "snd_button", "click of a floor button or card button",
        [] {
          Sound s(kRate, 1, 0.12);
          noise_burst(s, 0, 0.015, 4000, 2, 0.8, 100, 0.004);
          tone(s, 0, 1400, 0.06, 0.5);
          return s;
        },
        0.55);
    reg(
        "snd_button_2", "click of a floor button or card button",
        [] {
          Sound s(kRate, 1, 0.12);
          noise_burst(s, 0, 0.015, 3200, 2, 0.8, 101, 0.004);
          tone(s, 0, 1150, 0.06, 0.5);
          return s;
        },
        0.55);
    reg(
        "snd_menu_item_change", "the selection on a card moves",
        [] {
          Sound s(kRate, 1, 0.1);
          tone(s, 0, 880, 0.08, 0.5, 2);
          return s;
        },
        0.45);
    reg(
        "snd_menu_item_change_2", "the selection on a card moves",
        [] {
          Sound s(kRate, 1, 0.1);
          tone(s, 0, 987.8, 0.08, 0.5, 2);
          return s;
        },
        0.45);
    reg("snd_company", "the studio's logo in the intro and at the end of the trailer", [] {
      Sound s(kRate, 1, 2.0);
      const double chord[] = {392, 493.88, 587.33, 783.99};
      // The notes enter 80 ms apart and ring for 1.6 s each; the last ends at 1.84 s, inside the 2
      // s buffer.
      for (int k = 0; k < 4; ++k) bell(s, k * 0.08, chord[k], 1.6, 0.4);
      noise_burst(s, 0, 0.5, 6000, 0.5, 0.15, 110);
      return s;
    });

    // Loops, every one made of whole cycles of its pattern.
    reg("snd_bomb_fuse", "a bomb's fuse burns (looping, positional)", [] {
      // The 0.1 s crossfade leaves a loop of 1.9 s, and the crackles below start within that span.
      Sound s(kRate, 1, 2.0);
      Rng r(120);
      Svf f;
      for (size_t i = 0; i < s.frames(); ++i) {
        f.run(r.noise(), 6000, 0.6, kRate);
        s.samples[i] = float(f.band * 0.25);
      }
      for (int k = 0; k < 40; ++k)
        noise_burst(s, r.range(0, 1.9), 0.012, 3000, 2, r.range(0.4, 1.0), 121 + k, 0.004);
      return make_loop(s, 0.1);
    });
    reg("snd_whirlpool", "a whirlpool turns (looping, positional)", [] {
      // After the 0.1 s crossfade 4.0 s remain: two turns of the 2 s filter sweep and four of the
      // 1 s swell. The blended tail therefore meets the start at the same point of both; change
      // the length only by whole 2 s steps.
      Sound s(kRate, 1, 4.1);
      Rng r(130);
      Svf f;
      for (size_t i = 0; i < s.frames(); ++i) {
        double t = double(i) / kRate;
        f.run(r.noise(), 500 + 300 * std::sin(2 * kPi * t / 2.0), 2, kRate);
        s.samples[i] = float(f.band * (0.7 + 0.3 * std::sin(2 * kPi * t / 1.0)));
      }
      return make_loop(s, 0.1);
    });
    reg("snd_wind_mill", "a windmill turns (looping, positional)", [] {
      // 3.0 s remain after the crossfade, which is four sweeps of 0.75 s. Cubing the sine below
      // narrows each sweep into a whoosh with a longer quiet gap between.
      Sound s(kRate, 1, 3.1);
      Rng r(140);
      Svf f;
      for (size_t i = 0; i < s.frames(); ++i) {
        double t = double(i) / kRate;
        double sweep = std::pow(0.5 + 0.5 * std::sin(2 * kPi * t / 0.75), 3);  // four sails a turn
        f.run(r.noise(), 900, 1, kRate);
        s.samples[i] = float(f.band * (0.15 + 0.6 * sweep));
      }
      for (int k = 0; k < 2; ++k) {  // a wooden creak every half turn
        double ph = 0;
        for (long i = 0; i < long(0.25 * kRate); ++i) {
          double t = double(i) / kRate;
          // The creak is a sawtooth whose pitch wavers between 100 and 180 Hz; its half-sine
          // envelope starts and ends at zero, so it adds no click.
          ph += (140 + 40 * std::sin(t * 30)) / kRate;
          s.add(long((0.2 + k * 1.5) * kRate) + i, 0,
                (ph - std::floor(ph) - 0.5) * std::sin(kPi * t / 0.25) * 0.25);
        }
      }
      return make_loop(s, 0.1);
    });
    reg("snd_fire", "a fire pipe throws flames (looping, positional)", [] {
      Sound s(kRate, 1, 2.1);
      Rng r(150);
      OnePole lp;
      Svf f;
      for (size_t i = 0; i < s.frames(); ++i) {
        // One noise value feeds both filters: the low-pass gives the roar and the band around 1400
        // Hz the hiss.
        double n = r.noise();
        f.run(n, 1400, 0.7, kRate);
        s.samples[i] = float(lp.lowpass(n, 300, kRate) * 1.5 + f.band * 0.4);
      }
      for (int k = 0; k < 25; ++k)
        noise_burst(s, r.range(0, 2.0), 0.01, 2500, 2, r.range(0.3, 0.7), 151 + k, 0.004);
      return make_loop(s, 0.1);
    });
    reg("snd_car", "the old car drives (looping, positional)", [] {
      Sound s(kRate, 1, 2.0);
      // Engine at 20 firings a second: a pulse train through a low formant.
      Svf f;
      Rng r(160);
      for (size_t i = 0; i < s.frames(); ++i) {
        double t = double(i) / kRate, ph = t * 20 - std::floor(t * 20);
        // ph restarts at 0 on each firing, so the pulse jumps to full height and dies before the
        // next. The slight noise keeps the firings from sounding identical.
        double pulse = std::exp(-ph * 12) * (1 + 0.1 * r.noise());
        f.run(pulse, 180, 3, kRate);
        s.samples[i] = float(f.band + 0.05 * std::sin(2 * kPi * 60 * t));
      }
      return s;  // 40 whole firing cycles: seamless as it is
    });
    reg("snd_spike_ball", "a spike ball rolls (looping, positional)", [] {
      Sound s(kRate, 1, 2.0);
      Rng r(170);
      OnePole lp;
      for (size_t i = 0; i < s.frames(); ++i) {
        double t = double(i) / kRate;
        // Only noise below about 160 Hz is kept, for the weight of the ball; the level sways
        // between 0.6 and 1 twice a second.
        s.samples[i] = float(lp.lowpass(r.noise(), 160, kRate) * 2.0 *
                             (0.8 + 0.2 * std::sin(2 * kPi * t * 2)));
      }
      for (int k = 0; k < 16; ++k)
        bell(s, k * 0.125, 1800 + 200 * (k % 3), 0.06, 0.12);  // spikes ticking
      return make_loop(s, 0.08);
    });
    reg("snd_fan", "a fan runs (looping, positional)", [] {
      Sound s(kRate, 1, 2.0);
      Rng r(180);
      Svf f;
      for (size_t i = 0; i < s.frames(); ++i) {
        double t = double(i) / kRate;
        f.run(r.noise(), 1200, 0.8, kRate);
        // The blades swing the noise level between 0.5 and 1, 24 times a second; the steady 96 Hz
        // sine under it is the motor's hum.
        double blade = 0.75 + 0.25 * std::sin(2 * kPi * 24 * t);  // blade pass, whole cycles
        s.samples[i] = float(f.band * blade * 0.8 + 0.15 * std::sin(2 * kPi * 96 * t));
      }
      return make_loop(s, 0.1);
    });
  }
} reg_all;

}  // namespace
}  // namespace assetgen
