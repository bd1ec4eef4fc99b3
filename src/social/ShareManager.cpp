/*
 * Builds the share texts and opens the share sheet, with or without a picture. The level-end share
 * reads the score, formats it, then waits for the end of the frame to capture the screen, so the
 * sheet opens after ShareGameOver has returned.
 */
#include "social/ShareManager.h"

#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/render/Screen.h>
#include <engine/sdk/ShareSheet.h>

#include "base/GamePaths.h"
#include "base/GameSettings.h"
#include "base/StringUtils.h"
#include "game/GameManager.h"

namespace zamborra {

std::string ShareManager::InvitationText() const {
  return "Play Zamborra! " + GameSettings::Of(engine()).storeLink;
}

std::string ShareManager::GameOverText(const std::string& score) const {
  return "I played Zamborra! and got " + score + " points! Can you beat me? " +
         GameSettings::Of(engine()).storeLink;
}

void ShareManager::ShareDefault() {
  engine::ShareSheet::Of(engine()).Open(engine::ShareRequest{kSubject, kTitle, InvitationText(), {}});
}

void ShareManager::ShareGameOver() {
  const int score = GameManager::Instance ? GameManager::Instance->score : 0;
  ShareGameOver(StringUtils::GetFormattedIntToString(score));
}

void ShareManager::ShareGameOver(const std::string& score) {
  // The score is captured by copy, because the caller's string may be gone when the frame ends.
  AtEndOfFrame([this, score] {
    // The file name is fixed, so each capture goes to the same path in the cache folder.
    const auto file = GamePaths::Of(engine()).Cache() / kPictureFile;
    auto& sheet = engine::ShareSheet::Of(engine());
    if (!engine::Screen::Of(engine()).Capture(file)) {
      // The score and its text can still be shared; the player is told the picture is missing.
      engine::Log::Errorf("{}: cannot capture the screen to share", file.string());
      sheet.Open(engine::ShareRequest{kSubject, kTitle, GameOverText(score), {}}, kNoPicture);
      return;
    }
    sheet.Open(engine::ShareRequest{kSubject, kTitle, GameOverText(score), {file}});
  });
}

}  // namespace zamborra
