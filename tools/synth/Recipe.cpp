/*
 * Turns a JSON recipe into a flat list of voices with absolute start times in seconds.
 * Recipe::Parse reads the global settings, then "voices", then "tracks"; both append to the same
 * list, where drums become voices through Drum and other sounds are read by ParseSound. Tracks are
 * written as text patterns, and their step count can set the length of a loop. Values go through
 * Reader, which checks type and range and throws a RecipeError naming the place, so a bad recipe
 * yields no partial result.
 */
#include "Recipe.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <sstream>

namespace synth {
namespace {

using nlohmann::json;

// Typed access to one JSON object. It keeps a reference, so the JSON must outlive the Reader, and
// `where` grows with the nesting to form messages such as "recipe x, voice 2: ...".
class Reader {
 public:
  Reader(const json& j, std::string where) : j_(j), where_(std::move(where)) {
    if (!j_.is_object()) Fail("expected an object");
  }
  // Marked noreturn so that functions may end in Fail without returning a value, as Drum does.
  [[noreturn]] void Fail(const std::string& what) const { throw RecipeError(where_ + ": " + what); }
  bool Has(const char* key) const { return j_.contains(key); }
  // The fallback is returned unchecked and may lie outside low..high; only a value from the recipe
  // is tested.
  double Number(const char* key, double fallback, double low, double high) const {
    auto it = j_.find(key);
    if (it == j_.end()) return fallback;
    if (!it->is_number()) Fail(fmt::format("\"{}\" must be a number", key));
    const double v = it->get<double>();
    // Written as a negated "inside" test so that a NaN fails too.
    if (!(v >= low && v <= high)) Fail(fmt::format("\"{}\" is {}, outside {}..{}", key, v, low, high));
    return v;
  }
  std::string Text(const char* key, const std::string& fallback) const {
    auto it = j_.find(key);
    if (it == j_.end()) return fallback;
    if (!it->is_string()) Fail(fmt::format("\"{}\" must be a text", key));
    return it->get<std::string>();
  }
  bool Flag(const char* key, bool fallback) const {
    auto it = j_.find(key);
    if (it == j_.end()) return fallback;
    if (!it->is_boolean()) Fail(fmt::format("\"{}\" must be true or false", key));
    return it->get<bool>();
  }
  // Null means the key is absent, which callers accept; an empty list comes back as a valid
  // pointer into the JSON.
  const json* List(const char* key) const {
    auto it = j_.find(key);
    if (it == j_.end()) return nullptr;
    if (!it->is_array()) Fail(fmt::format("\"{}\" must be a list", key));
    return &*it;
  }
  const json& Json() const { return j_; }
  const std::string& Where() const { return where_; }

 private:
  const json& j_;
  std::string where_;
};

Wave ParseWave(const Reader& r, const std::string& name) {
  static const std::map<std::string, Wave> waves{{"square", Wave::Square},
                                                 {"saw", Wave::Saw},
                                                 {"triangle", Wave::Triangle},
                                                 {"sine", Wave::Sine},
                                                 {"noise", Wave::Noise}};
  auto it = waves.find(name);
  if (it == waves.end()) r.Fail(fmt::format("unknown wave \"{}\"", name));
  return it->second;
}

// A note name wins over a frequency: if both keys are present, the one in Hz is not read.
double Pitch(const Reader& r, const char* noteKey, const char* hzKey, double fallback) {
  if (r.Has(noteKey)) {
    const std::string note = r.Text(noteKey, "");
    const double f = NoteFrequency(note);
    if (f <= 0.0) r.Fail(fmt::format("\"{}\" is not a note: \"{}\"", noteKey, note));
    return f;
  }
  return r.Number(hzKey, fallback, 0.0, 20000.0);
}

Filter ParseFilter(const json& value, FilterType type, const Reader& r, const char* key) {
  Filter f;
  f.type = type;
  // A bare number is short for the cutoff alone and leaves the other fields at the defaults of
  // Filter; anything else must be an object.
  if (value.is_number()) {
    f.cutoff = value.get<double>();
  } else {
    Reader fr(value, fmt::format("{}, \"{}\"", r.Where(), key));
    f.cutoff = fr.Number("cutoff", 1000.0, 10.0, 22000.0);
    f.cutoffTo = fr.Number("to", 0.0, 0.0, 22000.0);
    f.q = fr.Number("q", 0.707, 0.1, 20.0);
  }
  // Needed for the bare number, which skipped the range check in Number.
  if (!(f.cutoff >= 10.0 && f.cutoff <= 22000.0)) r.Fail(fmt::format("\"{}\" cutoff out of range", key));
  return f;
}

// Reads the sound of a voice; the time line (start, duration) is read by the caller.
void ParseSound(const Reader& r, Voice& v) {
  v.wave = ParseWave(r, r.Text("wave", "square"));
  v.duty = r.Number("duty", 0.5, 0.01, 0.99);
  // Depends on v.wave, so the wave must be read first: noise without a pitch gets 0, other waves
  // 440 Hz.
  v.freq = Pitch(r, "note", "freq", v.wave == Wave::Noise ? 0.0 : 440.0);
  v.freqTo = Pitch(r, "toNote", "to", 0.0);
  v.sweepTime = r.Number("sweepTime", 0.0, 0.0, 60.0);
  // Any text but "linear" selects the exponential sweep.
  v.exponentialSweep = r.Text("sweep", "exp") != "linear";
  v.attack = r.Number("attack", 0.002, 0.0001, 10.0);
  v.decay = r.Number("decay", 0.0, 0.0, 10.0);
  v.sustain = r.Number("sustain", 1.0, 0.0, 1.0);
  v.release = r.Number("release", 0.02, 0.0, 10.0);
  v.gain = r.Number("gain", 0.5, 0.0, 4.0);
  if (const json* arp = r.List("arpeggio")) {
    for (const json& s : *arp) {
      if (!s.is_number()) r.Fail("\"arpeggio\" must list semitone numbers");
      v.arpeggio.push_back(s.get<double>());
    }
  }
  v.arpeggioRate = r.Number("arpeggioRate", 0.05, 0.001, 10.0);
  v.vibratoRate = r.Number("vibratoRate", 0.0, 0.0, 50.0);
  v.vibratoDepth = r.Number("vibratoDepth", 0.0, 0.0, 12.0);
  v.vibratoDelay = r.Number("vibratoDelay", 0.0, 0.0, 10.0);
  v.filters.clear();
  static const std::pair<const char*, FilterType> kinds[] = {{"lowpass", FilterType::Lowpass},
                                                             {"highpass", FilterType::Highpass},
                                                             {"bandpass", FilterType::Bandpass}};
  // The filters are stored in the order of `kinds`, not in the order of the keys in the recipe.
  for (const auto& [key, type] : kinds)
    if (r.Has(key)) v.filters.push_back(ParseFilter(r.Json().at(key), type, r, key));
  // The cast drops the fraction, so 2.9 gives 2 echoes.
  v.echoes = static_cast<int>(r.Number("echoes", 0, 0, 16));
  v.echoDelay = r.Number("echoDelay", 0.12, 0.001, 4.0);
  v.echoDecay = r.Number("echoDecay", 0.4, 0.0, 0.99);
  // The upper limit of 4e9 stays below 2^32 (4294967296), so the cast cannot overflow.
  v.seed = static_cast<std::uint32_t>(r.Number("seed", 1, 1, 4e9));
}

// The drum kit: each piece a voice or two, tuned by `pitch`.
std::vector<Voice> Drum(const std::string& name, double start, double gain, double pitch, const Reader& r,
                        std::uint32_t seed) {
  // With sustain 0 and a duration equal to the decay, the length of a hit comes from the drum
  // itself; the caller gives only its start.
  auto noise = [&](double decay, double gainScale, std::vector<Filter> filters) {
    Voice v;
    v.wave = Wave::Noise;
    v.freq = 0.0;
    v.start = start;
    v.attack = 0.0005;
    v.decay = decay;
    v.sustain = 0.0;
    v.duration = decay;
    v.release = 0.005;
    v.gain = gain * gainScale;
    v.filters = std::move(filters);
    v.seed = seed;
    return v;
  };
  // `pitch` scales both ends of the sweep, which keeps its interval: a kick at pitch 2 falls from
  // 320 to 84 Hz in the same 0.08 s.
  auto tone = [&](Wave wave, double from, double to, double sweep, double decay, double gainScale) {
    Voice v;
    v.wave = wave;
    v.freq = from * pitch;
    v.freqTo = to * pitch;
    v.sweepTime = sweep;
    v.start = start;
    v.attack = 0.0008;
    v.decay = decay;
    v.sustain = 0.0;
    v.duration = decay;
    v.release = 0.005;
    v.gain = gain * gainScale;
    return v;
  };
  const Filter hp = {FilterType::Highpass, 7000.0 * pitch, 0.0, 0.8};
  if (name == "kick")
    return {tone(Wave::Sine, 160, 42, 0.08, 0.32, 1.0),
            noise(0.01, 0.25, {{FilterType::Lowpass, 2500.0, 0.0, 0.7}})};
  if (name == "snare")
    return {
        tone(Wave::Triangle, 200, 150, 0.05, 0.09, 0.6),
        noise(0.16, 0.55,
              {{FilterType::Highpass, 1200.0 * pitch, 0.0, 0.7}, {FilterType::Lowpass, 9000.0, 0.0, 0.7}})};
  if (name == "hat") return {noise(0.04, 0.35, {hp})};
  if (name == "openhat") return {noise(0.22, 0.28, {hp})};
  if (name == "clap") {
    std::vector<Voice> out;
    const Filter band = {FilterType::Bandpass, 1600.0 * pitch, 0.0, 1.2};
    // Three bursts of 11 ms follow each other at 0, 11 and 22 ms; the longer tail takes over at 33
    // ms, where the last burst ends.
    for (int i = 0; i < 3; ++i) {
      Voice burst = noise(0.011, 0.8, {band});
      burst.start = start + 0.011 * i;
      out.push_back(burst);
    }
    Voice tail = noise(0.13, 0.7, {band});
    tail.start = start + 0.033;
    out.push_back(tail);
    return out;
  }
  if (name == "tom") return {tone(Wave::Sine, 240, 120, 0.15, 0.22, 0.9)};
  r.Fail(fmt::format("unknown drum \"{}\"", name));
}

void ParseVoices(const Reader& recipe, Recipe& out) {
  const json* voices = recipe.List("voices");
  if (!voices) return;
  for (std::size_t i = 0; i < voices->size(); ++i) {
    Reader r((*voices)[i], fmt::format("{}, voice {}", recipe.Where(), i));
    const double start = r.Number("start", 0.0, 0.0, 600.0);
    // A drum takes only start, gain and pitch from the recipe; the keys of ParseSound are not read
    // for it.
    if (r.Has("drum")) {
      auto kit = Drum(r.Text("drum", ""), start, r.Number("gain", 0.8, 0.0, 4.0),
                      r.Number("pitch", 1.0, 0.1, 8.0), r, static_cast<std::uint32_t>(i + 1));
      out.voices.insert(out.voices.end(), kit.begin(), kit.end());
      continue;
    }
    Voice v;
    ParseSound(r, v);
    v.start = start;
    v.duration = r.Number("duration", 0.1, 0.0, 600.0);
    // ParseSound has set seed 1 by default; the index replaces it so that voices without a seed
    // differ. This must come after that call.
    if (!r.Has("seed")) v.seed = static_cast<std::uint32_t>(i + 1);
    out.voices.push_back(v);
  }
}

// Splits at white space and drops bar lines that stand alone: "C4 - | E4 ." gives four steps. A
// bar line stuck to a note stays part of the token.
std::vector<std::string> Tokens(const std::string& pattern) {
  std::istringstream in(pattern);
  std::vector<std::string> out;
  for (std::string t; in >> t;)
    if (t != "|") out.push_back(t);
  return out;
}

// Returns the number of steps the track covers.
std::size_t ParseTrack(const Reader& r, double stepSeconds, std::size_t index, Recipe& out) {
  std::string pattern;
  if (auto p = r.Json().find("pattern"); p != r.Json().end() && p->is_array()) {
    const json* bars = &*p;
    for (const json& b : *bars) {
      if (!b.is_string()) r.Fail("\"pattern\" must be a text or a list of texts");
      // The space keeps the last step of one text apart from the first step of the next.
      pattern += b.get<std::string>() + " ";
    }
  } else {
    pattern = r.Text("pattern", "");
  }
  const int repeat = static_cast<int>(r.Number("repeat", 1, 1, 64));
  const std::vector<std::string> once = Tokens(pattern);
  if (once.empty()) r.Fail("needs a \"pattern\"");
  std::vector<std::string> steps;
  // Repeating before the steps are read lets a pattern that opens with "-" prolong the last note
  // of the previous pass.
  for (int k = 0; k < repeat; ++k) steps.insert(steps.end(), once.begin(), once.end());
  const double gain = r.Number("gain", 1.0, 0.0, 4.0);

  if (r.Flag("drums", false)) {
    static const std::map<char, const char*> kit{{'k', "kick"},    {'s', "snare"}, {'h', "hat"},
                                                 {'o', "openhat"}, {'c', "clap"},  {'t', "tom"}};
    const double pitch = r.Number("pitch", 1.0, 0.1, 8.0);
    for (std::size_t s = 0; s < steps.size(); ++s) {
      if (steps[s] == "." || steps[s] == "-") continue;
      // Each letter is one piece of the kit, so "kh" and "k+h" both strike kick and hat on the
      // same step.
      for (char c : steps[s]) {
        if (c == '+') continue;
        auto it = kit.find(c);
        if (it == kit.end()) r.Fail(fmt::format("step {}: unknown drum \"{}\"", s, c));
        // The seed follows from track and step, so the same recipe gives the same seeds again:
        // track 1, step 2 gives 100003 + 14 + 1 = 100018. The pieces of one step share it.
        auto voices = Drum(it->second, s * stepSeconds, 0.8 * gain, pitch, r,
                           static_cast<std::uint32_t>(index * 100003 + s * 7 + 1));
        out.voices.insert(out.voices.end(), voices.begin(), voices.end());
      }
    }
    return steps.size();
  }

  auto it = r.Json().find("instrument");
  if (it == r.Json().end()) r.Fail("needs an \"instrument\"");
  Reader ir(*it, r.Where() + ", instrument");
  Voice instrument;
  // Parsed once as a template; each note below copies it and sets its own pitch, time and seed.
  ParseSound(ir, instrument);
  instrument.gain *= gain;
  const double gate = ir.Number("gate", 0.85, 0.05, 1.0);
  // Asks for the key itself, since a duration of 0 in the recipe must differ from none at all.
  const bool fixedLength = ir.Has("duration");
  const double fixedDuration = ir.Number("duration", 0.0, 0.0, 60.0);
  const double transpose = r.Number("transpose", 0, -48, 48);
  for (std::size_t s = 0; s < steps.size(); ++s) {
    const std::string& token = steps[s];
    if (token == "." || token == "-") continue;
    // Counts the step and the "-" steps after it. "C4 - - ." holds 3 steps; at 0.125 s a step and
    // gate 0.85 the note lasts 0.319 s.
    std::size_t held = 1;
    while (s + held < steps.size() && steps[s + held] == "-") ++held;
    std::stringstream chord(token);
    // A chord such as "C4+E4+G4" becomes three voices with the same start, duration and seed.
    for (std::string note; std::getline(chord, note, '+');) {
      const double f = NoteFrequency(note);
      if (f <= 0.0) r.Fail(fmt::format("step {}: \"{}\" is not a note", s, note));
      Voice v = instrument;
      const double ratio = std::exp2(transpose / 12.0);
      v.freq = f * ratio;
      // The target moves with the note by the ratio of the instrument: one that sweeps from 440 to
      // 220 Hz takes an A5 from 880 to 440.
      if (instrument.freqTo > 0.0) v.freqTo = f * ratio * (instrument.freqTo / instrument.freq);
      v.start = s * stepSeconds;
      v.duration = fixedLength ? fixedDuration : held * stepSeconds * gate;
      v.seed = static_cast<std::uint32_t>(index * 100003 + s + 1);
      out.voices.push_back(v);
    }
  }
  return steps.size();
}

}  // namespace

// Returns 0 for text that is not a note, which callers turn into an error with its place. The
// letter may be in either case, and sharps and flats may repeat before the octave.
double NoteFrequency(const std::string& note) {
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (note.size() < 2) return 0.0;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
  if (letter < 'A' || letter > 'G') return 0.0;
  // Counted from the C of the octave and free to leave 0..11: "Cb4" gives -1, which is B3. A first
  // "b" is the note B, later ones are flats, so "bb3" is B flat.
  int semitone = kSemitone[letter - 'A'];
  std::size_t pos = 1;
  while (pos < note.size() && (note[pos] == '#' || note[pos] == 'b')) semitone += note[pos++] == '#' ? 1 : -1;
  if (pos >= note.size()) return 0.0;
  int octave = 0;
  try {
    std::size_t used = 0;
    octave = std::stoi(note.substr(pos), &used);
    // stoi stops at the first character it cannot use, so this rejects "C4x"; text without digits
    // and numbers too large end in the catch.
    if (pos + used != note.size()) return 0.0;
  } catch (...) {
    return 0.0;
  }
  // Octave 4 starts at 60, so A4 gives 12 * 5 + 9 = 69 and exactly 440 Hz.
  const int midi = 12 * (octave + 1) + semitone;
  return 440.0 * std::exp2((midi - 69) / 12.0);
}

Recipe Recipe::Parse(const json& j, const std::string& name) {
  Reader r(j, "recipe " + name);
  Recipe out;
  out.sampleRate = static_cast<int>(r.Number("sampleRate", 44100, 8000, 96000));
  // At most -1 dBFS: a clip played at full volume on top of others must leave some headroom.
  out.peak = r.Number("peak", 0.8, 0.05, 0.891);
  out.rms = r.Number("rms", 0.0, -40.0, 0.0);
  out.length = r.Number("length", 0.0, 0.0, 600.0);
  out.loop = r.Flag("loop", false);
  ParseVoices(r, out);

  std::size_t steps = 0;
  double stepSeconds = 0.0;
  if (const json* tracks = r.List("tracks")) {
    const double tempo = r.Number("tempo", 120, 20, 400);
    const double perBeat = r.Number("stepsPerBeat", 4, 1, 16);
    // Tempo 120 with 4 steps per beat gives 60 / 120 / 4 = 0.125 s a step.
    stepSeconds = 60.0 / tempo / perBeat;
    for (std::size_t i = 0; i < tracks->size(); ++i)
      steps = std::max(steps, ParseTrack(Reader((*tracks)[i], fmt::format("{}, track {}", r.Where(), i)),
                                         stepSeconds, i, out));
  }
  // Without a length, a loop lasts as long as its longest track, or the count in "steps" if given:
  // 32 steps of 0.125 s make 4 s. Voices alone do not define a length, hence the error.
  if (out.loop && out.length == 0.0) {
    if (steps == 0) r.Fail("a loop needs a \"length\" or \"tracks\"");
    out.length = static_cast<double>(r.Number("steps", static_cast<double>(steps), 1, 1e6)) * stepSeconds;
  }
  // Also reached when the tracks hold nothing but rests, since those add no voices.
  if (out.voices.empty()) r.Fail("has no voices and no tracks");
  return out;
}

}  // namespace synth
