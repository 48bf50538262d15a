/*
 * Writes small JSON scenes into the sandbox's data folder and passes them to the scene loader, to
 * check how audio components and their clip references are read. The fixture registers the audio
 * types first, because the scenes name their components by type. One test builds a scene inside an
 * engine and inspects the components it gets; the other only validates a scene and expects an
 * error.
 */
#include "TestSandbox.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace bf;

namespace {

class AudioSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        RegisterAudioTypes();
        dir = test::TestSandbox::Current().dataFolder();
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        auto path = dir / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path goes back to the caller.
        std::ofstream(path) << text;
        return path;
    }
    std::filesystem::path dir;
};

TEST_F(AudioSceneTest, SceneFilesReferToClipsById) {
    // Registered before the scene is read, so that the id in the file has a clip behind it: a
    // tenth of a second at a constant level.
    AudioClips::RegisterRecipe("scene_hum", [] { return std::vector<float>(AudioClip::cSampleRate / 10, 0.25f); });
    auto path = Write("Sound.json", R"({ "objects": [
        { "name": "Main Camera", "components": [ { "type": "AudioListener" } ] },
        { "name": "BGM", "components": [ { "type": "AudioSource", "clip": { "asset": "scene_hum" }, "loop": true,
          "playOnAwake": true, "group": "Music", "volume": 0.5, "spatialBlend": 1 } ] } ] })");
    Engine engine;
    auto roots = SceneFile::Load(path)->Build(engine.CreateScene("Sound"));
    ASSERT_EQ(roots.size(), 2u);
    auto* source = roots[1]->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip, AudioClips::Get("scene_hum"));
    EXPECT_EQ(source->group, AudioGroup::Music);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->isPlaying()) << "play on awake";
    EXPECT_EQ(AudioListener::Current(), roots[0]->GetComponent<AudioListener>());
}

TEST_F(AudioSceneTest, AnUnknownClipIsASceneError) {
    auto path = Write("BadSound.json", R"({ "objects": [
        { "components": [ { "type": "AudioSource", "clip": { "asset": "kaboom" } } ] } ] })");
    try {
        SceneFile::Validate(path);
        // FAIL records a failure and returns rather than throwing a SceneError, so the catch below
        // can't swallow it.
        FAIL() << "no error";
    } catch (const SceneError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("kaboom"), std::string::npos) << what;
        // The error must also say where the bad reference sits: first object, first component, its
        // clip field.
        EXPECT_NE(what.find("/objects/0/components/0/clip"), std::string::npos) << what;
    }
}

} // namespace
