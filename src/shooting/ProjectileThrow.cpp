#include "shooting/ProjectileThrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/StableMath.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/TypeRegistry.h"
#include "shooting/PlayerControl.h"
#include "shooting/ShotRecorder.h"
#include "structure/HitBox.h"
#include "engine/core/Require.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace bf {
namespace {

constexpr float cDegToRad = 0.017453292f;
constexpr float cRayReach = 500.0f;
// Samples of a flight worked out before its line tests (a usual arc has about 20).
constexpr int cMostPlannedSamples = 4096;

} // namespace

void ProjectileThrow::Start() {
    InitializeComponents();
    if (useDefaultSetting)
        InitializeVariables();
}

void ProjectileThrow::InitializeComponents() {
    shootPoint = &gameObject();
    archObj.clear();
    line = GetComponent<LineRenderer>();
    if (!line)
        return;
    line->startWidth = endLineWidth;
    line->endWidth = startLineWidth;
    if (!line->material())
        line->SetMaterial(Material::Create("Sprites/Default"));
    ApplyArcGradient();
}

void ProjectileThrow::InitializeVariables() {
    showTrajectoryAlways = false;
    showTrajectory = true;
    showTrajectoryVertex = true;
    archLineCount = 50;
    archCalcInterval = 0.2f;
    GameObject* groundObject = GameObject::Find("Ground");
    if (groundObject == nullptr)
        throw NullReferenceError("ProjectileThrow: no object named \"Ground\" for the arc's height limit");
    archHeightLimit = groundObject->transform().position().y;
    throwAngle = 45.0f;
    startAlpha = 1.0f;
    endAlpha = 0.1f;
}

glm::vec3 ProjectileThrow::LaunchPoint() const {
    if (!shootPoint)
        throw NullReferenceError("shootPoint");
    return shootPoint->transform().position();
}

void ProjectileThrow::SetColor(int Index) {
    if (Index < 1 || Index > static_cast<int>(mMaterials.size()))
        throw std::out_of_range("ProjectileThrow.SetColor: material " + std::to_string(Index) + " of " +
                                std::to_string(mMaterials.size()));
    const std::shared_ptr<Material>& chosen = mMaterials[static_cast<size_t>(Index - 1)];
    // Every aim frame sets the same material again: only a change is handed on.
    if (Mat.size() == 1 && Mat.front() == chosen && line->materials() == Mat)
        return;
    Mat = {chosen};
    line->SetMaterials(Mat);
}

float ProjectileThrow::CalculateVectorFromAngle(const glm::vec3& pos, float angle) const {
    glm::vec3 p = LaunchPoint();
    float d = glm::length(glm::vec2(pos.x - p.x, pos.z - p.z));
    float h = pos.y - p.y;
    float theta = angle * cDegToRad;
    float g = Physics::gravity.y;
    float c = StableMath::Cos(theta);
    float s2 = d * (d * g) / (c * (c + c) * (h - d * StableMath::Tan(theta)));
    // A target at the launch point gives 0/0; infinities come from a target right on the line.
    if (!(s2 > 0.0f) || !std::isfinite(s2))
        return 0.0f;
    return std::sqrt(s2);
}

glm::vec3 ProjectileThrow::ConvertVectorToVector3(float speed, float angle, const glm::vec3& pos) const {
    glm::vec3 p = LaunchPoint();
    glm::vec3 dir = glm::normalize(glm::vec3(pos.x - p.x, 0.0f, pos.z - p.z));
    float theta = angle * cDegToRad;
    return speed * StableMath::Cos(theta) * dir + speed * StableMath::Sin(theta) * glm::vec3(0.0f, 1.0f, 0.0f);
}

void ProjectileThrow::CheckVector(const glm::vec3& hitPos, int speed, bool mIsLine) {
    if (throwAngle != 0.0f) {
        SetColor(1);
        spdVec = CalculateVectorFromAngle(hitPos, throwAngle);
        if (spdVec <= 0.0f) {
            Log::Info("impossible hit point");
            return;
        }
        shootVec = ConvertVectorToVector3(spdVec, throwAngle, hitPos);
        if (showTrajectory)
            DisplayTrajectory(hitPos);
        else
            line->SetPositionCount(0);
        return;
    }

    SetColor(mIsLine ? 2 : 1);
    glm::vec3 p = LaunchPoint();
    line->startWidth = endLineWidth;
    line->endWidth = startLineWidth;
    line->SetColors(glm::vec4(1.0f), glm::vec4(1.0f));
    line->SetPositionCount(2);
    line->SetPosition(0, p);

    uint32_t mask = Require(PlayerControl::mInstance, "PlayerControl").mCheckLayer;
    glm::vec3 toTarget = hitPos - p;
    glm::vec3 end = p + 3.0f * toTarget;
    RaycastHit hit;
    mLanding.reset();
    if (glm::length(toTarget) > 0.0f && Physics::Raycast(p, toTarget, hit, cRayReach, mask)) {
        end = hit.point;
        SetLanding(hit);
    }
    line->SetPosition(1, end);
    line->useWorldSpace = true;
    SetTiling(end.z);
    shootVec = toTarget * static_cast<float>(speed);
}

void ProjectileThrow::SetTiling(float farZ) {
    float x = farZ < 1.44f ? 0.2f : farZ / 10.0f;
    Require(line->material().get(), "line material").SetTextureScale("_MainTex", glm::vec2(x, 0.98f));
}

void ProjectileThrow::ApplyArcGradient() {
    // Every aim frame asks for the same gradient: it is built again only when its colours
    // change, and handed to the line only when the line holds another (the straight aim's).
    const std::array<glm::vec4, 2> ends{glm::vec4(glm::vec3(endColor), endAlpha), glm::vec4(glm::vec3(startColor), startAlpha)};
    if (!mArcGradient || mArcGradientEnds != ends) {
        Gradient gradient;
        gradient.SetKeys({{glm::vec3(endColor), 0.0f}, {glm::vec3(startColor), 1.0f}}, {{endAlpha, 0.0f}, {startAlpha, 1.0f}});
        mArcGradient = std::move(gradient);
        mArcGradientEnds = ends;
    }
    if (!(line->colorGradient == *mArcGradient))
        line->colorGradient = *mArcGradient;
}

void ProjectileThrow::ClearMarkers() {
    for (const Ref<GameObject>& marker : archObj)
        if (marker)
            Object::Destroy(marker.get());
}

void ProjectileThrow::PlaceMarker(const glm::vec3& point) {
    if (!markPref)
        throw NullReferenceError("ProjectileThrow.markPref");
    GameObject* marker = Instantiate(markPref, point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    archObj.push_back(marker);
    marker->transform().SetParent(&shootPoint->transform(), true);
}

void ProjectileThrow::SetLanding(const RaycastHit& hit) {
    ShotLanding landing;
    landing.point = hit.point;
    landing.normal = hit.normal;
    landing.onBlock = hit.collider != nullptr && hit.collider->GetComponentInParent<HitBox>() != nullptr;
    mLanding = landing;
}

std::optional<ShotLanding> ProjectileThrow::Landing() const {
    if (!line || line->positionCount() < 2)
        return std::nullopt;
    return mLanding;
}

void ProjectileThrow::DisplayTrajectory(const glm::vec3& hitPos) {
    ClearMarkers();
    archObj.clear();
    mLanding.reset();

    glm::vec3 p = LaunchPoint();
    float theta = throwAngle * cDegToRad;
    float vx = StableMath::Cos(theta) * spdVec;
    float vy = StableMath::Sin(theta) * spdVec;
    glm::vec3 dir = glm::normalize(glm::vec3(hitPos.x - p.x, 0.0f, hitPos.z - p.z));
    float g = Physics::gravity.y;

    // Kept between previews, so a drag allocates nothing.
    std::vector<glm::vec3>& points = mArcPoints;
    points.clear();
    if (p.y > archHeightLimit) {
        auto sample = [&](int i) {
            float t = archCalcInterval * static_cast<float>(i);
            float y = p.y + vy * t + t * (g * t) * 0.5f;
            return glm::vec3(p.x + dir.x * vx * t, y, p.z + dir.z * vx * t);
        };
        // A zero interval would never leave the launch point.
        auto last = [&](const glm::vec3& point) { return !(point.y > archHeightLimit) || !(archCalcInterval > 0.0f); };
        // The flight first (it needs no world), so that its line tests share one region; a
        // flight that does not come down soon (no gravity) is tested as it goes.
        std::vector<glm::vec3>& samples = mArcSamples;
        samples.clear();
        for (int i = 0; i < cMostPlannedSamples; ++i) {
            samples.push_back(sample(i));
            if (last(samples.back()))
                break;
        }
        std::optional<Physics::QueryRegion> region;
        if (last(samples.back())) {
            glm::vec3 low = samples.front(), high = samples.front();
            for (const glm::vec3& point : samples) {
                low = glm::min(low, point);
                high = glm::max(high, point);
            }
            region.emplace(low, high);
        }
        for (int i = 0;; ++i) {
            glm::vec3 point = static_cast<size_t>(i) < samples.size() ? samples[static_cast<size_t>(i)] : sample(i);
            RaycastHit hit;
            if (i >= 1 && Physics::Linecast(points.back(), point, hit)) {
                points.push_back(hit.point);
                SetLanding(hit);
                if (showTrajectoryVertex)
                    PlaceMarker(hit.point);
                break;
            }
            points.push_back(point);
            if (showTrajectoryVertex)
                PlaceMarker(point);
            if (last(point))
                break;
        }
    }
    std::reverse(points.begin(), points.end());

    line->startWidth = endLineWidth;
    line->endWidth = startLineWidth;
    ApplyArcGradient();
    size_t count = std::min(points.size(), static_cast<size_t>(std::max(archLineCount, 0)));
    points.resize(count);
    line->SetPositions(points);
    line->useWorldSpace = true;
    if (!points.empty())
        SetTiling(points.front().z);
}

void ProjectileThrow::Launch(const std::shared_ptr<const Template>& shootObj) {
    if (!shootObj)
        throw NullReferenceError("shootObj");
    if (!shootPoint)
        throw NullReferenceError("shootPoint");
    GameObject* projectile = Instantiate(*shootObj, LaunchPoint(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Rigidbody* body = projectile->GetComponent<Rigidbody>();
    if (body == nullptr)
        throw NullReferenceError("projectile template '" + shootObj->id() + "' has no Rigidbody");
    body->AddForce(shootVec * body->mass(), ForceMode::Impulse);
    ShotRecorder::OnLaunch(*projectile);
    Log::Infof("launched '{}'", shootObj->id());
}

std::optional<glm::vec3> ProjectileThrow::TargetUnder(const glm::vec3& screenPoint) const {
    Camera& camera = Require(Camera::main(), "main camera");
    RaycastHit hit;
    if (!Physics::Raycast(camera.ScreenPointToRay(screenPoint), hit, cRayReach, Physics::AllLayers))
        return std::nullopt;
    return camera.ScreenToWorldPoint(glm::vec3(screenPoint.x, screenPoint.y, hit.distance));
}

std::optional<glm::vec3> ProjectileThrow::ShootObject(const std::shared_ptr<const Template>& shootObj, const glm::vec3& hitPos,
                                                      std::optional<glm::vec3> lastTarget) {
    // Empty sky has no point to aim at; a made-up one (the world origin) would fire backwards.
    std::optional<glm::vec3> target = TargetUnder(hitPos);
    if (!target)
        target = lastTarget;
    if (!target) {
        Log::Info("nothing under the aim point: no launch");
        return std::nullopt;
    }
    CheckVector(*target, 3, true);
    Launch(shootObj);
    showTrajectoryAlways = true;
    line->SetPositionCount(0);
    ClearMarkers();
    return target;
}

void ProjectileThrow::ShootAtObject(const std::shared_ptr<const Template>& shootObj, const glm::vec3& hitPos) {
    CheckVector(hitPos, 3, true);
    Log::Infof("({:.2f}, {:.2f}, {:.2f})", hitPos.x, hitPos.y, hitPos.z);
    Launch(shootObj);
    if (showTrajectoryAlways) {
        line->SetPositionCount(0);
        ClearMarkers();
    }
}

void ProjectileThrow::RegisterType() {
    TypeRegistry::Register<ProjectileThrow>("ProjectileThrow")
        .Field("useDefaultSetting", &ProjectileThrow::useDefaultSetting)
        .Field("showTrajectory", &ProjectileThrow::showTrajectory)
        .Field("showTrajectoryVertex", &ProjectileThrow::showTrajectoryVertex)
        .Field("showTrajectoryAlways", &ProjectileThrow::showTrajectoryAlways)
        .Field("archLineCount", &ProjectileThrow::archLineCount)
        .Field("archCalcInterval", &ProjectileThrow::archCalcInterval)
        .Field("archHeightLimit", &ProjectileThrow::archHeightLimit)
        .Field("throwAngle", &ProjectileThrow::throwAngle)
        .Field("markPref", &ProjectileThrow::markPref)
        .Field("ground", &ProjectileThrow::ground)
        .Field("startLineWidth", &ProjectileThrow::startLineWidth)
        .Field("endLineWidth", &ProjectileThrow::endLineWidth)
        .Field("startColor", &ProjectileThrow::startColor)
        .Field("endColor", &ProjectileThrow::endColor)
        .Field("startAlpha", &ProjectileThrow::startAlpha)
        .Field("endAlpha", &ProjectileThrow::endAlpha)
        .Field("line", &ProjectileThrow::line)
        .Field("mMaterials", &ProjectileThrow::mMaterials);
}

} // namespace bf
