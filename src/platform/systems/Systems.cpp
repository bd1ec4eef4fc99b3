#include "platform/systems/Systems.h"

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/input/ControlBindings.h"
#include "platform/input/Gamepads.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Pointer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextRenderer.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/GameServices.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/sdk/ShareSheet.h"
#include "platform/skeleton/SkeletonLibrary.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiEventSystem.h"

namespace engine {

void InstallSystems(Engine& engine) {
  // First made, last gone: every other system may read or write the player's store until it goes.
  engine.Install<PreferenceStore>();
  // What is drawn with: the screen's size and capture, the art, the text, the skeletons, the sound.
  engine.Install<Screen>();
  engine.Install<SpriteAtlas>();
  engine.Install<TextRenderer>();
  engine.Install<SkeletonLibrary>();
  engine.Install<AudioDevice>();  // opens the output when first looked up
  // Input, polled after the window (the Display, Order 50, which the program attaches) has read the
  // platform's events: the pointer, keys and pads (100), then the UI's events on top of them (200).
  engine.Install<ControlBindings>();
  engine.Install<Pointer>();
  engine.Install<Keyboard>();
  engine.Install<Gamepads>();
  engine.Install<UiEventSystem>();
  // Animated after Update: the tweens (0), then the share sheet's panel (0), the publisher's screens
  // (50) and the game services' panels (60).
  engine.Install<Tweens>();
  engine.Install<ShareSheet>();
  engine.Install<PublisherSdk>();
  engine.Install<GameServices>();
  // Told of pauses and the quit after the scene.
  engine.Install<AnalyticsSdk>();
  engine.Install<Haptics>();
}

}  // namespace engine
