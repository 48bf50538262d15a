/*
 * Gives the scene tests their common ground: components with many kinds of field, the registration
 * that lets JSON name them, and a fixture with its own content folder and engine. SetUp registers
 * types and assets before it makes the engine; tests then write their files and load them. Flags
 * that Probe sets in Awake tell a test which fields were already filled at that moment.
 */
#pragma once

#include "TestSandbox.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/ContentFolder.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace bf::test {

enum class Kind { single = 0, four = 1, pierce = 2, laser = 3 };

/// Stands in for an audio clip or any other asset.
struct Clip {
    std::string id;
};

/// A component others refer to.
class Target : public Behaviour {
public:
    int mId = 0;
};

// Being a Target, it can also sit in a Ref<Target>.
class SpecialTarget : public Target {
public:
    float mBonus = 0.0f;
};

/// Carries a field of every kind that scenes set, and notes in Awake what it saw.
class Probe : public Behaviour {
public:
    bool mFlag = false;
    int mCount = 0;
    float mSpeed = 0.0f;
    double mPrecise = 0.0;
    std::string mLabel;
    Kind mKind = Kind::single;
    Kind mKindByNumber = Kind::single;
    glm::vec2 mSize{0.0f};
    glm::vec3 mOffset{0.0f};
    glm::vec4 mTint{0.0f};
    glm::vec4 mColour{0.0f};
    // glm takes w first, so this is the identity rotation.
    glm::quat mTurn{1.0f, 0.0f, 0.0f, 0.0f};
    Ref<GameObject> mObject;
    Ref<Transform> mRoot;
    Ref<Target> mTarget;
    std::shared_ptr<Template> mBall;
    std::shared_ptr<Clip> mClip;
    std::vector<int> mCounts;
    std::vector<std::vector<int>> mGrid;
    std::vector<Ref<Target>> mTargets;
    std::vector<Ref<Target>> mAllTargets;
    std::vector<std::shared_ptr<Template>> mBalls;
    float mMass = 0.0f;
    // Set by SetMass, not by Awake: tells whether mTarget was already filled when the mass
    // arrived.
    bool mMassSetWithTarget = false;

    bool mAwakeRan = false;
    bool mAwakeSawTarget = false;
    bool mAwakeSawObject = false;
    bool mAwakeSawMass = false;

    // Registered as a property, so setting "mMass" runs this code instead of writing a field, and
    // the order of references and properties can be observed.
    void SetMass(float mass) {
        mMass = mass;
        mMassSetWithTarget = static_cast<bool>(mTarget);
    }
    void Awake() override {
        mAwakeRan = true;
        mAwakeSawTarget = static_cast<bool>(mTarget);
        mAwakeSawObject = static_cast<bool>(mObject);
        // A mass of 0 looks the same as one never set, so a test of this flag needs another value,
        // such as the 2 in the Ball template.
        mAwakeSawMass = mMass != 0.0f;
    }
};

inline void RegisterTestTypes() {
    EnumNames<Kind>::Set({{"single", Kind::single}, {"four", Kind::four}, {"pierce", Kind::pierce}, {"laser", Kind::laser}});
    TypeRegistry::Register<Target>().Field("mId", &Target::mId);
    // Inherit goes by the registered name "Target", so mId need not be listed again here.
    TypeRegistry::Register<SpecialTarget>().Inherit("Target").Field("mBonus", &SpecialTarget::mBonus);
    TypeRegistry::Register<Probe>()
        .Field("mFlag", &Probe::mFlag)
        .Field("mCount", &Probe::mCount)
        .Field("mSpeed", &Probe::mSpeed)
        .Field("mPrecise", &Probe::mPrecise)
        .Field("mLabel", &Probe::mLabel)
        .Field("mKind", &Probe::mKind)
        .Field("mKindByNumber", &Probe::mKindByNumber)
        .Field("mSize", &Probe::mSize)
        .Field("mOffset", &Probe::mOffset)
        .Field("mTint", &Probe::mTint)
        .Field("mColour", &Probe::mColour)
        .Field("mTurn", &Probe::mTurn)
        .Field("mObject", &Probe::mObject)
        .Field("mRoot", &Probe::mRoot)
        .Field("mTarget", &Probe::mTarget)
        .Field("mBall", &Probe::mBall)
        .Field("mClip", &Probe::mClip)
        .Field("mCounts", &Probe::mCounts)
        .Field("mGrid", &Probe::mGrid)
        .Field("mTargets", &Probe::mTargets)
        .Field("mAllTargets", &Probe::mAllTargets)
        .Field("mBalls", &Probe::mBalls)
        .Property("mMass", &Probe::SetMass);
}

/// The sandbox with a content folder of its own (`scenes/`, `config/`), an engine, the test
/// types and a few assets.
class SceneFixture : public SandboxTest {
protected:
    void SetUp() override {
        mContent = mSandbox.UseOwnContent();
        RegisterTestTypes();
        for (const char* id : {"shot_1", "shot_2", "unlock"})
            AssetLibrary::Register<Clip>(id, std::make_shared<Clip>(Clip{id}));
        // Read once, here: a fixture that wants no engine must clear mWantEngine before this SetUp
        // runs.
        if (mWantEngine)
            mEngine = std::make_unique<Engine>();
    }
    // Ends the engine before any fixture is destructed, so members of derived fixtures still exist
    // while its objects go.
    void TearDown() override { mEngine.reset(); }

    /// Writes `scenes/<relative>` and returns its path.
    std::filesystem::path Write(const std::string& relative, const std::string& text) {
        std::filesystem::path path = mContent / "scenes" / relative;
        // The relative path may hold folders, as "templates/projectiles.json" does.
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete on
        // return. An existing file is replaced.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }

    bool mWantEngine = true;
    std::filesystem::path mContent;
    std::unique_ptr<Engine> mEngine;
};

} // namespace bf::test
