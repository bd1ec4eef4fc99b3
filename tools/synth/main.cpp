// Renders sound recipes (JSON) into WAV clips: zamborra-synth RECIPE.json OUT.wav [RECIPE OUT ...]
#include <cstdio>
#include <exception>

#include <engine/audio/WavFile.h>

#include "Synth.h"

int main(int argc, char** argv) {
  if (argc < 3 || (argc - 1) % 2 != 0) {
    std::fprintf(stderr, "usage: %s RECIPE.json OUT.wav [RECIPE.json OUT.wav ...]\n", argv[0]);
    return 2;
  }
  try {
    for (int i = 1; i + 1 < argc; i += 2)
      engine::WavFile::Write(argv[i + 1], synth::Synth::RenderFile(argv[i]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zamborra-synth: %s\n", e.what());
    return 1;
  }
  return 0;
}
