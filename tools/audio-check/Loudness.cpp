/*
 * Turns 16-bit samples into level figures in one call of Measure. A first pass over the raw
 * samples gives the peak, the RMS and the clipped count; a second runs each channel through the
 * Shelf and HighPass filters and adds the squared output into one power value per frame. Blocks
 * averages those powers over 400 ms and 3 s windows, and the gated loudness and the range come
 * from these averages. A level of zero reads kFloorDb, as its logarithm is not finite.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <numeric>
#include <vector>

namespace audiocheck {
namespace {

constexpr double kFloorDb = -200.0;

double Db(double amplitude) {
  return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : kFloorDb;
}

// One second-order section, direct form I.
struct Biquad {
  // The five coefficients come first so that Shelf and HighPass can fill them by position and
  // leave the history below at zero.
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Step(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The K-weighting pre-filter (a high shelf for the head, then a high pass), designed for any rate.
Biquad Shelf(double rate) {
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  // The tangent pre-warps the corner for the bilinear transform, so it falls on f0 whatever the
  // rate.
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double vh = std::pow(10.0, gainDb / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  // The gain is 1 at 0 Hz and vh, about 1.585 or +4 dB, at half the sample rate.
  return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}
Biquad HighPass(double rate) {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double a0 = 1.0 + k / q + k * k;
  // 1 - 2 + 1 is 0, so a constant offset in the recording decays to nothing.
  return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double Lufs(double meanSquare) {
  return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10(meanSquare) : kFloorDb;
}

// Mean squares of windows of `window` frames every `hop` frames.
std::vector<double> Blocks(const std::vector<double>& squares, std::size_t window, std::size_t hop) {
  std::vector<double> out;
  if (squares.size() < window || window == 0) return out;
  double sum = 0.0;
  for (std::size_t i = 0; i < window; ++i) sum += squares[i];
  // The sum slides: a hop adds the frames that enter and subtracts those that leave. Frames after
  // the last full window are left out: 10 frames with window 4 and hop 4 give windows at 0 and 4.
  for (std::size_t start = 0;; start += hop) {
    out.push_back(sum / static_cast<double>(window));
    if (start + hop + window > squares.size()) break;
    for (std::size_t i = start; i < start + hop; ++i) sum += squares[i + window] - squares[i];
  }
  return out;
}

}  // namespace

Loudness Loudness::Measure(const engine::PcmSamples& pcm) {
  Loudness m;
  const std::size_t frames = pcm.Frames();
  const int channels = std::max(pcm.channels, 1);
  m.seconds = pcm.Seconds();
  // Keeps the floor defaults; the divisions and frameLevel below need at least one frame.
  if (frames == 0) return m;

  int peak = 0;
  double sumSquares = 0.0;
  for (std::int16_t s : pcm.samples) {
    const int a = std::abs(static_cast<int>(s));
    peak = std::max(peak, a);
    if (a >= 32767) ++m.clipped;
    sumSquares += static_cast<double>(s) * s;
  }
  m.peakDb = Db(peak / 32768.0);
  m.rmsDb = Db(std::sqrt(sumSquares / static_cast<double>(pcm.samples.size())) / 32768.0);
  auto frameLevel = [&pcm, channels](std::size_t frame) {
    int a = 0;
    for (int c = 0; c < channels; ++c)
      a = std::max(a, std::abs(static_cast<int>(pcm.samples[frame * channels + c])));
    return Db(a / 32768.0);
  };
  m.startDb = frameLevel(0);
  m.endDb = frameLevel(frames - 1);

  // K-weighted power per frame, summed over the channels.
  std::vector<double> squares(frames, 0.0);
  for (int c = 0; c < channels; ++c) {
    // Fresh filters for each channel, so the history of one does not leak into the next.
    Biquad shelf = Shelf(pcm.sampleRate), highPass = HighPass(pcm.sampleRate);
    for (std::size_t i = 0; i < frames; ++i) {
      const double y = highPass.Step(shelf.Step(pcm.samples[i * channels + c] / 32768.0));
      // Powers add up, so the same signal in two channels reads 3 dB above one channel.
      squares[i] += y * y;
    }
  }
  const auto rate = static_cast<std::size_t>(pcm.sampleRate);
  // At 48000 Hz this is 19200 frames every 4800, so neighbouring windows share three quarters.
  const std::vector<double> momentary = Blocks(squares, rate * 4 / 10, rate / 10);
  const std::vector<double> shortTerm = Blocks(squares, rate * 3, rate / 10);
  for (double b : momentary) m.momentaryMaxLufs = std::max(m.momentaryMaxLufs, Lufs(b));
  for (double b : shortTerm) m.shortTermMaxLufs = std::max(m.shortTermMaxLufs, Lufs(b));

  // Gated: blocks above -70 LUFS, then those within 10 LU of their mean.
  auto gatedMean = [](const std::vector<double>& blocks, double gate) {
    double sum = 0.0;
    std::size_t n = 0;
    for (double b : blocks)
      if (Lufs(b) > gate) sum += b, ++n;
    return n ? sum / static_cast<double>(n) : 0.0;
  };
  // This mean only sets the second gate: at -23 LUFS, blocks above -33 count, so pauses do not
  // pull the result down.
  const double absolute = gatedMean(momentary, -70.0);
  m.integratedLufs = Lufs(gatedMean(momentary, Lufs(absolute) - 10.0));
  // Under 400 ms there is no block to gate, so the whole sound is averaged instead.
  if (momentary.empty())
    m.integratedLufs =
        Lufs(std::accumulate(squares.begin(), squares.end(), 0.0) / static_cast<double>(frames));

  std::vector<double> range;
  const double rangeGate = std::max(-70.0, Lufs(gatedMean(shortTerm, -70.0)) - 20.0);
  for (double b : shortTerm)
    if (Lufs(b) > rangeGate) range.push_back(Lufs(b));
  if (range.size() > 1) {
    std::sort(range.begin(), range.end());
    // With 40 windows left these are entries 38 and 4 of the sorted list, so a few extremes do not
    // set the range.
    m.loudnessRange = range[range.size() * 95 / 100] - range[range.size() / 10];
  }
  return m;
}

}  // namespace audiocheck
