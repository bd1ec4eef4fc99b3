#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <engine/core/Engine.h>
#include <engine/core/Extension.h>
#include <engine/tween/Tweens.h>

namespace engine {
namespace {

struct NeverInstalled : Extension {
  explicit NeverInstalled(Engine&) {}
};

// Systems are made with the engine; looking one up never makes it, and none is made twice.
TEST(SystemsTest, ALookUpFindsTheEnginesOwnSystemOrSaysWhichIsMissing) {
  Engine engine(EngineOptions{.headless = true});
  Tweens* made = engine.FindExtension<Tweens>();
  ASSERT_NE(made, nullptr) << "made by the engine's construction";
  EXPECT_EQ(&Tweens::Of(engine), made);

  try {
    engine.Installed<NeverInstalled>();
    FAIL() << "a missing system was made or returned";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("engine::(anonymous namespace)::NeverInstalled"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(engine.FindExtension<NeverInstalled>(), nullptr);
  EXPECT_THROW(engine.Install<Tweens>(), std::logic_error);
  EXPECT_EQ(&Tweens::Of(engine), made);
}

}  // namespace
}  // namespace engine
