/*
 * Turns the JSON sound table into a checked list of AudioData entries and looks entries up by
 * name. Load parses the whole file, then validates entry by entry, and the first problem throws,
 * so a caller gets a complete table or none. LoadResource only builds the path for Load. Find
 * hands out pointers into the loaded list, so they must not outlive the collection.
 */
#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include <engine/audio/AudioDataCollection.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The range includes both ends and is checked in double, before narrowing. A low bound of 0.01f is
// slightly below 0.01 as a double, so a pitch of 0.01 in the file passes.
float ReadFloat(const json& entry, const char* key, float fallback, float low, float high,
                const std::string& where) {
  auto it = entry.find(key);
  if (it == entry.end()) return fallback;
  if (!it->is_number()) throw SceneError(fmt::format("{}: \"{}\" must be a number", where, key));
  const double v = it->get<double>();
  if (!std::isfinite(v) || v < low || v > high)
    throw SceneError(fmt::format("{}: \"{}\" is {}, outside {}..{}", where, key, v, low, high));
  return static_cast<float>(v);
}

}  // namespace

AudioDataCollection AudioDataCollection::Load(const fs::path& file) {
  const std::string name = file.string();
  std::ifstream in(file);
  if (!in) throw SceneError(fmt::format("sound table {}: cannot be opened", name));
  json root;
  try {
    root = json::parse(in);
  } catch (const json::exception& e) {
    throw SceneError(fmt::format("sound table {}: not valid JSON: {}", name, e.what()));
  }
  // Tests the root's kind first, so a file holding a bare list or number gets the same message as
  // one without "audioDatas". An empty list passes and gives an empty table.
  auto list = root.is_object() ? root.find("audioDatas") : root.end();
  if (!root.is_object() || list == root.end() || !list->is_array())
    throw SceneError(fmt::format("sound table {}: expected an object with an \"audioDatas\" list", name));

  AudioDataCollection collection;
  std::set<std::string, std::less<>> seen;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& entry = (*list)[i];
    // Entries count from 0 in messages; once the name is known it is added, so later errors carry
    // both.
    std::string where = fmt::format("sound table {}, entry {}", name, i);
    if (!entry.is_object()) throw SceneError(where + ": expected an object");
    AudioData data;
    auto audioName = entry.find("AudioName");
    if (audioName == entry.end() || !audioName->is_string() || audioName->get<std::string>().empty())
      throw SceneError(where + ": needs an \"AudioName\" text");
    data.AudioName = audioName->get<std::string>();
    where += fmt::format(" (\"{}\")", data.AudioName);
    // The comparison is exact, so "Pop" and "pop" are two entries.
    if (!seen.insert(data.AudioName).second) throw SceneError(where + ": the name is given twice");

    auto clips = entry.find("clips");
    if (clips == entry.end() || !clips->is_array() || clips->empty())
      throw SceneError(where + ": needs a \"clips\" list with at least one clip name");
    for (const json& clip : *clips) {
      if (!clip.is_string() || clip.get<std::string>().empty())
        throw SceneError(where + ": \"clips\" must hold clip names");
      data.clips.push_back(clip.get<std::string>());
    }
    data.volume = ReadFloat(entry, "volume", 1.0f, 0.0f, 1.0f, where);
    data.pitch = ReadFloat(entry, "pitch", 1.0f, 0.01f, 4.0f, where);
    if (auto random = entry.find("randomPitch"); random != entry.end()) {
      if (!random->is_boolean()) throw SceneError(where + ": \"randomPitch\" must be true or false");
      data.randomPitch = random->get<bool>();
    }
    collection.audioDatas_.push_back(std::move(data));
  }
  return collection;
}

AudioDataCollection AudioDataCollection::LoadResource(const fs::path& assetRoot, std::string_view path) {
  // The extension is appended, not substituted: "AudioData/AudioDataCollection" becomes
  // "AudioData/AudioDataCollection.json", and a dot in the name survives.
  return Load(assetRoot / (std::string(path) + ".json"));
}

// Null when the name is unknown.
const AudioData* AudioDataCollection::Find(std::string_view audioName) const {
  for (const auto& d : audioDatas_)
    if (d.AudioName == audioName) return &d;
  return nullptr;
}

}  // namespace engine
