/*
 * Gives physics tests a live engine, builders for boxes and balls, and a log of the callbacks an
 * object gets. Box makes a collider without a body, while DynamicBox and Ball add a Rigidbody to
 * one. Step advances the world by itself, without an engine frame, so a test decides how much
 * simulated time passes.
 */
#pragma once

#include "TestSandbox.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bf::test {

/// Writes down every contact and trigger callback it receives.
class Recorder : public Behaviour {
public:
    struct Entry {
        std::string kind;
        std::string other;
        // Filled for contacts; trigger entries leave it default-made, since a trigger callback
        // brings no Collision.
        Collision collision;
    };
    std::vector<Entry> entries;

    void OnCollisionEnter(const Collision& c) override { entries.push_back({"enter", c.gameObject->name(), c}); }
    void OnTriggerEnter(Collider& other) override { entries.push_back({"trigger-enter", other.name(), {}}); }
    void OnTriggerExit(Collider& other) override { entries.push_back({"trigger-exit", other.name(), {}}); }

    // With `other` left empty the name is not compared, so Count("enter") covers contacts with
    // anything.
    int Count(const std::string& kind, const std::string& other = "") const {
        int n = 0;
        for (const Entry& e : entries)
            if (e.kind == kind && (other.empty() || e.other == other))
                ++n;
        return n;
    }
};

/// A headless engine in the sandbox and helpers to build small worlds.
class PhysicsTest : public SandboxTest {
protected:

    GameObject* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f)) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    Rigidbody* DynamicBox(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f)) {
        return Box(name, position, size)->AddComponent<Rigidbody>();
    }
    Rigidbody* Ball(const std::string& name, const glm::vec3& position, float radius) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go->AddComponent<Rigidbody>();
    }
    // The centre sits half a unit below zero, so the top face is at y = 0 and a unit box rests
    // with its centre at 0.5.
    GameObject* Ground() { return Box("Ground", glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(100.0f, 1.0f, 100.0f)); }
    // Steps are 0.02 s long: Step(50) is one second.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i)
            PhysicsWorld::Get().FixedStep(0.02f);
    }

    Engine engine;
};

} // namespace bf::test
