#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace bf {

/// An empty scene drawn through SDL's offscreen driver, with the main camera a test places.
class OffscreenSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Input::Reset();
        engine = std::make_unique<Engine>();
        SceneManager::RegisterBuilder("Known", [](Scene&) {});
        SceneManager::LoadSceneNow("Known");
        GraphicsOptions options;
        options.headless = false;
        options.offscreen = true;
        renderer = &Renderer::Install(*engine, options);
    }
    void TearDown() override {
        engine.reset();
        Input::Reset();
    }

    /// The main camera at the origin, looking along +Z.
    Camera* AddMainCamera() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        return cam->AddComponent<Camera>();
    }
    /// The main camera at `position` looking at `target`.
    Camera* AddMainCamera(const glm::vec3& position, const glm::vec3& target) {
        Camera* camera = AddMainCamera();
        camera->transform().SetPosition(position);
        camera->transform().LookAt(target);
        return camera;
    }

    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
};

} // namespace bf
