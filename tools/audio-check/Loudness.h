#pragma once

#include <cstddef>

#include <engine/audio/PcmSamples.h>

namespace audiocheck {

// Level figures of a sound, in decibels of full scale (dBFS) and loudness units (LUFS, the K-weighted
// loudness of broadcast metering, gated as it prescribes).
struct Loudness {
  double seconds = 0.0;
  double peakDb = -200.0;            // the largest sample
  double rmsDb = -200.0;             // over the whole sound
  double integratedLufs = -200.0;    // gated programme loudness
  double shortTermMaxLufs = -200.0;  // the loudest 3 s
  double momentaryMaxLufs = -200.0;  // the loudest 400 ms
  double loudnessRange = 0.0;        // LU between the 10th and 95th percentile of 3 s loudness
  std::size_t clipped = 0;           // samples at full scale
  double startDb = -200.0;           // the first and last sample: a clip that starts or ends loud clicks
  double endDb = -200.0;

  static Loudness Measure(const engine::PcmSamples& pcm);
};

}  // namespace audiocheck
