#include "shooting/ShotReplay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "shooting/ReplayCamera.h"
#include "shooting/ReplayFrames.h"
#include "shooting/ShotRecorder.h"
#include "shooting/TraceCursor.h"
#include "data/BuildSettings.h"
#include "ui/SaveNotice.h"
#include "ui/UiCalls.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

namespace bf {
namespace {

// A replay that could not be saved says so, on screen and in the log, with the system's reason.
void ReportNotSaved(const std::exception& error) {
    const auto* system = dynamic_cast<const std::system_error*>(&error);
    std::string reason = system ? system->code().message() : error.what();
    Log::Errorf("replay not saved: {} ({})", reason, error.what());
    SaveNotice::Show("Replay not saved: " + reason);
}

} // namespace

ShotReplay* ShotReplay::mInstance = nullptr;

ShotReplay::ShotReplay() {
    Engine::SetExecutionOrder<ShotReplay>(cExecutionOrder);
    mInstance = this;
}

ShotReplay::~ShotReplay() {
    if (mInstance == this)
        mInstance = nullptr;
}

bool ShotReplay::CanPlay() {
    ShotRecorder* recorder = ShotRecorder::mInstance;
    // Offered once the shot has played out, so the replay shows it whole.
    return mInstance != nullptr && !mInstance->mPlaying && mInstance->isActiveAndEnabled() && recorder != nullptr &&
           !recorder->recording() && recorder->trace().sampleCount() > 0 && Camera::main() != nullptr;
}

void ShotReplay::Play() {
    if (!Begin())
        return;
    if (mLabel)
        mLabel->SetText("REPLAY  1/4 speed  -  tap to return");
}

void ShotReplay::Save() {
    if (!Begin())
        return;
    Renderer* renderer = Renderer::Current();
    if (renderer == nullptr || renderer->isNull()) {
        Log::Warning("replay: no pictures without a display; playing it only");
    } else {
        mFrames = std::make_unique<ReplayFrames>(DataFolder::Path(), ShotRecorder::mInstance->trace().duration());
        mSavedFrames = 0;
    }
    if (mLabel)
        mLabel->SetText(mFrames ? "SAVING REPLAY  -  tap to stop" : "REPLAY  1/4 speed  -  tap to return");
}

bool ShotReplay::Begin() {
    if (!CanPlay())
        return false;
    ShotRecorder& recorder = *ShotRecorder::mInstance;
    mRecorder = &recorder;
    const ShotTrace& trace = recorder.trace();
    mCamera = Camera::main();
    const Transform& view = mCamera->transform();
    mCursor = std::make_unique<TraceCursor>(trace);
    mCameraPlan = std::make_unique<ReplayCamera>(trace, TracePose{view.position(), view.rotation()}, mCamera->fieldOfView);
    BuildGhosts(trace);
    mInterfaceWasOn = mInterface && mInterface->enabled();
    if (mInterface)
        mInterface->SetEnabled(false);
    if (mOverlay)
        mOverlay->SetActive(true);
    mPlaying = true;
    mClock = 0.0f;
    Show();
    Log::Infof("replay: {:.2f} s of the last shot, {} bodies, {} poses", trace.duration(), trace.bodyCount(), trace.entryCount());
    return true;
}

void ShotReplay::BuildGhosts(const ShotTrace& trace) {
    const ShotRecorder& recorder = *mRecorder;
    Scene* scene = mCamera->gameObject().scene();
    mGhosts.clear();
    mHidden.clear();
    for (size_t i = 0; i < trace.bodyCount(); ++i) {
        // The real body stays where the simulation has it, out of sight.
        if (GameObject* live = recorder.Live(i))
            for (MeshRenderer* mesh : live->GetComponentsInChildren<MeshRenderer>())
                if (mesh->enabled()) {
                    mesh->SetEnabled(false);
                    mHidden.emplace_back(mesh);
                }
        for (const ShotTrace::Part& part : trace.parts(trace.body(i))) {
            GameObject* copy = GameObject::Create("ReplayCopy", scene);
            auto* mesh = copy->AddComponent<MeshRenderer>(part.mesh, part.color);
            mesh->castShadows = part.castShadows;
            mGhosts.push_back({copy, static_cast<uint32_t>(i), part});
        }
    }
}

void ShotReplay::Show() {
    mCursor->Seek(mClock);
    const auto& shown = mCursor->shown();
    for (Ghost& ghost : mGhosts) {
        if (!ghost.object)
            continue;
        const TraceCursor::Shown& body = shown[ghost.body];
        ghost.object->SetActive(body.visible);
        Transform& t = ghost.object->transform();
        t.SetPositionAndRotation(body.pose.position + body.pose.rotation * ghost.part.offset, body.pose.rotation * ghost.part.rotation);
        t.SetLocalScale(ghost.part.scale);
    }
    if (mCamera) {
        TracePose pose = mCameraPlan->At(*mCursor);
        mCamera->SetDrawPose(pose.position, pose.rotation);
    }
}

void ShotReplay::LateUpdate() {
    if (!mPlaying)
        return;
    if (!mCamera || !mRecorder) { // the level went away underneath
        Stop();
        return;
    }
    mClock += Time::deltaTime() * cSpeed;
    const float duration = mRecorder->trace().duration();
    Show();
    if (mFrames)
        Capture();
    if (mClock > duration + cHoldSeconds * cSpeed)
        Stop();
}

void ShotReplay::Capture() {
    if (!mFrames->Due(mClock))
        return;
    Renderer* renderer = Renderer::Current();
    try {
        PixelImage image = renderer->RenderToPixels({0, 0}, mCamera.get());
        mFrames->Write(image);
        mSavedFrames = mFrames->count();
    } catch (const std::exception& e) {
        ReportNotSaved(e);
        mFrames.reset(); // its pictures go with it
    }
    if (mFrames && mClock >= mRecorder->trace().duration())
        EndSave();
}

void ShotReplay::EndSave() {
    if (!mFrames)
        return;
    if (mFrames->count() > 0) {
        try {
            int keep = BuildSettings::KeepReplays();
            mFrames->Finish(keep);
            Log::Infof("replay saved: {} frames in {} (the newest {} replays are kept)", mFrames->count(),
                       mFrames->folder().string(), keep);
            SaveNotice::Show(fmt::format("Replay saved - the newest {} are kept", keep));
        } catch (const std::exception& e) {
            ReportNotSaved(e);
        }
    }
    mFrames.reset();
}

void ShotReplay::Stop() {
    if (!mPlaying)
        return;
    mPlaying = false;
    EndSave();
    for (Ghost& ghost : mGhosts)
        if (ghost.object)
            Object::Destroy(ghost.object.get());
    mGhosts.clear();
    for (Ref<MeshRenderer>& mesh : mHidden)
        if (mesh)
            mesh->SetEnabled(true);
    mHidden.clear();
    if (mCamera)
        mCamera->ClearDrawPose();
    if (mInterface && mInterfaceWasOn)
        mInterface->SetEnabled(true);
    if (mOverlay)
        mOverlay->SetActive(false);
    mCursor.reset();
    mCameraPlan.reset();
}

void ShotReplay::OnDisable() { Stop(); }

void ShotReplay::RegisterType() {
    Engine::SetExecutionOrder<ShotReplay>(cExecutionOrder);
    TypeRegistry::Register<ShotReplay>("ShotReplay")
        .Field("mOverlay", &ShotReplay::mOverlay)
        .Field("mLabel", &ShotReplay::mLabel)
        .Field("mInterface", &ShotReplay::mInterface);
    UiCalls::Register("ShotReplay.Play", &ShotReplay::Play);
    UiCalls::Register("ShotReplay.Save", &ShotReplay::Save);
    UiCalls::Register("ShotReplay.Stop", &ShotReplay::Stop);
}

} // namespace bf
