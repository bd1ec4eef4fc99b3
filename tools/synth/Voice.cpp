/*
 * Synthesises one note sample by sample and adds it, with its echoes, to a shared mix. For each
 * sample the pitch is worked out first, then the oscillator reads the current phase, the filters
 * run in series, and the envelope and gain come last. Phase, noise and filter memory carry over
 * from sample to sample, so samples must be made in order. They are local to one Render call, so
 * repeated renders of a voice are identical.
 */
#include "Voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {
namespace {

constexpr double kPi = std::numbers::pi;

// Softens the step of a naive square or saw so its harmonics do not fold back as hiss.
double PolyBlep(double t, double dt) {
  // Just after the wrap the result climbs from -1 to 0, just before it from 0 to 1. A saw at phase
  // 0 thus gives -1 - (-1) = 0, the middle of its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Zero-delay state-variable filter: stable at every cutoff, so sweeps can go anywhere.
struct FilterState {
  double ic1 = 0.0;
  double ic2 = 0.0;
  double Step(const Filter& f, double cutoff, double x, int sampleRate) {
    // The tangent below runs to infinity at half the sample rate, so the cutoff stops short of it:
    // 19845 Hz at 44100.
    cutoff = std::clamp(cutoff, 10.0, sampleRate * 0.45);
    const double g = std::tan(kPi * cutoff / sampleRate);
    const double k = 1.0 / std::max(f.q, 0.1);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    // The two memories advance only after v1 and v2 are computed from the old values; Step must
    // run exactly once per sample.
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    switch (f.type) {
      case FilterType::Lowpass:
        return v2;
      case FilterType::Highpass:
        return x - k * v1 - v2;
      case FilterType::Bandpass:
        return v1;
    }
    return v2;
  }
};

double Envelope(const Voice& v, double t) {
  auto held = [&v](double at) {
    if (at < v.attack) return at / v.attack;
    const double d = at - v.attack;
    if (v.decay > 0.0 && d < v.decay) {
      const double x = 1.0 - d / v.decay;
      return v.sustain + (1.0 - v.sustain) * x * x;  // a quick fall, gentle at the end: percussive
    }
    return v.sustain;
  };
  if (t < v.duration) return held(t);
  if (v.release <= 0.0) return 0.0;
  const double x = 1.0 - (t - v.duration) / v.release;
  return x > 0.0 ? held(v.duration) * x * x : 0.0;
}

}  // namespace

std::vector<double> Voice::Render(int sampleRate) const {
  const auto n = static_cast<std::size_t>(std::ceil(Length() * sampleRate));
  std::vector<double> out(n);
  std::vector<FilterState> states(filters.size());
  std::uint32_t noise = seed ? seed : 1;
  double noiseValue = 0.0;
  double phase = 0.0;
  const double sweep = sweepTime > 0.0 ? sweepTime : duration;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    double f = freq;
    if (freqTo > 0.0 && sweep > 0.0) {
      const double x = std::min(t / sweep, 1.0);
      // Halfway from 220 to 880 Hz the exponential sweep is at 440, the linear one at 550.
      f = exponentialSweep ? freq * std::pow(freqTo / freq, x) : freq + (freqTo - freq) * x;
    }
    if (!arpeggio.empty() && arpeggioRate > 0.0) {
      const auto step = static_cast<std::size_t>(t / arpeggioRate) % arpeggio.size();
      f *= std::exp2(arpeggio[step] / 12.0);
    }
    if (vibratoDepth > 0.0 && t > vibratoDelay)
      f *= std::exp2(vibratoDepth * std::sin(2.0 * kPi * vibratoRate * (t - vibratoDelay)) / 12.0);
    // The cap at half a cycle per sample keeps PolyBlep's two zones from overlapping.
    const double dt = std::min(f / sampleRate, 0.5);

    double s = 0.0;
    switch (wave) {
      case Wave::Sine:
        s = std::sin(2.0 * kPi * phase);
        break;
      case Wave::Triangle:
        s = 1.0 - 4.0 * std::abs(phase - 0.5);
        break;
      case Wave::Saw:
        s = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        break;
      case Wave::Square: {
        s = phase < duty ? 1.0 : -1.0;
        s += PolyBlep(phase, dt);
        // Shifts the phase so the falling edge sits at 0: with duty 0.25, phase 0.25 maps to 0.
        s -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
        s -= 2.0 * duty - 1.0;  // a narrow pulse is mostly low; centre it so it does not thump
        break;
      }
      case Wave::Noise: {
        // A new random level each time the phase wraps: pitched noise, white at high rates.
        if (i == 0 || phase + dt >= 1.0 || freq <= 0.0) {
          noise = noise * 1664525u + 1013904223u;
          noiseValue = static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
        }
        s = noiseValue;
        break;
      }
    }
    phase += wave == Wave::Noise && freq <= 0.0 ? 0.0 : dt;
    phase -= std::floor(phase);

    // Cutoff sweeps span the release too, whereas a pitch sweep by default ends with the gate.
    const double progress = Length() > 0.0 ? t / Length() : 0.0;
    for (std::size_t k = 0; k < filters.size(); ++k) {
      const Filter& flt = filters[k];
      const double c =
          flt.cutoffTo > 0.0 ? flt.cutoff * std::pow(flt.cutoffTo / flt.cutoff, progress) : flt.cutoff;
      s = states[k].Step(flt, c, s, sampleRate);
    }
    out[i] = s * Envelope(*this, t) * gain;
  }
  return out;
}

void Voice::MixInto(std::vector<double>& mix, int sampleRate, std::size_t wrap) const {
  const std::vector<double> sound = Render(sampleRate);
  double level = 1.0;
  for (int e = 0; e <= echoes; ++e, level *= echoDecay) {
    // Each echo is placed from the start time, so rounding does not add up. Pass 0 is the note
    // itself; a decay of 0.4 then gives levels 0.4, 0.16 and so on.
    const auto at = static_cast<std::size_t>(std::llround((start + e * echoDelay) * sampleRate));
    if (wrap == 0 && mix.size() < at + sound.size()) mix.resize(at + sound.size(), 0.0);
    for (std::size_t i = 0; i < sound.size(); ++i) {
      // With wrap 1000 and a start at 900, sample 100 of the sound lands on index 0.
      const std::size_t j = wrap ? (at + i) % wrap : at + i;
      mix[j] += sound[i] * level;
    }
  }
}

}  // namespace synth
