#include <gtest/gtest.h>

#include "tests/game/support/LevelFixture.h"

namespace blush {
namespace {

constexpr const char* kEditorOnly = R"(
  {"name": "EditorOnly", "components": [{"type": "SelfDestroy"}], "children": [{"name": "Gizmo"}]},
  {"name": "Kept"})";

TEST(SelfDestroy, ItsObjectIsGoneFromTheFirstFrameWithItsChildren) {
    test::LevelProject project(kEditorOnly);
    project.EnterLevel();
    EXPECT_EQ(project.engine->Find("/EditorOnly"), nullptr);
    EXPECT_EQ(project.engine->Find("Gizmo"), nullptr);
    EXPECT_NE(project.engine->Find("/Kept"), nullptr);
}

}  // namespace
}  // namespace blush
