#include "shooting/ShotReplay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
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
    if (mInstance == nullptr || mInstance->mPlaying || !mInstance->isActiveAndEnabled() || recorder == nullptr ||
        Camera::main() == nullptr)
        return false;
    const ShotTrace& trace = recorder->trace();
    // Offered from the first blast on (the replay runs behind the recording), or once a shot
    // that blasted nothing has played out.
    return trace.sampleCount() > 0 && (trace.firstBlast() || !recorder->recording());
}

float ShotReplay::SpeedAt(float traceTime, std::optional<float> impact) {
    if (!impact)
        return 1.0f;
    const float slowFrom = *impact - cSlowLead;
    const float slowTo = *impact + cSlowAfter;
    if (traceTime < slowFrom)
        return 1.0f;
    if (traceTime < slowTo)
        return cSlowSpeed;
    const float ramp = std::min(1.0f, (traceTime - slowTo) / cRampSeconds);
    return cSlowSpeed + (1.0f - cSlowSpeed) * ramp;
}

void ShotReplay::Play() {
    if (!Begin())
        return;
    if (mLabel)
        mLabel->SetText("REPLAY  -  tap to return");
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
        mLabel->SetText(mFrames ? "SAVING REPLAY  -  tap to stop" : "REPLAY  -  tap to return");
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
    mGhosts.clear();
    mHidden.clear();
    BuildGhosts(trace);
    HideLiveEffects();
    mEffectsObject = GameObject::Create("ReplayEffects", mCamera->gameObject().scene());
    mEffects = BlastEffects::MakeSystems(*mEffectsObject);
    mNextBlast = 0;
    mHeldFor = 0.0f;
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

// Copies of the bodies not copied yet: a trace still being recorded gains bodies as it goes.
void ShotReplay::BuildGhosts(const ShotTrace& trace) {
    const ShotRecorder& recorder = *mRecorder;
    Scene* scene = mCamera->gameObject().scene();
    const size_t first = mGhosts.empty() ? 0 : mGhosts.back().body + 1;
    for (size_t i = first; i < trace.bodyCount(); ++i) {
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

// The live blasts' particles would show where the replay has not got to yet.
void ShotReplay::HideLiveEffects() {
    mHiddenEffects.clear();
    const std::vector<ParticleSystem*> live = ParticleSystem::All();
    for (ParticleSystem* effect : live) {
        effect->SetEnabled(false);
        mHiddenEffects.emplace_back(effect);
    }
}

// Each blast once, as the replay's clock reaches it.
void ShotReplay::PlayBlasts(float until) {
    std::span<const ShotTrace::Blast> blasts = mRecorder->trace().blasts();
    for (; mNextBlast < blasts.size() && blasts[mNextBlast].time <= until; ++mNextBlast) {
        const ShotTrace::Blast& blast = blasts[mNextBlast];
        BlastEffects::Emit(mEffects, blast.point, blast.normal, blast.colour, blast.radius);
    }
}

void ShotReplay::Show() {
    const ShotTrace& trace = mRecorder->trace();
    if (mGhosts.empty() || mGhosts.back().body + 1 < trace.bodyCount())
        BuildGhosts(trace);
    // Until the view turns to the fort, the framing follows what the recording has added.
    if (mRecorder->recording() && mClock < mCameraPlan->followEnd())
        mCameraPlan->Replan(trace, mCamera->fieldOfView);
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
    const ShotTrace& trace = mRecorder->trace();
    if (!mGhosts.empty() && mGhosts.back().body >= trace.bodyCount()) { // a new trace began underneath
        Stop();
        return;
    }
    // On the frames' own clock: a slow-motion victory underneath does not slow the replay.
    const float dt = Time::unscaledDeltaTime();
    mSpeed = SpeedAt(mClock, trace.firstBlast());
    mClock = std::min(mClock + dt * mSpeed, trace.duration());
    for (Ref<ParticleSystem>* effect : {&mEffects.flash, &mEffects.debris, &mEffects.dust})
        if (*effect)
            (*effect)->simulationSpeed = mSpeed;
    PlayBlasts(mClock);
    Show();
    if (mFrames)
        Capture();
    if (mRecorder->recording() || mClock < trace.duration())
        return;
    mHeldFor += dt;
    if (mHeldFor > cHoldSeconds)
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
    if (mEffectsObject)
        Object::Destroy(mEffectsObject.get());
    mEffects = {};
    for (Ref<ParticleSystem>& effect : mHiddenEffects)
        if (effect)
            effect->SetEnabled(true);
    mHiddenEffects.clear();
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
