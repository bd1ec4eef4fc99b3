/*
 * Checks how a touch becomes game actions, first as a pure decision and then through the running
 * manager. Decide gets the finger, game state and UI flags as arguments, so its table needs no
 * scene. The second part injects pointer events and steps frames, because each frame decides from
 * the state the one before left behind.
 */
#include <gtest/gtest.h>

#include <engine/input/Pointer.h>

#include "GameFlowFixture.h"
#include "game/InputManager.h"

namespace zamborra::testing {
namespace {

using D = InputManager::Decision;

TEST(InputManagerDecideTest, TouchRules) {
  // finger, state, menu showing, over UI, finished -> decision
  const D none{};
  // setFire with canFire left false switches firing off, while none leaves firing as it was.
  const D stopFire{.setFire = true};
  const D play{.play = true, .setFire = true};
  const D fire{.setFire = true, .canFire = true, .steer = true};
  const D steerNoFire{.setFire = true, .steer = true};
  const struct {
    bool down;
    GameState state;
    bool menu, overUI, finished;
    D expected;
    const char* why;
  } cases[] = {
      {false, GameState::Playing, false, false, false, stopFire, "no finger: no fire"},
      {true, GameState::Menu, true, false, false, play, "empty field on the menu starts a level"},
      {true, GameState::Menu, true, true, false, none, "a menu button does not start a level"},
      {true, GameState::Menu, false, false, false, steerNoFire, "menu not shown yet: steer only"},
      {true, GameState::Playing, true, false, false, fire, "playing: fire and steer"},
      {true, GameState::Playing, false, true, false, none, "over the HUD: nothing changes"},
      {true, GameState::Animating, true, false, false, steerNoFire, "animating: never starts or fires"},
      {true, GameState::Paused, true, false, false, steerNoFire, "paused: never starts or fires"},
      {true, GameState::Animating, false, true, true, steerNoFire,
       "won, over the end screen: steer, no fire"},
      {true, GameState::Menu, true, true, true, steerNoFire, "won, over a panel on the menu"},
  };
  // A finished level outranks the UI check: over the UI the answer is normally none, but once
  // finished it steers and stops fire.
  for (const auto& c : cases)
    EXPECT_EQ(InputManager::Decide(c.down, c.state, c.menu, c.overUI, c.finished), c.expected) << c.why;
}

class InputManagerTest : public GameFlowTest {};

// The first frame sees Menu and answers play. The next sees Playing with the same finger still
// down and answers fire, so no second touch is needed.
TEST_F(InputManagerTest, AFingerOnTheFieldStartsTheLevelOnce) {
  Load(kTwoLevels, /*withInput=*/true);
  auto& pointer = engine::Pointer::Of(t.engine());
  pointer.InjectDown({540, 900});
  t.Frames(1);
  EXPECT_EQ(game().currentState, GameState::Playing);
  EXPECT_TRUE(InputManager::Instance->LastDecision().play);
  t.Frames(1);
  EXPECT_TRUE(InputManager::Instance->LastDecision().canFire) << "the held finger fires from the next frame";
  pointer.InjectUp({540, 900});
  t.Frames(1);
  EXPECT_FALSE(InputManager::Instance->LastDecision().canFire);
}

}  // namespace
}  // namespace zamborra::testing
