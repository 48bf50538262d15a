#include "engine/scene/SceneFile.h"

#include "engine/core/BoundedFile.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/ContentFolder.h"
#include "engine/scene/FieldContext.h"
#include "engine/scene/ObjectDescription.h"
#include "engine/scene/SceneBuild.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <mutex>
#include <set>

namespace bf {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct Cache {
    std::recursive_mutex mutex; // includes load recursively
    std::map<fs::path, std::shared_ptr<SceneFile>> files;
};

Cache& Files() {
    static Cache cache;
    return cache;
}

std::string DisplayNameOf(const fs::path& path) {
    fs::path relative = path.lexically_relative(ContentFolder::Path().lexically_normal());
    if (!relative.empty() && *relative.begin() != "..")
        return relative.generic_string();
    return path.generic_string();
}

// Reads the checked parts of object entries; the field values are checked by a dry run later.
class DescriptionReader {
public:
    explicit DescriptionReader(const SceneFile& file) : mFile(file) {}

    [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const {
        throw SceneError(mFile.displayName(), pointer, message);
    }

    ObjectDescription ReadObject(const json& value, const std::string& pointer) const {
        if (!value.is_object())
            Fail(pointer, "expected an object entry, got " + DescribeJson(value));
        ObjectDescription description;
        description.pointer = pointer;
        bool prefab = value.contains("prefab");
        for (const auto& [key, member] : value.items()) {
            std::string at = pointer + "/" + EscapePointerToken(key);
            if (key == "name")
                description.header.name = ReadString(member, at);
            else if (key == "tag")
                description.header.tag = ReadString(member, at);
            else if (key == "layer")
                description.header.layer = ReadLayer(member, at);
            else if (key == "active")
                description.header.active = ReadBool(member, at);
            else if (key == "position")
                description.header.position = ReadVec3(member, at);
            else if (key == "rotation")
                description.header.rotation = ReadVec3(member, at);
            else if (key == "scale")
                description.header.scale = ReadVec3(member, at);
            else if (key == "prefab") {
                description.prefabId = ReadString(member, at);
                if (description.prefabId.empty())
                    Fail(at, "empty template id");
            } else if (key == "components" && !prefab)
                description.components = ReadComponents(member, at);
            else if (key == "children" && !prefab)
                description.children = ReadChildren(member, at);
            else if (prefab)
                Fail(at, "unknown key '" + key + "' of a prefab entry (it takes name, tag, layer, active, position, rotation, scale)");
            else
                Fail(at, "unknown key '" + key +
                             "' of an object (expected name, tag, layer, active, position, rotation, scale, components, children, prefab)");
        }
        return description;
    }

private:
    std::string ReadString(const json& value, const std::string& pointer) const {
        if (!value.is_string())
            Fail(pointer, "expected a string, got " + DescribeJson(value));
        return value.get<std::string>();
    }
    bool ReadBool(const json& value, const std::string& pointer) const {
        if (!value.is_boolean())
            Fail(pointer, "expected true or false, got " + DescribeJson(value));
        return value.get<bool>();
    }
    int ReadLayer(const json& value, const std::string& pointer) const {
        if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 31)
            Fail(pointer, "expected a layer from 0 to 31, got " + value.dump());
        return value.get<int>();
    }
    glm::vec3 ReadVec3(const json& value, const std::string& pointer) const {
        if (!value.is_array() || value.size() != 3 || !std::all_of(value.begin(), value.end(), [](const json& v) { return IsFloatNumber(v); }))
            Fail(pointer, "expected [x, y, z], got " + (value.is_array() ? value.dump() : DescribeJson(value)));
        return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    }
    std::vector<ObjectDescription> ReadChildren(const json& value, const std::string& pointer) const {
        if (!value.is_array())
            Fail(pointer, "expected an array of objects, got " + DescribeJson(value));
        std::vector<ObjectDescription> children;
        for (size_t i = 0; i < value.size(); ++i)
            children.push_back(ReadObject(value[i], pointer + "/" + std::to_string(i)));
        return children;
    }
    std::vector<ComponentDescription> ReadComponents(const json& value, const std::string& pointer) const {
        if (!value.is_array())
            Fail(pointer, "expected an array of components, got " + DescribeJson(value));
        std::vector<ComponentDescription> components;
        for (size_t i = 0; i < value.size(); ++i)
            components.push_back(ReadComponent(value[i], pointer + "/" + std::to_string(i)));
        return components;
    }
    ComponentDescription ReadComponent(const json& value, const std::string& pointer) const {
        if (!value.is_object())
            Fail(pointer, "expected a component {\"type\": name, fields...}, got " + DescribeJson(value));
        if (!value.contains("type"))
            Fail(pointer, "component without \"type\"");
        const json& typeValue = value["type"];
        if (!typeValue.is_string())
            Fail(pointer + "/type", "expected a type name, got " + DescribeJson(typeValue));
        const std::string& typeName = typeValue.get_ref<const std::string&>();
        ComponentDescription component;
        component.pointer = pointer;
        component.type = TypeRegistry::Find(typeName);
        if (component.type == nullptr)
            Fail(pointer + "/type", "unknown type '" + typeName + "'" +
                                        (typeName == "Transform" ? " (the transform is set by position, rotation and scale)" : ""));
        if (!component.type->creatable())
            Fail(pointer + "/type", "type '" + typeName + "' cannot be created (it only lends its fields to others)");
        for (const auto& [key, member] : value.items()) {
            std::string at = pointer + "/" + EscapePointerToken(key);
            if (key == "type")
                continue;
            if (key == "enabled") {
                component.enabled = ReadBool(member, at);
                continue;
            }
            if (component.type->FindField(key) == nullptr)
                Fail(at, "unknown field '" + key + "' of " + typeName);
            component.fields.push_back({key, &member, at});
        }
        return component;
    }

    const SceneFile& mFile;
};

void LinkPrefabs(ObjectDescription& description, const SceneFile& file) {
    if (!description.prefabId.empty()) {
        auto found = file.GetTemplate(description.prefabId);
        if (!found)
            throw SceneError(file.displayName(), description.pointer + "/prefab", "unknown template '" + description.prefabId + "'");
        description.prefab = found.get();
    }
    for (auto& child : description.children)
        LinkPrefabs(child, file);
}

} // namespace

SceneFile::SceneFile(fs::path path, std::string displayName) : mPath(std::move(path)), mDisplayName(std::move(displayName)) {}

SceneFile::~SceneFile() = default;

std::shared_ptr<SceneFile> SceneFile::Load(const fs::path& path) {
    std::vector<fs::path> loading;
    return LoadFile(path, loading, true);
}

void SceneFile::Validate(const fs::path& path) {
    std::vector<fs::path> loading;
    LoadFile(path, loading, false);
}

void SceneFile::ClearCache() {
    Cache& cache = Files();
    std::map<fs::path, std::shared_ptr<SceneFile>> files;
    std::lock_guard lock(cache.mutex);
    files.swap(cache.files);
}

namespace {

// "[json.exception.out_of_range.406] number overflow..." without the library's label.
std::string WithoutJsonPrefix(std::string what) {
    if (size_t bracket = what.find("] "); bracket != std::string::npos)
        what.erase(0, bracket + 2);
    return what;
}

// Follows the parser through the document, so that an error it raises on a value can name
// the JSON pointer of that value.
class ParsePath {
public:
    bool Step(json::parse_event_t event, const json& parsed) {
        using E = json::parse_event_t;
        switch (event) {
        case E::object_start:
        case E::array_start:
            mFrames.push_back({event == E::array_start, "", 0});
            break;
        case E::key:
            mFrames.back().key = parsed.get<std::string>();
            break;
        case E::object_end:
        case E::array_end:
            mFrames.pop_back();
            Advance();
            break;
        case E::value:
            Advance();
            break;
        }
        return true;
    }

    std::string Pointer() const {
        std::string pointer;
        for (const Frame& frame : mFrames)
            pointer += "/" + (frame.array ? std::to_string(frame.index) : EscapePointerToken(frame.key));
        return pointer;
    }

private:
    struct Frame {
        bool array;
        std::string key;
        size_t index;
    };

    void Advance() {
        if (!mFrames.empty() && mFrames.back().array)
            ++mFrames.back().index;
    }

    std::vector<Frame> mFrames;
};

} // namespace

std::shared_ptr<SceneFile> SceneFile::LoadFile(const fs::path& requested, std::vector<fs::path>& loading, bool useCache) {
    fs::path path = fs::absolute(requested).lexically_normal();
    Cache& cache = Files();
    std::lock_guard lock(cache.mutex);
    if (useCache)
        if (auto it = cache.files.find(path); it != cache.files.end() && it->second->Fresh())
            return it->second;

    auto file = std::make_shared<SceneFile>(path, DisplayNameOf(path));
    std::error_code error;
    auto writeTime = fs::last_write_time(path, error);
    std::string text;
    try {
        text = BoundedFile::Read(path, cMaxFileSize);
    } catch (const std::system_error& e) {
        int code = e.code().value();
        throw SceneError(file->displayName(), "",
                         code == EFBIG    ? "larger than " + BoundedFile::SizeText(cMaxFileSize) + ", the most a scene file may hold"
                         : code == EINVAL ? std::string("not a regular file")
                         : code == ENOENT ? std::string("cannot read the file")
                                          : "cannot read the file: " + e.code().message());
    }
    if (error)
        throw SceneError(file->displayName(), "", "cannot read the file");
    json document;
    ParsePath where;
    try {
        document = json::parse(text, [&where](int, json::parse_event_t event, json& parsed) { return where.Step(event, parsed); });
    } catch (const json::parse_error& e) {
        throw SceneError(file->displayName(), "", WithoutJsonPrefix(e.what()));
    } catch (const json::exception& e) {
        // A number beyond a double ("1e99999") fails while the text is read: the path of the
        // value being read tells where.
        throw SceneError(file->displayName(), where.Pointer(), WithoutJsonPrefix(e.what()));
    }
    loading.push_back(path);
    try {
        file->Read(std::move(document), writeTime, loading);
    } catch (...) {
        loading.pop_back();
        throw;
    }
    loading.pop_back();
    if (useCache)
        cache.files[path] = file;
    return file;
}

void SceneFile::Read(json document, fs::file_time_type writeTime, std::vector<fs::path>& loading) {
    mWriteTime = writeTime;
    mDocument = std::make_unique<json>(std::move(document));
    Parse(loading);
    Check();
}

void SceneFile::Parse(std::vector<fs::path>& loading) {
    const json& document = *mDocument;
    if (!document.is_object())
        throw SceneError(mDisplayName, "", "expected an object with \"objects\", \"templates\" and \"include\"");
    for (const auto& [key, value] : document.items())
        if (key != "objects" && key != "templates" && key != "include")
            throw SceneError(mDisplayName, "/" + EscapePointerToken(key),
                             "unknown key '" + key + "' (expected objects, templates, include)");

    if (auto it = document.find("include"); it != document.end()) {
        if (!it->is_array())
            throw SceneError(mDisplayName, "/include", "expected an array of file names, got " + DescribeJson(*it));
        std::map<std::string, const SceneFile*> visible;
        for (size_t i = 0; i < it->size(); ++i) {
            std::string at = "/include/" + std::to_string(i);
            const json& entry = (*it)[i];
            if (!entry.is_string())
                throw SceneError(mDisplayName, at, "expected a file name, got " + DescribeJson(entry));
            fs::path relative = fs::path(entry.get<std::string>()).lexically_normal();
            if (relative.empty() || relative.is_absolute() || *relative.begin() == "..")
                throw SceneError(mDisplayName, at, "'" + entry.get<std::string>() + "' is not a file inside scenes/");
            fs::path target = (ContentFolder::Scenes() / relative).lexically_normal();
            if (std::find(loading.begin(), loading.end(), target) != loading.end())
                throw SceneError(mDisplayName, at, "'" + entry.get<std::string>() + "' includes this file again");
            std::error_code error;
            if (!fs::is_regular_file(target, error))
                throw SceneError(mDisplayName, at, "no file '" + DisplayNameOf(target) + "'");
            auto included = LoadFile(target, loading, true);
            std::map<std::string, const SceneFile*> definitions;
            included->CollectDefinitions(definitions);
            for (const auto& [id, owner] : definitions) {
                auto [known, inserted] = visible.emplace(id, owner);
                if (!inserted && known->second != owner)
                    throw SceneError(mDisplayName, at,
                                     "template '" + id + "' is defined in both " + known->second->displayName() + " and " + owner->displayName());
            }
            mIncludes.push_back(std::move(included));
        }
    }

    DescriptionReader reader(*this);
    if (auto it = document.find("templates"); it != document.end()) {
        if (!it->is_object())
            throw SceneError(mDisplayName, "/templates", "expected an object of templates by id, got " + DescribeJson(*it));
        for (const auto& [id, value] : it->items()) {
            std::string at = "/templates/" + EscapePointerToken(id);
            if (id.empty())
                throw SceneError(mDisplayName, at, "empty template id");
            for (const auto& include : mIncludes)
                if (auto other = include->GetTemplate(id))
                    throw SceneError(mDisplayName, at, "template '" + id + "' is also defined in " + other->file().displayName());
            auto root = std::make_shared<ObjectDescription>(reader.ReadObject(value, at));
            if (!root->header.name && root->prefabId.empty())
                root->header.name = id;
            mTemplates.emplace(std::piecewise_construct, std::forward_as_tuple(id), std::forward_as_tuple(id, *this, root));
        }
    }

    if (auto it = document.find("objects"); it != document.end()) {
        if (!it->is_array())
            throw SceneError(mDisplayName, "/objects", "expected an array of objects, got " + DescribeJson(*it));
        for (size_t i = 0; i < it->size(); ++i)
            mObjects.push_back(std::make_shared<ObjectDescription>(reader.ReadObject((*it)[i], "/objects/" + std::to_string(i))));
    }

    for (auto& [id, source] : mTemplates)
        LinkPrefabs(const_cast<ObjectDescription&>(source.root()), *this);
    for (auto& object : mObjects)
        LinkPrefabs(const_cast<ObjectDescription&>(*object), *this);
}

void SceneFile::Check() const {
    {
        SceneBuild build(true);
        build.AddFile(*this, nullptr);
        build.Finish();
    }
    for (const auto& [id, source] : mTemplates) {
        SceneBuild build(true);
        build.AddTemplate(source, nullptr, nullptr);
        build.Finish();
    }
}

bool SceneFile::Fresh() const {
    std::error_code error;
    auto writeTime = fs::last_write_time(mPath, error);
    if (error || writeTime != mWriteTime)
        return false;
    return std::all_of(mIncludes.begin(), mIncludes.end(), [](const auto& include) { return include->Fresh(); });
}

std::shared_ptr<Template> SceneFile::GetTemplate(const std::string& id) const {
    if (auto it = mTemplates.find(id); it != mTemplates.end()) {
        // Shares ownership of the file: the template lives inside it.
        auto self = std::const_pointer_cast<SceneFile>(shared_from_this());
        return std::shared_ptr<Template>(self, const_cast<Template*>(&it->second));
    }
    for (const auto& include : mIncludes)
        if (auto found = include->GetTemplate(id))
            return found;
    return nullptr;
}

std::vector<std::string> SceneFile::TemplateIds() const {
    std::vector<std::string> ids;
    for (const auto& [id, source] : mTemplates)
        ids.push_back(id);
    return ids;
}

void SceneFile::CollectDefinitions(std::map<std::string, const SceneFile*>& out) const {
    for (const auto& [id, source] : mTemplates)
        out.emplace(id, this);
    for (const auto& include : mIncludes)
        include->CollectDefinitions(out);
}

std::vector<GameObject*> SceneFile::Build(Scene& scene) const {
    Engine& engine = Engine::Current();
    engine.BeginBuild();
    SceneBuild build(false);
    std::vector<GameObject*> roots;
    try {
        roots = build.AddFile(*this, &scene);
        build.Finish();
    } catch (...) {
        build.Abort();
        engine.EndBuild();
        throw;
    }
    engine.EndBuild();
    return roots;
}

fs::path SceneFile::PathOfScene(const std::string& name) {
    bool valid = !name.empty() && name[0] != '.' &&
                 std::all_of(name.begin(), name.end(), [](char c) {
                     return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                            c == '.' || c == ' ';
                 });
    if (!valid)
        throw std::invalid_argument("'" + name + "' is not a scene name");
    return ContentFolder::Scenes() / (name + ".json");
}

void SceneFile::InstallSceneSource() {
    SceneManager::SetSource([](const std::string& name) -> SceneManager::Builder {
        fs::path path;
        try {
            path = PathOfScene(name);
        } catch (const std::invalid_argument&) {
            return nullptr;
        }
        std::error_code error;
        if (!fs::is_regular_file(path, error))
            return nullptr;
        return [path](Scene& scene) { Load(path)->Build(scene); };
    });
}

} // namespace bf
