#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace bf::test {

/// Records the callbacks it receives into a shared journal, as "name.Callback".
class Recorder : public Behaviour {
public:
    std::vector<std::string>* journal = nullptr;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

protected:
    void Note(const std::string& what) {
        if (journal != nullptr)
            journal->push_back(name() + "." + what);
    }
};

inline Recorder* MakeRecorder(const std::string& name, std::vector<std::string>& journal, GameObject* parent = nullptr) {
    GameObject* object = GameObject::Create(name);
    if (parent != nullptr)
        object->transform().SetParent(&parent->transform());
    Engine::Current().BeginBuild(); // journal must be set before Awake
    auto* recorder = object->AddComponent<Recorder>();
    recorder->journal = &journal;
    Engine::Current().EndBuild();
    return recorder;
}

} // namespace bf::test
