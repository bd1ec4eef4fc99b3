#pragma once

#include <cstdint>
#include <vector>

namespace synth {

enum class Wave { Square, Saw, Triangle, Sine, Noise };
enum class FilterType { Lowpass, Highpass, Bandpass };

struct Filter {
  FilterType type = FilterType::Lowpass;
  double cutoff = 1000.0;  // Hz at the start of the note
  double cutoffTo = 0.0;   // Hz at its end; 0 keeps the start value
  double q = 0.707;
};

// One sounding note: an oscillator through an envelope and filters, with pitch sweep, arpeggio,
// vibrato and echoes.
struct Voice {
  Wave wave = Wave::Square;
  double duty = 0.5;       // square only
  double freq = 440.0;     // Hz at the start
  double freqTo = 0.0;     // Hz at the end of the sweep; 0: no sweep
  double sweepTime = 0.0;  // seconds; 0: the note's duration
  bool exponentialSweep = true;
  double start = 0.0;     // seconds into the clip
  double duration = 0.1;  // gate length, seconds
  double attack = 0.002;
  double decay = 0.0;
  double sustain = 1.0;  // level held after the decay, 0..1
  double release = 0.02;
  double gain = 0.5;
  std::vector<double> arpeggio;  // semitone offsets cycled every arpeggioRate seconds
  double arpeggioRate = 0.05;
  double vibratoRate = 0.0;   // Hz
  double vibratoDepth = 0.0;  // semitones
  double vibratoDelay = 0.0;  // seconds before the vibrato starts
  std::vector<Filter> filters;
  int echoes = 0;
  double echoDelay = 0.12;
  double echoDecay = 0.4;
  std::uint32_t seed = 1;  // noise

  double Length() const { return duration + release; }
  // Adds the voice into `mix` at its start. With wrap > 0 the clip is a loop of that many samples and
  // anything that sounds past the end comes in again at the start, so the seam is as smooth as the
  // rest; without wrap the mix grows as needed.
  void MixInto(std::vector<double>& mix, int sampleRate, std::size_t wrap) const;

 private:
  std::vector<double> Render(int sampleRate) const;
};

}  // namespace synth
