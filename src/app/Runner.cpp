#include "app/Runner.h"

#include <fmt/format.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <system_error>

#include <engine/audio/AudioConfigFile.h>
#include <engine/audio/AudioDevice.h>
#include <engine/core/Background.h>
#include <engine/core/Engine.h>
#include <engine/core/Log.h>
#include <engine/core/MainLoop.h>
#include <engine/core/Scene.h>
#include <engine/core/SceneError.h>
#include <engine/core/ScriptHook.h>
#include <engine/input/ControlBindings.h>
#include <engine/input/Gamepads.h>
#include <engine/input/Keyboard.h>
#include <engine/render/Display.h>
#include <engine/render/TextRenderer.h>
#include <engine/sdk/AnalyticsSdk.h>
#include <engine/sdk/GameServices.h>
#include <engine/sdk/PublisherSdk.h>
#include <engine/storage/PreferenceStore.h>
#include <engine/storage/StorageError.h>
#include <engine/ui/LayoutRebuilder.h>
#include <engine/ui/RectTransform.h>

#include "app/AssetsFolder.h"
#include "app/AutoPlayer.h"
#include "app/ReplayPointer.h"
#include "app/StateDump.h"
#include "base/GamePaths.h"
#include "base/GameSettings.h"
#include "scenes/GameScenes.h"

namespace zamborra {

namespace {
std::atomic<bool> gStopRequested{false};
extern "C" void OnStopSignal(int) {
  gStopRequested = true;
}

constexpr const char* kStoreFile = "preferences.sqlite";
constexpr const char* kAnalyticsQueueFile = "analytics.sqlite";
constexpr const char* kAnalyticsExportFile = "analytics.jsonl";
constexpr const char* kGameServicesFile = "game-services.sqlite";
constexpr const char* kWindowFile = "window.json";
constexpr const char* kTitle = "Zamborra!";
}  // namespace

Runner::Runner(Options options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {}

Runner::~Runner() {
  if (preferencesOpening_.valid()) preferencesOpening_.wait();
  // The scene's drawables go before the display's renderer: an empty scene takes the game's place.
  if (engine_) engine_->SetScene(std::make_unique<engine::Scene>(*engine_, "Closed", -1));
  display_.reset();
}

int Runner::Main(int argc, char** argv, std::ostream& out, std::ostream& err) {
  Options options;
  try {
    options = Options::Parse(argc, argv);
  } catch (const OptionsError& e) {
    err << "zamborra: " << e.what() << "\n";
    return kUsage;
  }
  // ZAMBORRA_MUTE=1 in the environment silences the sound as --mute does.
  if (const char* mute = std::getenv("ZAMBORRA_MUTE"); mute && *mute && std::string_view(mute) != "0")
    options.mute = true;
  if (options.help) {
    out << Options::HelpText();
    return kOk;
  }
  if (options.version) {
    out << "zamborra " << ZAMBORRA_VERSION << "\n";
    return kOk;
  }
  // A closed terminal (SIGHUP) ends the game as cleanly as Ctrl-C or a shutdown does.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, OnStopSignal);
  // The audio's buffer sizes go into the environment now, while this is the only thread: the font
  // look-up, the stores and the analytics queue start workers that read it. It outlives them all.
  std::unique_ptr<engine::AudioConfigFile> audioConfig;
  if (!options.headless && !options.mute) audioConfig = std::make_unique<engine::AudioConfigFile>();
  try {
    auto runner = std::make_unique<Runner>(std::move(options), out, err);
    const int code = runner->Run();
    // Where the frames run after this returns (the browser page), what they use stays for them.
    if (code == kOk && engine::MainLoop::ReturnsEarly()) {
      runner.release();
      audioConfig.release();
    }
    return code;
  } catch (const std::exception& e) {
    // Scene and data files, the replay, the saved data: each message names its file.
    err << "zamborra: " << e.what() << "\n";
    return kFailed;
  }
}

int Runner::Run() {
  engine::Log::SetVerbose(options_.verbose);
  // The font is looked up while the window and its renderer start.
  engine::TextRenderer::FindFontEarly();
  AssetsFolder::Check(options_.assetsDir);
  engine::Log::Infof("Program: assets from {}", options_.assetsDir.string());
  engine_ = std::make_unique<engine::Engine>(
      engine::EngineOptions{.seed = options_.seed, .headless = options_.headless, .silent = options_.mute});
  PrepareCache();
  OpenPreferencesEarly();
  if (!AttachDisplay()) return kNoWindow;
  if (options_.replay) replay_ = Replay::Load(*options_.replay);
  try {
    Setup();
  } catch (const engine::StoreInUse& e) {
    err_ << "zamborra: " << e.what() << "\n";
    display_->ShowError(kTitle, "Zamborra! is already running. Close the other copy first.");
    return kAlreadyRunning;
  }
  engine_->LoadScene(GameScenes::kStartup);
  // The same text as --dump-state, for scripts of a host page.
  engine::ScriptHook::Expose("state", [this](std::string_view) { return SnapshotText(); });
  // The page's storage refused the data folder: the player is told once, as for a full disk.
  engine::ScriptHook::Expose("storage-refused", [this](std::string_view why) {
    engine::PreferenceStore::Of(*engine_).HostRefusesWrites(why);
    return std::string();
  });
  // Before the page copies the data folder to its storage: the journal folded in, so the copy is the
  // database file alone.
  engine::ScriptHook::Expose("before-save", [this](std::string_view) {
    engine::PreferenceStore::Of(*engine_).Checkpoint();
    return std::string();
  });
  engine::MainLoop::Run([this] { return Step(); }, [this] { exitCode_ = Finish(); });
  return exitCode_;
}

bool Runner::Step() {
  if (Finished()) return false;
  // The wait comes before the frame, so what arrives during it is read by the frame that follows.
  display_->Pace(*engine_);
  ApplyDueActions();
  if (quit_) return false;
  autoPlayer_->BeforeFrame();
  engine_->Frame(NextStep());
  ++framesRun_;
  OpenLaterStores();
  return true;
}

int Runner::Finish() {
  OpenLaterStores();
  Quit();
  if (options_.dumpState) PrintSnapshot();
  if (options_.screenshot && !display_->Capture(*options_.screenshot)) {
    err_ << "zamborra: " << options_.screenshot->string() << ": cannot write the screenshot\n";
    return kFailed;
  }
  return kOk;
}

void Runner::PrepareCache() {
  std::error_code ec;
  std::filesystem::create_directories(options_.cacheDir, ec);
  if (ec || !std::filesystem::is_directory(options_.cacheDir, ec)) {
    // The cache only saves time: the game runs without one.
    engine::Log::Warningf("{}: cannot use the cache folder ({}); running without a cache",
                          options_.cacheDir.string(), ec ? ec.message() : "not a folder");
    options_.cacheDir.clear();
  }
}

void Runner::OpenPreferencesEarly() {
  std::error_code ec;
  std::filesystem::create_directories(options_.dataDir, ec);
  if (ec) return;  // Setup says why
  // Nothing the display does reads or writes the store, so it opens while the window starts.
  auto& store = engine::PreferenceStore::Of(*engine_);
  preferencesOpening_ =
      engine::Background::Run([&store, file = options_.dataDir / kStoreFile] { store.Open(file); });
}

void Runner::Setup() {
  std::error_code ec;
  std::filesystem::create_directories(options_.dataDir, ec);
  if (ec)
    throw std::runtime_error(
        fmt::format("{}: cannot make the folder ({})", options_.dataDir.string(), ec.message()));
  auto& paths = GamePaths::Of(*engine_);
  paths.SetData(options_.dataDir);
  paths.SetCache(options_.cacheDir);
  if (preferencesOpening_.valid())
    preferencesOpening_.get();  // its error, if any, is thrown here
  else
    engine::PreferenceStore::Of(*engine_).Open(options_.dataDir / kStoreFile);
  auto& settings = GameSettings::Of(*engine_);
  settings.Load(options_.assetsDir / GameSettings::kFileName);
  settings.Load(options_.dataDir / GameSettings::kFileName);
  settings.LoadEnvironment();
  std::string controlsError;
  if (!engine::ControlBindings::Of(*engine_).Load(options_.dataDir / engine::ControlBindings::kFileName,
                                                  controlsError))
    engine::Log::Warningf("{}; the default controls are used", controlsError);
  auto& services = engine::GameServices::Of(*engine_);
  // Nobody is there to answer the sign-in dialog in a headless run or a replay unless it says.
  if (options_.headless || replay_ || options_.autoplay)
    services.SetAnswer(engine::GameServices::Answer::NotNow);
  if (options_.clockOffsetSeconds != 0.0)
    engine_->clock().SetOffset(engine::TimeSpan::FromSeconds(options_.clockOffsetSeconds));
  engine::AudioDevice::Of(*engine_).SetClipFolder(AssetsFolder::ClipFolder(options_.assetsDir));
  pointer_ = std::make_unique<ReplayPointer>(*engine_);
  // Nobody is there to answer the SDK's first-start questions in a replay or when the built-in player
  // plays (headless runs skip them too).
  if (replay_ || options_.autoplay) engine::PublisherSdk::Of(*engine_).SetAutoConsent(true);
  autoPlayer_ = std::make_unique<AutoPlayer>(*engine_);
  autoPlayer_->SetOn(options_.autoplay);
  GameScenes::Install(*engine_, options_.assetsDir);
}

void Runner::OpenLaterStores() {
  // Only the game scene reads these, so the start-up scene's first frame is shown before they open.
  // Each belongs to an outside service the game plays on without: one that cannot open (locked,
  // read-only, not a regular file, no room) is said once in the log and the game goes on.
  if (laterStoresOpen_) return;
  laterStoresOpen_ = true;
  auto open = [](const std::function<void()>& open, const char* without) {
    try {
      open();
    } catch (const engine::StorageError& e) {
      engine::Log::Errorf("{}; {}", e.what(), without);
    }
  };
  open(
      [&] {
        engine::AnalyticsSdk::Of(*engine_).Open(options_.dataDir / kAnalyticsQueueFile,
                                                options_.dataDir / kAnalyticsExportFile);
      },
      "playing on without analytics");
  open([&] { engine::GameServices::Of(*engine_).Open(options_.dataDir / kGameServicesFile); },
       "playing on with game services kept in memory for this run");
}

bool Runner::AttachDisplay() {
  engine::Display::Options o;
  o.width = options_.width;
  o.height = options_.height;
  o.headless = options_.headless;
  o.title = kTitle;
  // A size given on the command line is for this run only.
  o.fitScreen = !options_.sizeGiven;
  if (!options_.sizeGiven) o.windowState = options_.dataDir / kWindowFile;
  o.spriteList = options_.assetsDir / "art" / "sprites.json";
  if (!options_.cacheDir.empty()) o.artCache = options_.cacheDir / "art";
  o.icon = options_.assetsDir / "art" / "logo" / "logo_part_3.svg";
  // Headless frames are drawn only when a picture is taken (the share picture, --screenshot).
  o.drawEveryFrame = !options_.headless;
  try {
    display_ = std::make_unique<engine::Display>(*engine_, o);
  } catch (const std::exception& e) {
    err_ << "zamborra: " << e.what() << "\n";
    return false;
  }
  return true;
}

double Runner::NextStep() {
  // Headless runs take the fixed step so the same inputs give the same game, frame for frame.
  if (options_.headless) return engine_->options().fixedStep;
  // In the window, the real time since the last frame (the display paces the frames).
  const auto now = std::chrono::steady_clock::now();
  const double dt = lastFrame_ == std::chrono::steady_clock::time_point{}
                        ? engine_->options().fixedStep
                        : std::chrono::duration<double>(now - lastFrame_).count();
  lastFrame_ = now;
  return dt;
}

bool Runner::Finished() const {
  if (quit_ || engine_->QuitRequested() || gStopRequested) return true;
  if (options_.frames) return framesRun_ >= *options_.frames;
  // A replay without --frames ends one frame after its last action.
  if (replay_) {
    const auto& actions = replay_->Actions();
    return nextAction_ >= actions.size() && framesRun_ > 0 &&
           (actions.empty() || engine_->time().unscaledTime >= actions.back().t);
  }
  return false;
}

void Runner::ApplyDueActions() {
  if (!replay_) return;
  const auto& actions = replay_->Actions();
  const double now = engine_->time().unscaledTime;
  // A small tolerance: t is written in seconds, the clock adds up 1/60 s steps.
  while (nextAction_ < actions.size() && actions[nextAction_].t <= now + 1e-6) {
    Apply(actions[nextAction_++]);
    if (quit_) return;
  }
}

void Runner::Apply(const ReplayAction& a) {
  using Kind = ReplayAction::Kind;
  const std::string where = replay_->Where(a);
  if (engine::Log::Enabled(engine::Log::Level::Info)) engine::Log::Infof("{}: {}", where, a.args.dump());
  switch (a.kind) {
    case Kind::PointerDown:
      pointer_->Down(a.x, a.y);
      break;
    case Kind::PointerMove:
      pointer_->Move(a.x, a.y);
      break;
    case Kind::PointerUp:
      pointer_->Up();
      break;
    case Kind::PointerLeave:
      pointer_->Leave();
      break;
    case Kind::Tap: {
      engine::Scene* scene = engine_->scene();
      engine::SceneObject* target = scene ? scene->Find(a.path) : nullptr;
      if (target == nullptr) throw ReplayError(fmt::format("{}: tap: no object at \"{}\"", where, a.path));
      auto* rect = target->GetComponent<engine::RectTransform>();
      if (rect == nullptr)
        throw ReplayError(
            fmt::format("{}: tap: \"{}\" has no rectangle to press (it is not a UI element)", where, a.path));
      // Aim where the control is drawn: layouts changed since the last pointer event or drawing settle
      // first (headless runs draw only for pictures).
      engine::LayoutRebuilder::RebuildAll(*scene);
      pointer_->TapScreen(rect->LocalToScreen(rect->rect().center()));
      break;
    }
    case Kind::AppPause:
      engine_->SendApplicationPause(true);
      engine::PreferenceStore::Of(*engine_).Checkpoint();  // nothing waits on a frame in the background
      break;
    case Kind::AppResume:
      engine_->SendApplicationPause(false);
      break;
    case Kind::AppQuit:
      quit_ = true;
      break;
    case Kind::ClockAdvance:
      if (!engine::Clock::OffsetAllowed(engine_->clock().Offset().TotalSeconds() + a.seconds))
        throw ReplayError(
            fmt::format("{}: clock_advance: the clock would stand more than 100 years off", where));
      engine_->clock().Advance(engine::TimeSpan::FromSeconds(a.seconds));
      break;
    case Kind::Ads:
      ApplyAds(a.args);
      break;
    case Kind::Services:
      engine::GameServices::Of(*engine_).SetAnswer(a.on ? engine::GameServices::Answer::SignIn
                                                        : engine::GameServices::Answer::NotNow);
      break;
    case Kind::Autoplay:
      autoPlayer_->SetOn(a.on);
      break;
    case Kind::Dump:
      PrintSnapshot();
      break;
    case Kind::KeyDown:
    case Kind::KeyUp: {
      auto& keys = engine::Keyboard::Of(*engine_);
      const engine::Key key = *engine::Keyboard::FromName(a.name);
      a.kind == Kind::KeyDown ? keys.Press(key) : keys.Release(key);
      break;
    }
    case Kind::PadConnect:
      engine::Gamepads::Of(*engine_).Connect(a.pad);
      break;
    case Kind::PadDisconnect:
      engine::Gamepads::Of(*engine_).Disconnect(a.pad);
      break;
    case Kind::PadDown:
    case Kind::PadUp:
      engine::Gamepads::Of(*engine_).Button(a.pad, *engine::Gamepads::FromName(a.name),
                                            a.kind == Kind::PadDown);
      break;
    case Kind::PadStick:
      if (a.args.contains("x") || !a.args.contains("y")) engine::Gamepads::Of(*engine_).Stick(a.pad, a.x);
      if (a.args.contains("y")) engine::Gamepads::Of(*engine_).StickY(a.pad, a.y);
      break;
  }
}

void Runner::ApplyAds(const nlohmann::json& args) {
  adsAnswer_ = args;
  auto& sdk = engine::PublisherSdk::Of(*engine_);
  if (auto fill = args.find("fill"); fill != args.end()) sdk.SetFill(fill->get<bool>());
  if (auto outcome = args.find("outcome"); outcome != args.end()) {
    using Answer = engine::PublisherSdk::Answer;
    const std::string o = outcome->get<std::string>();
    sdk.SetAnswer(o == "close"     ? Answer::Close
                  : o == "dismiss" ? Answer::Dismiss
                  : o == "none"    ? Answer::None
                                   : Answer::Person);
  }
}

bool Runner::Autoplay() const {
  return autoPlayer_ && autoPlayer_->On();
}

void Runner::Quit() {
  engine_->SendApplicationQuit();
  engine::PreferenceStore::Of(*engine_).Checkpoint();
}

void Runner::PrintSnapshot() {
  // Texts that are not UTF-8 (the store's are named in the log) are shown with U+FFFD.
  out_ << SnapshotText() << std::endl;
}

std::string Runner::SnapshotText() const {
  return StateDump::Snapshot(*engine_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace zamborra
