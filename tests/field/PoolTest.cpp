/*
 * Checks the label and bullet pools through their lists of available and active objects. The
 * fixture loads a small scene with one manager of each kind and runs a frame, after which 20
 * labels and 100 bullets wait inactive. The tests take objects out, hand them back and compare the
 * lists. A label leaves its pool inactive, for the caller to show, while a bullet leaves it active
 * and already placed. One test does without the fixture, because it must ask for a label before
 * the first frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include <engine/core/SceneObject.h>

#include "field/BulletManager.h"
#include "field/LabelManager.h"
#include "support/GameTestScene.h"

namespace zamborra {
namespace {

using engine::SceneObject;

class PoolTest : public ::testing::Test {
 protected:
  PoolTest() {
    t.LoadJson(R"({
      "templates": {"Label": {"name": "Label"}, "Bullet": {"name": "Bullet"}},
      "objects": [
        {"name": "WorldCanvas"},
        {"name": "Labels", "components": [{"type": "LabelManager", "labelPrefab": "Label", "worldCanvas": "WorldCanvas"}]},
        {"name": "Bullets", "components": [{"type": "BulletManager", "bulletPrefab": "Bullet"}]}
      ]})");
    // The frame lets the managers' Start run, so tests on this fixture begin with filled pools.
    t.Frames(1);
    labels = LabelManager::Instance;
    bullets = BulletManager::Instance;
  }
  testing::GameTestScene t;
  LabelManager* labels = nullptr;
  BulletManager* bullets = nullptr;
};

TEST_F(PoolTest, PoolsFillBeforeTheFirstFrameWithNumberedInactiveCopies) {
  ASSERT_NE(labels, nullptr);
  ASSERT_EQ(labels->availableLabels.size(), 20u);
  ASSERT_EQ(bullets->availableBullets.size(), 100u);
  EXPECT_EQ(labels->availableLabels.front()->name(), "Label_1");
  EXPECT_EQ(labels->availableLabels.back()->name(), "Label_20");
  EXPECT_EQ(bullets->availableBullets.back()->name(), "Bullet_100");
  for (SceneObject* l : labels->availableLabels) {
    EXPECT_FALSE(l->activeSelf());
    EXPECT_EQ(l->Parent(), t.scene().Find("WorldCanvas"));
  }
  for (SceneObject* b : bullets->availableBullets) EXPECT_FALSE(b->activeSelf());
}

TEST_F(PoolTest, AnEmptyPoolGrowsAndNeverShrinks) {
  // A set drops duplicates, so 21 entries after 21 requests show that no label was handed out
  // twice. The pool holds 20, so the last request has to make a new one, and the available list
  // stays at 21 after the returns.
  std::set<SceneObject*> taken;
  for (int i = 0; i < 21; ++i) taken.insert(labels->GetLabel());
  EXPECT_EQ(taken.size(), 21u);
  EXPECT_TRUE(labels->availableLabels.empty());
  EXPECT_EQ(labels->activeLabels.size(), 21u);
  for (SceneObject* l : taken) labels->ReturnLabel(l);
  EXPECT_EQ(labels->availableLabels.size(), 21u);
  EXPECT_TRUE(labels->activeLabels.empty());
}

TEST_F(PoolTest, ALabelComesOutInactiveAndGoesBackReset) {
  SceneObject* l = labels->GetLabel();
  EXPECT_FALSE(l->activeSelf());
  l->SetActive(true);
  // Both values differ from the defaults, so the checks below would notice a rotation or scale
  // left over for the label's next owner.
  l->transform().localRotation = 40.0f;
  l->transform().localScale = {0.4f, 0.4f, 0.4f};
  labels->ReturnLabel(l);
  EXPECT_FALSE(l->activeSelf());
  EXPECT_EQ(l->transform().localRotation, 0.0f);
  EXPECT_EQ(l->transform().localScale, engine::Vector3::One());
}

// A label taken but never shown must still be returnable, and a second return must not list it twice
// (two owners would then share one label).
TEST_F(PoolTest, ADoubleReturnChangesNothing) {
  SceneObject* never = labels->GetLabel();
  labels->ReturnLabel(never);
  labels->ReturnLabel(never);
  SceneObject* shown = labels->GetLabel();
  shown->SetActive(true);
  labels->ReturnLabel(shown);
  labels->ReturnLabel(shown);
  EXPECT_EQ(labels->availableLabels.size(), 20u);
  EXPECT_EQ(std::count(labels->availableLabels.begin(), labels->availableLabels.end(), never), 1);
  EXPECT_EQ(std::count(labels->availableLabels.begin(), labels->availableLabels.end(), shown), 1);

  SceneObject* b = bullets->GetBullet(1.0f, {0, 0, 0}, 0.0f);
  bullets->ReturnBullet(b);
  bullets->ReturnBullet(b);
  EXPECT_EQ(bullets->availableBullets.size(), 100u);
  EXPECT_EQ(std::count(bullets->availableBullets.begin(), bullets->availableBullets.end(), b), 1);
}

// Another component's Start may ask before the pool's own Start has run.
TEST(PoolStartTest, ARequestBeforeStartFillsThePoolFirst) {
  testing::GameTestScene t;
  t.LoadJson(R"({"templates": {"Label": {"name": "Label"}},
    "objects": [{"name": "Labels", "components": [{"type": "LabelManager", "labelPrefab": "Label"}]}]})");
  // No frame has run yet, so this call itself has to fill the pool. The Start in the next frame
  // must then neither fill it again nor forget the label already handed out: 20 made, 1 taken, 19
  // available.
  SceneObject* early = LabelManager::Instance->GetLabel();
  t.Frames(1);
  EXPECT_EQ(LabelManager::Instance->availableLabels.size(), 19u);
  EXPECT_EQ(LabelManager::Instance->activeLabels, std::vector<SceneObject*>{early});
}

TEST_F(PoolTest, AFiredBulletIsActiveAtTheMuzzle) {
  SceneObject* b = bullets->GetBullet(1.5f, {2, -7, 0}, 0.0f);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(b->transform().Position(), engine::Vector3(2, -7, 0));
  EXPECT_EQ(bullets->activeBullets.size(), 1u);
  EXPECT_EQ(bullets->availableBullets.size(), 99u);
}

}  // namespace
}  // namespace zamborra
