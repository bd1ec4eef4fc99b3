/*
 * Switches a tab between its selected and idle looks: one flag picks the background sprite, which
 * icon and control are active, and the height the tab slides to.
 */
#include "ui/NavigationTab.h"

#include <engine/core/Fields.h>
#include <engine/core/SceneObject.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/Image.h>
#include <engine/ui/RectTransform.h>
#include <engine/ui/UiTweens.h>

namespace zamborra {

void NavigationTab::Deserialize(const engine::Fields& f) {
  f.Ref("backImage", backImage);
  f.Ref("activeImage", activeImage);
  f.Ref("inactiveImage", inactiveImage);
  f.Get("activeTab", activeTab);
  f.Get("inactiveTab", inactiveTab);
  f.Ref("activeButton", activeButton);
  f.Ref("inactiveButton", inactiveButton);
}

void NavigationTab::SetActive(bool b) {
  selected_ = b;
  if (backImage) backImage->SetSprite(b ? activeTab : inactiveTab);
  if (activeImage) activeImage->object().SetActive(b);
  if (inactiveImage) inactiveImage->object().SetActive(!b);
  if (activeButton) activeButton->SetActive(b);
  if (inactiveButton) inactiveButton->SetActive(!b);
  if (auto* rect = object().GetComponent<engine::RectTransform>()) {
    // Stops a slide still running, so a quick second switch starts from where the tab is now and
    // two tweens do not pull it toward -160 and -142 at once.
    engine::Tweens::Of(engine()).Kill(engine::TweenTarget(rect->transform()));
    engine::UiTweens::AnchorPosY(*rect, b ? kSelectedY : kIdleY, 0.2f)
        .SetEase(b ? engine::Ease::OutCirc : engine::Ease::InCirc);
  }
}

}  // namespace zamborra
