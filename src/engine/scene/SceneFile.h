#pragma once

#include "engine/scene/Template.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bf {

class GameObject;
class Scene;
struct ObjectDescription;

/// A parsed and checked scene file (`scenes/NAME.json`): root objects, templates and the
/// files it includes. Files are parsed once and kept; a file changed on disk is read again.
///
///   { "include": ["templates/projectiles.json"],          (paths inside scenes/)
///     "objects": [ { "name": "Cannon", "tag": "Untagged", "layer": 0, "active": true,
///                    "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1],  (local; Euler degrees)
///                    "components": [ { "type": "TouchManager", "enabled": true, "mSingleCount": 10,
///                                      "Ball": {"template": "Ball"}, "mCannonRoot": {"ref": "Cannon/Root"},
///                                      "mSingleClip": {"asset": "cannon_shot_1"},
///                                      "mHitbox": {"inChildren": "Structure"} } ],
///                    "children": [ ... ] },
///                  { "prefab": "Ball", "name": "Ball 2", "position": [1,0,0] } ],
///     "templates": { "Ball": { one object entry; its name defaults to the id } } }
///
/// Reference paths start at a root of the file; inside a template they start at the
/// template's root ("" or "." is the root itself) and bind to each new copy.
class SceneFile : public std::enable_shared_from_this<SceneFile> {
public:
    /// Largest scene file read; the biggest scene is a few hundred kilobytes.
    static constexpr size_t cMaxFileSize = size_t{16} << 20;
    /// Reads, parses and checks a file (includes too), or returns the kept copy.
    /// Throws SceneError naming the file and the JSON path of the first fault.
    static std::shared_ptr<SceneFile> Load(const std::filesystem::path& path);
    /// Checks a file afresh without building anything or needing an engine: syntax, types,
    /// fields, value types, templates, assets and every reference path. Throws SceneError.
    static void Validate(const std::filesystem::path& path);
    /// Forgets the kept files (templates already handed out stay valid).
    static void ClearCache();

    /// The file of a scene name in the content folder: `scenes/NAME.json`. Throws
    /// std::invalid_argument for names that could leave the folder ("../x", "a/b").
    static std::filesystem::path PathOfScene(const std::string& name);
    /// Makes SceneManager load scenes by name from the content folder's `scenes/`.
    static void InstallSceneSource();

    const std::filesystem::path& path() const { return mPath; }
    /// The path as shown in messages: relative to the content folder when inside it.
    const std::string& displayName() const { return mDisplayName; }
    /// A template by id, defined here or in an included file; null when none.
    std::shared_ptr<Template> GetTemplate(const std::string& id) const;
    /// Ids of the templates defined in this file itself.
    std::vector<std::string> TemplateIds() const;
    /// Builds the file's objects into `scene` inside one build, so Awake and OnEnable run once
    /// every field and reference is set. Returns the root objects. Needs a running Engine.
    std::vector<GameObject*> Build(Scene& scene) const;

    /// Use Load.
    SceneFile(std::filesystem::path path, std::string displayName);
    ~SceneFile();

private:
    friend class SceneBuild;
    static std::shared_ptr<SceneFile> LoadFile(const std::filesystem::path& requested,
                                               std::vector<std::filesystem::path>& loading, bool useCache);
    void Read(nlohmann::json document, std::filesystem::file_time_type writeTime, std::vector<std::filesystem::path>& loading);
    void Parse(std::vector<std::filesystem::path>& loading);
    void Check() const;
    bool Fresh() const;
    /// Every template id visible here, with the file defining it.
    void CollectDefinitions(std::map<std::string, const SceneFile*>& out) const;

    std::filesystem::path mPath;
    std::string mDisplayName;
    std::filesystem::file_time_type mWriteTime{};
    std::unique_ptr<nlohmann::json> mDocument; // behind a pointer, so includers need no JSON library
    std::vector<std::shared_ptr<SceneFile>> mIncludes;
    std::map<std::string, Template> mTemplates;
    std::vector<std::shared_ptr<const ObjectDescription>> mObjects;
};

} // namespace bf
