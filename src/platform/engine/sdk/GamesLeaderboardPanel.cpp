/*
 * Builds the whole leaderboard overlay once, with a fixed set of rows, and afterwards only changes
 * its contents. A tab press goes through Select to Refresh, which queries GameServices::TopScores
 * and refills the rows; ReportScore calls Refresh too when a score comes in. The panel keeps raw
 * pointers into the scene's objects, valid only while root_ is alive. Closing sets a flag that
 * GameServices::Animate acts on.
 */
#include <fmt/format.h>

#include <engine/core/Clock.h>
#include <engine/core/Scene.h>
#include <engine/sdk/GamesLeaderboardPanel.h>
#include <engine/sdk/SdkUi.h>
#include <engine/ui/Button.h>
#include <engine/ui/Image.h>
#include <engine/ui/Text.h>

namespace engine {

namespace {
constexpr Color kStripe{0.13f, 0.16f, 0.25f, 0.07f};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Row0 sits at 330 and Row9 at 330 - 9 * 78 = -372. Rows are 72 high, which leaves a gap of 6.
constexpr float kRowTop = 330.0f;
constexpr float kRowStep = 78.0f;

// The service shows scores in its own way, grouped by threes.
std::string Grouped(std::int64_t value) {
  // The magnitude unsigned: the lowest score has no positive counterpart.
  const auto magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(magnitude);
  // Works from the right so that earlier positions stay valid: 1234567 becomes 1234,567 at
  // position 4, then 1,234,567 at position 1. Three digits start at 0 and get no comma.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
    digits.insert(static_cast<std::size_t>(i), ",");
  // The sign is added last so that it does not count as a digit: -1234 gives -1,234.
  return value < 0 ? "-" + digits : digits;
}

// Uses the offset in force at the score's own time, not today's, so a date does not shift when the
// clocks change.
std::string LocalDate(DateTime utc) {
  const DateTime::Civil c = (utc + Clock::LocalOffsetAt(utc)).ToCivil();
  return fmt::format("{} {}, {:02}:{:02}", kMonths[(c.month - 1) % 12], c.day, c.hour, c.minute);
}
}  // namespace

GamesLeaderboardPanel::GamesLeaderboardPanel(Scene& scene, const GameServices& services,
                                             std::string leaderboardId)
    : services_(services), leaderboardId_(std::move(leaderboardId)) {
  SceneObject& root = SdkUi::Overlay(scene, "GamesLeaderboard", SdkUi::kDim);
  root_ = &root;
  SceneObject& panel = SdkUi::Element(root, "Panel", {0, 0}, {960, 1560});
  SdkUi::AddImage(panel, "panel");
  SdkUi::AddImage(SdkUi::Element(panel, "Icon", {-300, 650}, {130, 130}), "icon_leaderboard");
  SdkUi::AddText(SdkUi::Element(panel, "Title", {60, 650}, {640, 120}), "Leaderboard", 76, SdkUi::kTitle);

  // The order must match GameServices::Period, because Refresh compares the period's number with
  // the tab's index to pick the green one.
  const struct {
    const char* name;
    const char* label;
    float x;
    GameServices::Period period;
    Subscription* subscription;
  } tabs[] = {{"Today", "TODAY", -290, GameServices::Period::Today, &onToday_},
              {"Week", "THIS WEEK", 0, GameServices::Period::Week, &onWeek_},
              {"AllTime", "ALL TIME", 290, GameServices::Period::AllTime, &onAllTime_}};
  for (std::size_t i = 0; i < 3; ++i) {
    SceneObject& tab = SdkUi::Element(panel, tabs[i].name, {tabs[i].x, 500}, {270, 110});
    Button& button = SdkUi::AddButton(tab, "button_blue", tabs[i].label, 40);
    tabs_[i] = tab.GetComponent<Image>();
    // Copied for the handler to capture, as the tabs array is gone once the constructor returns.
    const GameServices::Period period = tabs[i].period;
    *tabs[i].subscription = button.onClick.Subscribe([this, period] { Select(period); });
  }

  SceneObject& list = SdkUi::Element(panel, "Rows", {0, 0}, {860, 900});
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    row.object = &SdkUi::Element(list, fmt::format("Row{}", i),
                                 {0, kRowTop - kRowStep * static_cast<float>(i)}, {860, kRowStep - 6});
    if (i % 2 == 0) SdkUi::AddImage(*row.object, "white", kStripe);
    row.rank =
        &SdkUi::AddText(SdkUi::Element(*row.object, "Rank", {-350, 0}, {120, 70}), "", 46, SdkUi::kBody);
    row.score =
        &SdkUi::AddText(SdkUi::Element(*row.object, "Score", {-90, 0}, {380, 70}), "", 52, SdkUi::kTitle);
    row.score->alignment = TextAlign::MiddleLeft;
    row.date =
        &SdkUi::AddText(SdkUi::Element(*row.object, "Date", {260, 0}, {320, 70}), "", 40, SdkUi::kBody);
    row.date->alignment = TextAlign::MiddleRight;
  }
  empty_ = &SdkUi::AddText(SdkUi::Element(panel, "Empty", {0, 100}, {760, 200}),
                           "No scores yet. Finish a level to post one!", 48, SdkUi::kBody);
  best_ = &SdkUi::AddText(SdkUi::Element(panel, "Best", {0, -500}, {820, 90}), "", 54, SdkUi::kTitle);
  auto& close =
      SdkUi::AddButton(SdkUi::Element(panel, "Close", {0, -650}, {460, 150}), "button_green", "CLOSE", 64);
  onClose_ = close.onClick.Subscribe([this] { closed_ = true; });
  SdkUi::AddShortcuts(root, {&close}, {&close});
  // Comes last because it writes through the tab, row, empty_ and best_ pointers set above.
  Refresh();
}

GamesLeaderboardPanel::~GamesLeaderboardPanel() {
  if (SceneObject* root = root_.Get()) root->scene().Destroy(root);
}

void GamesLeaderboardPanel::Select(GameServices::Period period) {
  period_ = period;
  Refresh();
}

void GamesLeaderboardPanel::Refresh() {
  // A score can be reported after the scene went away but before Animate drops this panel; the raw
  // pointers below would then dangle.
  if (!Alive()) return;
  for (std::size_t i = 0; i < tabs_.size(); ++i)
    tabs_[i]->SetSprite(static_cast<std::size_t>(period_) == i ? "button_green" : "button_blue");
  shown_ = services_.TopScores(leaderboardId_, period_);
  const auto& top = shown_;
  // With four scores, rows 0 to 3 are filled and shown and the other six are hidden, keeping their
  // old text.
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    const bool shown = i < top.size();
    row.object->SetActive(shown);
    if (!shown) continue;
    row.rank->SetText(fmt::format("{}.", i + 1));
    row.score->SetText(Grouped(top[i].value));
    row.date->SetText(LocalDate(top[i].utc));
  }
  empty_->object().SetActive(top.empty());
  // Asked for separately because the selected period may be empty or lack the best score.
  const auto best = services_.TopScores(leaderboardId_, GameServices::Period::AllTime, 1);
  best_->SetText(best.empty() ? "Your best: -" : "Your best: " + Grouped(best.front().value));
}

}  // namespace engine
