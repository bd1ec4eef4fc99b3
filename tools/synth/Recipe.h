#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "Voice.h"

namespace synth {

// A recipe that cannot be rendered; the message names the recipe and the value.
class RecipeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a recipe file asks for, as notes on a time line.
//
//   {"peak": 0.8, "rms": -18, "length": 0.3, "voices": [{"wave": "square", "note": "B5", "duration": 0.06},
//   ...]}
//   {"loop": true, "tempo": 96, "stepsPerBeat": 4, "tracks": [{"instrument": {...}, "pattern": "C4 - . E4"},
//                                                              {"drums": true, "pattern": "k . h . s . h
//                                                              ."}]}
//
// A voice names its pitch by "freq" (Hz) or "note" ("C4", "F#5", "Bb3"), may sweep to "to" (Hz) or
// "toNote", and may be a preset drum ("drum": "kick", "snare", "hat", "openhat", "clap", "tom").
// Pattern steps: a note or "a+b+c" chord starts, "-" holds the last one, "." rests, "|" is ignored.
// Drum patterns: k kick, s snare, h hat, o open hat, c clap, t tom.
struct Recipe {
  int sampleRate = 44100;
  double peak = 0.8;    // the loudest sample after normalising, of full scale
  double rms = 0.0;     // dBFS the clip is levelled to (effects of one loudness); 0: by the peak alone
  double length = 0.0;  // seconds; 0: until the last voice ends
  bool loop = false;    // exact length, the tails come in again at the start
  std::vector<Voice> voices;

  static Recipe Parse(const nlohmann::json& json, const std::string& name);
};

// "A4" → 440.
double NoteFrequency(const std::string& note);

}  // namespace synth
