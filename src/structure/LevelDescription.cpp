#include "structure/LevelDescription.h"

#include "structure/BlockMaterial.h"
#include "structure/StructureLayout.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace bf {
namespace {

using nlohmann::json;
using Path = std::vector<std::string>;

Path Append(Path path, const std::string& token) {
    path.push_back(token);
    return path;
}

[[noreturn]] void Fail(const Path& path, const std::string& message) { throw DescriptionError(path, message); }

std::string Join(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

template <typename E>
struct Names {
    std::vector<std::pair<std::string, E>> table;
    E Read(const json& value, const Path& path, const char* what) const {
        if (!value.is_string())
            Fail(path, std::string("expected ") + what + " name, got " + DescribeJson(value));
        std::vector<std::string> known;
        for (const auto& [name, e] : table) {
            if (name == value.get_ref<const std::string&>())
                return e;
            known.push_back(name);
        }
        Fail(path, "unknown " + std::string(what) + " '" + value.get<std::string>() + "' (one of " + Join(known) + ")");
    }
};

using Shape = LevelDescription::Shape;
using Collapse = LevelDescription::Collapse;

const Names<Shape> cShapes{{{"wall", Shape::wall},
                            {"floor", Shape::wall},
                            {"tower", Shape::tower},
                            {"pillars", Shape::pillars},
                            {"battlements", Shape::battlements},
                            {"pyramid", Shape::pyramid},
                            {"stepped", Shape::stepped},
                            {"arch", Shape::arch}}};
const Names<Collapse> cCollapses{{{"columns", Collapse::columns}, {"inwards", Collapse::inwards}, {"rows", Collapse::rows}}};

// Reads one object's members, refusing keys it does not know.
class Reader {
public:
    Reader(const json& value, Path path, const char* what) : mValue(value), mPath(std::move(path)) {
        if (!value.is_object())
            Fail(mPath, std::string("expected ") + what + " (an object), got " + DescribeJson(value));
    }

    void Allow(std::initializer_list<const char*> keys, const std::string& purpose) {
        for (const auto& item : mValue.items()) {
            const std::string& key = item.key();
            bool known = std::any_of(keys.begin(), keys.end(), [&key](const char* k) { return key == k; });
            if (!known)
                Fail(At(key), "unknown key '" + key + "' " + purpose);
        }
    }
    bool Has(const char* key) const { return mValue.contains(key); }
    Path At(const std::string& key) const { return Append(mPath, key); }
    const Path& path() const { return mPath; }
    const json& Get(const char* key) const {
        if (!Has(key))
            Fail(mPath, std::string("missing \"") + key + "\"");
        return mValue.at(key);
    }

    std::string String(const char* key) const {
        const json& v = Get(key);
        if (!v.is_string() || v.get_ref<const std::string&>().empty())
            Fail(At(key), "expected a non-empty string, got " + DescribeJson(v));
        return v.get<std::string>();
    }
    int Int(const char* key, int least) const {
        const json& v = Get(key);
        if (!v.is_number_integer())
            Fail(At(key), "expected a whole number, got " + DescribeJson(v));
        if (v.get<int64_t>() < least || v.get<int64_t>() > 10000)
            Fail(At(key), "expected a whole number from " + std::to_string(least) + " to 10000, got " + v.dump());
        return v.get<int>();
    }
    float Positive(const char* key) const {
        const json& v = Get(key);
        if (!v.is_number() || !(v.get<double>() > 0.0) || v.get<double>() > 1e4)
            Fail(At(key), "expected a number above 0, got " + (v.is_number() ? v.dump() : DescribeJson(v)));
        return v.get<float>();
    }
    glm::vec3 Vec3(const char* key, bool positive) const {
        const json& v = Get(key);
        if (!v.is_array() || v.size() != 3 || !std::all_of(v.begin(), v.end(), [](const json& n) { return n.is_number(); }))
            Fail(At(key), "expected [x, y, z], got " + (v.is_array() ? v.dump() : DescribeJson(v)));
        if (!std::all_of(v.begin(), v.end(), [](const json& n) { return std::abs(n.get<double>()) <= 1e4; }))
            Fail(At(key), "expected three numbers within 10000, got " + v.dump());
        glm::vec3 out(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
        for (int i = 0; i < 3; ++i)
            if ((positive && !(out[i] > 0.0f)) || std::abs(out[i]) > 1e4f)
                Fail(At(key), (positive ? "expected three numbers above 0, got " : "expected three numbers within 10000, got ") + v.dump());
        return out;
    }
    glm::ivec3 Cells(const char* key) const {
        const json& v = Get(key);
        if (!v.is_array() || v.size() != 3 ||
            !std::all_of(v.begin(), v.end(), [](const json& n) { return n.is_number_integer() && n.get<int64_t>() >= 1 && n.get<int64_t>() <= 1000; }))
            Fail(At(key), "expected three whole numbers of cells from 1 to 1000, got " + (v.is_array() ? v.dump() : DescribeJson(v)));
        return {v[0].get<int>(), v[1].get<int>(), v[2].get<int>()};
    }

private:
    const json& mValue;
    Path mPath;
};

const char* ShapeName(Shape shape) {
    for (const auto& [name, s] : cShapes.table)
        if (s == shape)
            return name.c_str();
    return "?";
}

void RefuseUnless(const Reader& reader, const char* key, bool allowed, Shape shape) {
    if (reader.Has(key) && !allowed)
        Fail(reader.At(key), "'" + std::string(key) + "' does not apply to a " + ShapeName(shape));
}

struct Grouping {
    glm::ivec3 cells{2, 4, 1};
    int blocks = 0;
};

// "group": [x, y, z] cells of a tile, or a number of blocks.
Grouping ReadGrouping(const Reader& r, Grouping fallback) {
    if (!r.Has("group"))
        return fallback;
    Grouping grouping;
    if (r.Get("group").is_number())
        grouping.blocks = r.Int("group", 8);
    else
        grouping.cells = r.Cells("group");
    return grouping;
}

LevelDescription::Part ReadPart(const json& value, const Path& path, int index, Grouping defaultGroup, Collapse defaultCollapse) {
    Reader r(value, path, "a part");
    r.Allow({"name", "shape", "at", "size", "count", "gap", "step", "opening", "rise", "group", "collapse"},
            "of a part (expected name, shape, at, size, group, collapse; count and gap for pillars; step for pyramid and "
            "stepped; opening and rise for an arch)");
    LevelDescription::Part part;
    part.index = index;
    part.name = r.String("name");
    if (part.name.find('/') != std::string::npos)
        Fail(r.At("name"), "a part name cannot hold '/'");
    part.shape = cShapes.Read(r.Get("shape"), r.At("shape"), "shape");
    part.at = r.Has("at") ? r.Vec3("at", false) : glm::vec3(0.0f);
    part.size = r.Cells("size");
    RefuseUnless(r, "count", part.shape == Shape::pillars, part.shape);
    RefuseUnless(r, "gap", part.shape == Shape::pillars, part.shape);
    RefuseUnless(r, "step", part.shape == Shape::stepped || part.shape == Shape::pyramid, part.shape);
    RefuseUnless(r, "opening", part.shape == Shape::arch, part.shape);
    RefuseUnless(r, "rise", part.shape == Shape::arch, part.shape);
    if (r.Has("count"))
        part.count = r.Int("count", 1);
    if (r.Has("gap"))
        part.gap = r.Int("gap", 1);
    if (r.Has("step"))
        part.step = r.Int("step", 1);
    if (part.shape == Shape::arch) {
        part.opening = r.Int("opening", 1);
        part.rise = r.Int("rise", 1);
        if (part.opening > part.size.x - 2 || (part.size.x - part.opening) % 2 != 0)
            Fail(r.At("opening"), "an opening of " + std::to_string(part.opening) + " cells does not leave two equal piers in " +
                                      std::to_string(part.size.x) + " cells");
        // Above the opening each layer closes it by a cell: it takes `opening` layers to shut.
        if (part.rise + part.opening > part.size.y)
            Fail(r.At("rise"), "an opening " + std::to_string(part.opening) + " cells wide and " + std::to_string(part.rise) +
                                   " high needs an arch of at least " + std::to_string(part.rise + part.opening) + " layers");
        // and narrows by a cell per layer from the outside.
        if (part.size.y - part.rise >= part.size.x)
            Fail(r.At("size"), "an arch " + std::to_string(part.size.x) + " cells wide narrows to nothing within " +
                                   std::to_string(part.size.y - part.rise) + " layers above its opening");
    }
    Grouping grouping = ReadGrouping(r, defaultGroup);
    part.group = grouping.cells;
    part.groupBlocks = grouping.blocks;
    part.collapse = r.Has("collapse") ? cCollapses.Read(r.Get("collapse"), r.At("collapse"), "collapse order") : defaultCollapse;
    return part;
}

LevelDescription::Platform ReadPlatform(const json& value, const Path& path) {
    Reader r(value, path, "a platform");
    r.Allow({"at", "size"}, "of a platform (expected at, size)");
    LevelDescription::Platform platform;
    platform.at = r.Vec3("at", false);
    platform.size = r.Vec3("size", true);
    return platform;
}

const json& Array(const Reader& r, const char* key) {
    const json& v = r.Get(key);
    if (!v.is_array() || v.empty())
        Fail(r.At(key), "expected a non-empty array, got " + DescribeJson(v));
    return v;
}

[[noreturn]] void FailAt(FieldContext& context, const Path& path, size_t i, const std::string& message) {
    if (i == path.size())
        context.Fail(message);
    auto scope = context.At(path[i]);
    FailAt(context, path, i + 1, message);
}

} // namespace

DescriptionError::DescriptionError(std::vector<std::string> path, const std::string& message)
    : std::runtime_error(message), mPath(std::move(path)) {}

std::string DescriptionError::pointer() const {
    std::string text;
    for (const std::string& token : mPath) {
        text += '/';
        text += EscapePointerToken(token);
    }
    return text;
}

LevelDescription LevelDescription::Parse(const json& value) {
    Reader r(value, {}, "a level description");
    r.Allow({"title", "setting", "par", "block", "material", "mass", "palette", "group", "collapse", "parts", "platforms", "order"},
            "of a level (expected title, setting, par, block, material, mass, palette, group, collapse, parts, platforms, order)");
    LevelDescription level;
    level.title = r.String("title");
    if (r.Has("setting"))
        level.setting = r.String("setting");
    level.par = r.Int("par", 1);
    if (r.Has("block"))
        level.block = r.Vec3("block", true);
    if (r.Has("material")) {
        level.material = r.String("material");
        if (BlockMaterial::Find(level.material) == nullptr)
            Fail(r.At("material"), "unknown material '" + level.material + "' (one of " + Join(BlockMaterial::Names()) + ")");
    }
    if (r.Has("mass"))
        level.mass = r.Positive("mass");
    const json& palette = Array(r, "palette");
    for (size_t i = 0; i < palette.size(); ++i) {
        glm::vec4 colour;
        if (!palette[i].is_string() || !ParseHexColor(palette[i].get<std::string>(), colour))
            Fail(Append(r.At("palette"), std::to_string(i)), "expected a colour \"#rrggbb\", got " + palette[i].dump());
        level.palette.push_back(colour);
    }
    Grouping group = ReadGrouping(r, Grouping{});
    Collapse collapse = r.Has("collapse") ? cCollapses.Read(r.Get("collapse"), r.At("collapse"), "collapse order") : Collapse::columns;
    const json& parts = Array(r, "parts");
    std::set<std::string> names;
    for (size_t i = 0; i < parts.size(); ++i) {
        Path at = Append(r.At("parts"), std::to_string(i));
        level.parts.push_back(ReadPart(parts[i], at, static_cast<int>(i), group, collapse));
        if (!names.insert(level.parts.back().name).second)
            Fail(Append(at, "name"), "a second part named '" + level.parts.back().name + "'");
    }
    if (r.Has("platforms")) {
        const json& platforms = Array(r, "platforms");
        for (size_t i = 0; i < platforms.size(); ++i)
            level.platforms.push_back(ReadPlatform(platforms[i], Append(r.At("platforms"), std::to_string(i))));
    }
    if (r.Has("order")) {
        const json& order = Array(r, "order");
        std::set<std::string> seen;
        for (size_t i = 0; i < order.size(); ++i) {
            Path at = Append(r.At("order"), std::to_string(i));
            if (!order[i].is_string() || !names.count(order[i].get<std::string>()))
                Fail(at, "expected the name of a part, got " + order[i].dump());
            if (!seen.insert(order[i].get<std::string>()).second)
                Fail(at, "part '" + order[i].get<std::string>() + "' is listed twice");
            level.order.push_back(order[i].get<std::string>());
        }
        for (const Part& part : level.parts)
            if (!seen.count(part.name))
                Fail(r.At("order"), "part '" + part.name + "' is missing from the order");
    } else {
        for (const Part& part : level.parts)
            level.order.push_back(part.name);
    }
    return level;
}

float LevelDescription::BlockMass() const {
    if (mass > 0.0f)
        return mass;
    const BlockMaterial* found = BlockMaterial::Find(material);
    return (found != nullptr ? found->massPerCubicMetre : 4.0f) * block.x * block.y * block.z;
}

const LevelDescription::Part* LevelDescription::FindPart(const std::string& name) const {
    for (const Part& part : parts)
        if (part.name == name)
            return &part;
    return nullptr;
}

void LevelDescription::KeepLayout() {
    auto layout = std::make_shared<const StructureLayout>(StructureLayout::Lay(*this));
    laidOut = {}; // the copy kept must not hold on to the layout before
    laidOut = {std::move(layout), std::make_shared<const LevelDescription>(*this)};
}

const StructureLayout* LevelDescription::KeptLayout() const {
    return laidOut.layout != nullptr && *laidOut.from == *this ? laidOut.layout.get() : nullptr;
}

void FieldCodec<LevelDescription>::Decode(const json& value, LevelDescription& out, FieldContext& context) {
    try {
        out = LevelDescription::Parse(value);
        // Laying the blocks out finds overlaps, blocks resting on nothing and groups too small
        // to stand, so a faulty level is refused when its file loads.
        out.KeepLayout();
    } catch (const DescriptionError& e) {
        FailAt(context, e.path(), 0, e.what());
    }
}

} // namespace bf
