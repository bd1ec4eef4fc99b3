#include <engine/audio/AudioDevice.h>
#include <engine/core/Engine.h>
#include <engine/input/ControlBindings.h>
#include <engine/input/Gamepads.h>
#include <engine/input/Keyboard.h>
#include <engine/input/Pointer.h>
#include <engine/render/Screen.h>
#include <engine/render/SpriteAtlas.h>
#include <engine/render/TextRenderer.h>
#include <engine/sdk/AnalyticsSdk.h>
#include <engine/sdk/GameServices.h>
#include <engine/sdk/Haptics.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/sdk/ShareSheet.h>
#include <engine/skeleton/SkeletonLibrary.h>
#include <engine/storage/PreferenceStore.h>
#include <engine/systems/Systems.h>
#include <engine/tween/Tweens.h>
#include <engine/ui/UiEventSystem.h>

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
