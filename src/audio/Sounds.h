/*
 * Constants for the names passed to SoundManager, so a misspelt one fails to compile instead of
 * logging a warning and playing nothing.
 */
#pragma once

namespace zamborra {

// The names the game plays its sounds by; each equals its own name in the sound table.
class Sounds {
 public:
  static constexpr const char* BuyUpgrade = "BuyUpgrade";
  static constexpr const char* HitSmall = "HitSmall";
  static constexpr const char* HitMedium = "HitMedium";
  static constexpr const char* HitLarge = "HitLarge";
  static constexpr const char* HitExtraLarge = "HitExtraLarge";
  static constexpr const char* Pop = "Pop";
  static constexpr const char* Cannon = "Cannon";
  static constexpr const char* GameOver = "GameOver";
  static constexpr const char* LevelCompleted = "LevelCompleted";
  static constexpr const char* MissionCompleted = "MissionCompleted";
  // PauseSources compares this with the clip's own name, so the jingle plays on through a pause
  // only if its clip is called Pause too.
  static constexpr const char* Pause = "Pause";
  static constexpr const char* Resume = "Resume";
  static constexpr const char* IntroSong = "IntroSong";
  // Started as a loop at level start and after a watched continue video; a lost level stops it.
  static constexpr const char* GameplaySong = "GameplaySong";
  static constexpr const char* CollectCoin = "CollectCoin";
  static constexpr const char* CollectCoin2 = "CollectCoin2";
  static constexpr const char* CollectCoin5 = "CollectCoin5";
  static constexpr const char* CollectCoin10 = "CollectCoin10";
  static constexpr const char* CollectCoin50 = "CollectCoin50";
};

}  // namespace zamborra
