// libFuzzer target: the bytes of game-services.sqlite, opened by the game-services stand-in, which then
// signs in, reports a score and shows its leaderboard.
#include <cstddef>
#include <cstdint>
#include <memory>

#include <engine/core/Engine.h>
#include <engine/core/Scene.h>
#include <engine/sdk/GameServices.h>
#include <engine/storage/StorageError.h>

#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so one folder serves the whole run; Write empties it before each input, so no database
  // carries over to the next.
  static const FuzzFile files("services_store");
  const auto file = files.Write("game-services.sqlite", data, size);
  engine::Engine engine({.seed = 1, .headless = true});
  engine.SetScene(std::make_unique<engine::Scene>(engine, "Game", 1));
  auto& services = engine::GameServices::Of(engine);
  try {
    services.Open(file);
  } catch (const engine::StorageError&) {
    // A refused file is an accepted outcome and ends the input; an exception of another type would
    // leave the function and stop the fuzzer.
    return 0;
  }
  services.SetAnswer(engine::GameServices::Answer::SignIn);
  services.Authenticate(nullptr);
  // Two frames pass here, so the score is reported after the engine has run on from the sign-in
  // request.
  engine.Advance(2);
  services.ReportScore(1234, "board", nullptr);
  services.ShowLeaderboardUI("board");
  engine.Advance(2);
  for (auto period : {engine::GameServices::Period::Today, engine::GameServices::Period::Week,
                      engine::GameServices::Period::AllTime})
    (void)services.TopScores("board", period);
  return 0;
}
