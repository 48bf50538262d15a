#include "CannonFixture.h"

using namespace bf;

namespace {

class CannonPanelTest : public test::CannonFixture {};

TEST_F(CannonPanelTest, SceneFilesValidate) {
    for (const char* file : {"scenes/templates/cannons.json", "scenes/templates/cannon_panel.json"})
        EXPECT_NO_THROW(SceneFile::Validate(std::filesystem::path(BF_SOURCE_DIR) / file)) << file;
}

} // namespace
