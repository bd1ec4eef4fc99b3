/*
 * Feeds hand-made SDL events to a headless display and checks what comes out on the engine's side:
 * pause and quit callbacks on a component, and the state of the pointer. Window and quit events
 * are checked straight after HandleEvent, while pointer tests call Advance before they read Down,
 * Held or Up. Positions pass from the window, through the side bars, to view pixels with y up.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include <engine/core/Engine.h>
#include <engine/core/Scene.h>
#include <engine/input/Pointer.h>
#include <engine/render/Display.h>

namespace {

class Listener final : public engine::Component {
 public:
  // Keeps the order of the calls as well as their number, so a repeated pause or a missing resume
  // shows.
  std::vector<bool> pauses;
  int quits = 0;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  void OnApplicationQuit() override { ++quits; }
};

// The display and scene are built on the engine, so it is declared first and, being destroyed
// last, outlives them.
struct Fixture {
  engine::Engine engine{engine::EngineOptions{.seed = 1, .headless = true}};
  // 200 x 200: a 150 x 200 view with 25-pixel bars left and right.
  engine::Display display{engine, [] {
                            engine::Display::Options o;
                            o.width = 200;
                            o.height = 200;
                            o.headless = true;
                            return o;
                          }()};
  engine::Scene& scene = engine.SetScene(std::make_unique<engine::Scene>(engine, "Test", 0));
  Listener& listener = scene.CreateObject("L").AddComponent<Listener>();
  engine::Pointer& pointer = engine::Pointer::Of(engine);

  void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    display.HandleEvent(e);
  }
  void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the coordinates go into the member that matches the type.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    display.HandleEvent(e);
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's pixels.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    display.HandleEvent(e);
  }
};

TEST(DisplayEventsTest, FocusAndMinimisingPauseOnceAndComingBackResumes) {
  Fixture f;
  f.Window(SDL_WINDOWEVENT_FOCUS_LOST);
  f.Window(SDL_WINDOWEVENT_MINIMIZED);  // already in the background: no second pause
  f.Window(SDL_WINDOWEVENT_RESTORED);
  f.Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  // Four events make two calls: whichever of the last two resumes, the other adds nothing.
  EXPECT_EQ(f.listener.pauses, (std::vector<bool>{true, false}));
}

TEST(DisplayEventsTest, ClosingTheWindowQuitsTheApplication) {
  Fixture f;
  SDL_Event e{};
  e.type = SDL_QUIT;
  f.display.HandleEvent(e);
  // No Advance comes before this, so the quit has to arrive within HandleEvent.
  EXPECT_EQ(f.listener.quits, 1);
  EXPECT_TRUE(f.engine.QuitRequested());
}

TEST(DisplayEventsTest, MouseAndFirstFingerReachThePointerInViewPixels) {
  Fixture f;
  f.Mouse(SDL_MOUSEBUTTONDOWN, 100, 50);  // window pixels, y down; the view starts 25 px in
  f.engine.Advance(1);
  EXPECT_TRUE(f.pointer.Down());
  // x is 100 - 25 = 75, and y is flipped: 200 - 50 = 150.
  EXPECT_FLOAT_EQ(f.pointer.ScreenPosition().x, 75.0f);
  EXPECT_FLOAT_EQ(f.pointer.ScreenPosition().y, 150.0f);
  f.Mouse(SDL_MOUSEBUTTONUP, 100, 50);
  f.engine.Advance(1);
  EXPECT_TRUE(f.pointer.Up());

  f.Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
  f.Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f);  // a second finger is not the pointer
  f.Finger(SDL_FINGERMOTION, 8, 0.9f, 0.2f);
  f.engine.Advance(1);
  EXPECT_TRUE(f.pointer.Down());
  // Half the window is pixel 100, giving 75 and 100. Had finger 8 taken over, x would be 180 - 25
  // = 155.
  EXPECT_FLOAT_EQ(f.pointer.ScreenPosition().x, 75.0f);
  EXPECT_FLOAT_EQ(f.pointer.ScreenPosition().y, 100.0f);
  f.Finger(SDL_FINGERUP, 8, 0.9f, 0.2f);
  f.engine.Advance(1);
  EXPECT_TRUE(f.pointer.Held());
  f.Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  f.engine.Advance(1);
  EXPECT_TRUE(f.pointer.Up());
}

TEST(DisplayEventsTest, LosingFocusWhileHeldReleasesThePointer) {
  Fixture f;
  f.Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
  f.engine.Advance(1);
  // The second step takes the pointer past its first frame down, so it is simply held when focus
  // goes.
  f.engine.Advance(1);
  f.Window(SDL_WINDOWEVENT_FOCUS_LOST);
  f.engine.Advance(1);
  // No button-up event was sent: the loss of focus alone has to end the press.
  EXPECT_TRUE(f.pointer.Up());
  EXPECT_FALSE(f.pointer.Held());
}

}  // namespace
