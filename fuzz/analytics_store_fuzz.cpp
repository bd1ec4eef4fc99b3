// libFuzzer target: the bytes of analytics.sqlite, the analytics queue, opened by the analytics SDK,
// which then records a few events and exports the queue.
#include <cstddef>
#include <cstdint>

#include <engine/core/Engine.h>
#include <engine/sdk/AnalyticsSdk.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/storage/PreferenceStore.h>
#include <engine/storage/StorageError.h>

#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFile files("analytics_store");
  const auto file = files.Write("analytics.sqlite", data, size);
  engine::Engine engine({.seed = 1, .headless = true});
  engine::PreferenceStore::Of(engine).SetInt(engine::PublisherSdk::kPrivacyKey, 1);
  auto& sdk = engine::AnalyticsSdk::Of(engine);
  using Sdk = engine::AnalyticsSdk;
  try {
    sdk.Open(file, files.dir() / "analytics.jsonl");
  } catch (const engine::StorageError&) {
    return 0;
  }
  sdk.Initialize("fuzz-key", "1.0");
  sdk.AddProgressionEvent(Sdk::ProgressionStatus::Start, "level_1", {}, 12);
  sdk.AddResourceEvent(Sdk::FlowType::Sink, "coins", 25.0, "upgrade", "BPS");
  sdk.AddDesignEvent("fuzz:event");
  (void)sdk.QueueSize();
  (void)sdk.Export();
  sdk.AddDesignEvent("fuzz:after");
  sdk.ApplicationQuit(engine);
  return 0;
}
