#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include <engine/audio/AudioData.h>
#include <engine/core/SceneError.h>

namespace engine {

// The sound table, a JSON asset: {"audioDatas": [{"AudioName": "Pop", "clips": ["Pop"], "volume": 1,
// "pitch": 1, "randomPitch": false}, ...]}. Volume, pitch and randomPitch may be left out.
class AudioDataCollection {
 public:
  static constexpr std::string_view kResourcePath = "AudioData/AudioDataCollection";

  // Throws SceneError naming the file and the entry: unreadable JSON, an entry without a name or
  // clips, a value of the wrong kind or out of range, or a name given twice.
  static AudioDataCollection Load(const std::filesystem::path& file);
  // A resource path under the asset root, without its ".json".
  static AudioDataCollection LoadResource(const std::filesystem::path& assetRoot,
                                          std::string_view path = kResourcePath);

  const std::vector<AudioData>& GetCollection() const { return audioDatas_; }
  const AudioData* Find(std::string_view audioName) const;

 private:
  std::vector<AudioData> audioDatas_;
};

}  // namespace engine
