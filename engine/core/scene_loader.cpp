/*
 * Turns scene JSON into objects and components in a world, collecting messages as it goes instead
 * of stopping at the first mistake. LoadText parses the text, then works through settings, assets,
 * templates and objects; ReadObject recurses down each tree and passes components to
 * ReadComponent, whose fields look up references through a LoadReader. They share one Build, which
 * holds the errors, the name indexes and the work put off until the objects exist. Those fixups
 * run last, and only an empty error list lets the new roots be finished; otherwise they are
 * discarded.
 */
#include "engine/core/scene_loader.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/registry.h"
#include "engine/core/value_io.h"

namespace morva {

using nlohmann::json;

namespace {

// Caps the report, not the checking: later errors are dropped, but the load still fails because
// the list is not empty.
constexpr size_t kMaxErrors = 20;

// State of a single load, living only inside LoadText. The object pointers own nothing. The name
// indexes take in nested objects too, while sceneRoots and templates hold just the top level.
// LoadText initialises the members by position, so adding or moving one needs the same change
// there.
struct Build {
    World& world;
    std::string file;
    std::vector<std::string> errors;
    std::vector<GameObject*> sceneRoots;
    std::vector<GameObject*> templates;
    std::unordered_map<std::string, std::vector<GameObject*>> sceneByName;
    std::unordered_map<std::string, std::vector<GameObject*>> templateByName;
    std::vector<std::function<void()>> fixups;
    // The fixups hold raw pointers to these readers, so the readers have to stay here until the
    // last fixup has run.
    std::vector<std::unique_ptr<FieldReader>> readers;

    void Error(const std::string& where, const std::string& what) {
        if (errors.size() < kMaxErrors) errors.push_back(file + ": " + where + what);
    }
};

// An object's path as messages give it; a path of absurd length (a name of megabytes) keeps its two ends.
std::string ObjectWhere(const std::string& path) {
    constexpr size_t kHead = 500, kTail = 400;
    if (path.size() <= kHead + kTail) return "object \"" + path + "\"";
    // Both cuts fall at the start of a UTF-8 character.
    auto continues = [&](size_t i) { return (static_cast<unsigned char>(path[i]) & 0xC0) == 0x80; };
    // For a path of 2000 bytes the head ends at 500 and the tail starts at 1600. The head cut then
    // moves back and the tail cut forward, so adjusting to whole characters can only shorten the
    // excerpt, never lengthen it.
    size_t headEnd = kHead, tailStart = path.size() - kTail;
    while (headEnd > 0 && continues(headEnd)) --headEnd;
    while (tailStart < path.size() && continues(tailStart)) ++tailStart;
    return "object \"" + path.substr(0, headEnd) + "…" + path.substr(tailStart) + "\"";
}

std::string ComponentWhere(const std::string& path, const std::string& type) {
    return ObjectWhere(path) + ", component \"" + type + "\"";
}

// A reference path whose parts are all named: "./", "House/" and "House//Hall" name nothing.
// A key or name as a message quotes it: in quotes, cut to a short excerpt.
std::string Quote(const std::string& text) { return json_text::Excerpt(json(text)); }

bool HasEmptyPart(std::string_view path) {
    if (path.starts_with("./")) path.remove_prefix(2);
    if (path.empty()) return true;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        // A part is empty when the next slash, or the end of the path, sits right where the part
        // starts. In "House//Hall" the first slash is at 5, the next part starts at 6 and finds a
        // slash at 6, so the path is refused. "House/" fails the same way, with its end at 6.
        if ((slash == std::string_view::npos ? path.size() : slash) == start) return true;
        if (slash == std::string_view::npos) return false;
        start = slash + 1;
    }
}

GameObject* FindBelow(GameObject& from, std::string_view path) {
    Transform* t = from.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

// Gives field types their view of the load: the world, the object that holds the component, and
// lookups by name or path. There is one reader per component, reused for its fields, so SetField
// has to be called before each field is read.
class LoadReader final : public FieldReader {
public:
    LoadReader(Build& build, GameObject& self, std::string where) : build_(build), self_(self), where_(std::move(where)) {}
    World& world() override { return build_.world; }
    GameObject& self() override { return self_; }
    void Defer(std::function<std::string()> fixup) override {
        // The location is built now and captured by value, because field_ will name a later field,
        // usually the component's last, by the time the fixup runs.
        std::string where = where_ + (field_.empty() ? "" : ", field \"" + field_ + "\"");
        build_.fixups.push_back([this, where, fixup = std::move(fixup)] {
            std::string err = fixup();
            if (!err.empty()) build_.Error(where, ": " + err);
        });
    }
    // The field being read, for messages of deferred checks.
    void SetField(std::string field) { field_ = std::move(field); }
    // Tries the forms of a reference from the most explicit to the least: "template:" first, then
    // "./", then a path with a slash, then a bare name. On failure it returns null and fills
    // `error`. Roots enter the lists only after their whole tree has been read, so a lookup that
    // must see the full scene belongs in a fixup.
    GameObject* ResolveObject(std::string_view path, std::string& error) override {
        std::string p(path);
        if (!p.starts_with("template:") && (p.starts_with("./") || p.find('/') != std::string::npos) &&
            HasEmptyPart(p)) {
            error = "the path \"" + p + "\" has an empty part (write names between the slashes, such as \"House/Hall\")";
            return nullptr;
        }
        if (p.starts_with("template:")) {
            // The prefix "template:" is 9 characters long. The index also covers objects nested
            // inside templates, and the name must occur exactly once among them.
            std::string name = p.substr(9);
            auto it = build_.templateByName.find(name);
            if (it != build_.templateByName.end() && it->second.size() == 1) return it->second.front();
            error = "no template \"" + name + "\"";
            return nullptr;
        }
        if (p.starts_with("./")) {
            if (GameObject* o = FindBelow(self_, p.substr(2))) return o;
            error = "no object \"" + p + "\" below \"" + self_.Path() + "\"";
            return nullptr;
        }
        if (p.find('/') != std::string::npos) {
            // "House/Hall/Door1" splits into the root "House" and the rest "Hall/Door1".
            std::string rootName = p.substr(0, p.find('/'));
            std::string rest = p.substr(p.find('/') + 1);
            // Several roots may share a name, so a root without the rest of the path does not end
            // the search. Scene roots come before templates, and the first full match wins.
            for (auto* roots : {&build_.sceneRoots, &build_.templates})
                for (GameObject* r : *roots)
                    if (r->name() == rootName)
                        if (GameObject* o = FindBelow(*r, rest)) return o;
            error = "no object at path \"" + p + "\"";
            return nullptr;
        }
        // A scene object hides a template object of the same name. A name that occurs twice in the
        // scene is an error at once, without falling through to the templates or the world.
        for (auto* index : {&build_.sceneByName, &build_.templateByName}) {
            auto it = index->find(p);
            if (it == index->end()) continue;
            if (it->second.size() == 1) return it->second.front();
            error = "name \"" + p + "\" is not unique (" + std::to_string(it->second.size()) +
                    " objects); write its path, such as \"" + it->second.front()->Path() + "\"";
            return nullptr;
        }
        // Last resort for bare names: an object that is in the world but was not built from this
        // file, such as one kept from an earlier scene.
        if (GameObject* kept = build_.world.FindIncludingInactive(p)) return kept;
        error = "no object \"" + p + "\"";
        return nullptr;
    }
    Asset* ResolveAsset(std::string_view kind, std::string_view name, std::string& error) override {
        // Checked first so that a mistyped kind gets its own message instead of looking like a
        // missing asset.
        if (!AssetLibrary::HasLoader(kind)) {
            error = "no loader for assets of kind \"" + std::string(kind) + "\"";
            return nullptr;
        }
        return build_.world.assets().Load(kind, name, error);
    }

private:
    Build& build_;
    GameObject& self_;
    std::string where_;
    std::string field_;
};

// Creates one component and fills it from its JSON object. A bad field is reported and skipped
// while the rest are still read, so one load can show several mistakes.
void ReadComponent(Build& b, GameObject& o, const std::string& path, const json& def) {
    if (!def.is_object()) {
        b.Error(ObjectWhere(path), ": each component must be an object {\"type\": \"Name\", ...}");
        return;
    }
    auto typeIt = def.find("type");
    if (typeIt == def.end() || !typeIt->is_string()) {
        b.Error(ObjectWhere(path), ": a component has no \"type\" (write {\"type\": \"ScriptName\", ...})");
        return;
    }
    std::string typeName = typeIt->get<std::string>();
    const TypeInfo* info = Registry::Get().Find(typeName);
    // A type registered without a create function cannot be built from a file, so it is reported
    // as unknown too.
    if (!info || !info->create) {
        b.Error(ObjectWhere(path), ": unknown script " + Quote(typeName));
        return;
    }
    std::unique_ptr<Component> owned = info->create();
    Component* c = owned.get();
    // Ownership passes to the object before any field is read, so a component with bad fields is
    // dropped together with its object. From here on `c` is only a borrowed pointer.
    o.AddComponentForLoader(std::move(owned));
    std::string where = ComponentWhere(path, typeName);
    auto reader = std::make_unique<LoadReader>(b, o, where);
    for (auto it = def.begin(); it != def.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        // Handled before the field lookup, so a registered field called "enabled" would not be
        // reached from a scene file.
        if (key == "enabled") {
            if (!it->is_boolean()) {
                b.Error(where, ", field \"enabled\": expected true or false, got " + value_io::Got(*it));
                continue;
            }
            c->SetEnabledForLoader(it->get<bool>());
            continue;
        }
        const FieldInfo* field = info->FindField(key);
        if (!field) {
            std::string known;
            for (const FieldInfo* f : info->AllFields()) known += (known.empty() ? "" : ", ") + f->name;
            b.Error(where, ", field " + Quote(key) + ": unknown field" +
                               (known.empty() ? std::string(" (it has none)") : " (known: " + known + ")"));
            continue;
        }
        reader->SetField(key);
        // Read stores the value straight into the component at the field's address. It returns an
        // empty string on success; problems that show up only later come through Defer instead.
        std::string err = field->type->Read(*it, field->address(*c), *reader);
        if (!err.empty()) b.Error(where, ", field \"" + key + "\": " + err);
    }
    // Kept even when fields failed, since some of them may already have deferred a fixup that
    // points at this reader.
    b.readers.push_back(std::move(reader));
}

// Builds an object and, depth first, everything below it. Null means that the definition was not
// an object or had no usable name; its children are then not read at all. Mistakes in other keys
// are reported, but the object is still returned so that checking can go on.
GameObject* ReadObject(Build& b, const json& def, GameObject* parent, bool isTemplate, const std::string& parentPath) {
    if (!def.is_object()) {
        b.Error(parentPath.empty() ? std::string("") : "object \"" + parentPath + "\"",
                std::string(parentPath.empty() ? "" : ": ") + "each object must be a JSON object, got " + value_io::Got(def));
        return nullptr;
    }
    auto nameIt = def.find("name");
    if (nameIt == def.end() || !nameIt->is_string() || nameIt->get<std::string>().empty()) {
        b.Error(parentPath.empty() ? std::string("") : "object \"" + parentPath + "\": ",
                "an object has no \"name\" (write \"name\": \"Hall\")");
        return nullptr;
    }
    // The object joins its parent and the name index before its keys are read, so its own
    // components and children can already find it.
    GameObject* o = b.world.NewObjectForLoader(nameIt->get<std::string>(), parent);
    (isTemplate ? b.templateByName : b.sceneByName)[o->name()].push_back(o);
    // The path is built once here and handed to the children, so a deep chain costs its length, not its cube.
    const std::string path = parentPath.empty() ? o->name() : parentPath + "/" + o->name();
    const std::string where = ObjectWhere(path);
    auto fieldError = [&](const std::string& key, const std::string& expected, const json& got) {
        b.Error(where, ", field \"" + key + "\": expected " + expected + ", got " + value_io::Got(got));
    };
    for (auto it = def.begin(); it != def.end(); ++it) {
        const std::string& key = it.key();
        const json& v = *it;
        // These three are handled outside the loop. The JSON library's default object iterates in
        // key order, not file order, so the loop would otherwise reach "children" before
        // "position".
        if (key == "name" || key == "components" || key == "children") continue;
        if (key == "tag") {
            if (!v.is_string()) fieldError(key, "a tag (string)", v);
            else o->SetTag(v.get<std::string>());
        } else if (key == "layer") {
            long long layer = 0;
            // The range is checked on the wide integer before the cast to int; 32 is reported and
            // the layer is left as it was.
            if (!value_io::ReadWhole(v, 0, 31, layer)) fieldError(key, "a layer 0 to 31", v);
            else o->SetLayer(static_cast<int>(layer));
        } else if (key == "active" || key == "static" || key == "keep") {
            if (!v.is_boolean()) {
                fieldError(key, "true or false", v);
                continue;
            }
            bool flag = v.get<bool>();
            if (key == "active") o->SetActive(flag);
            else if (key == "static") o->SetStatic(flag);
            else if (flag && !parent && !isTemplate) b.world.DontDestroyOnLoad(o);
        } else if (key == "position" || key == "rotation") {
            Vec3 vec;
            if (!value_io::ReadVec3(v, vec)) {
                fieldError(key, key == "position" ? "[x, y, z] in metres" : "Euler angles [pitch, yaw, roll] in degrees", v);
                continue;
            }
            if (key == "position") o->transform().SetLocalPosition(vec);
            else o->transform().SetLocalRotation(Quat::Euler(vec));
        } else if (key == "scale") {
            Vec3 vec;
            float uniform = 0;
            // A single number is tried first and scales all axes alike: 2 becomes (2, 2, 2).
            if (value_io::ReadFloat(v, uniform)) vec = Vec3::One() * uniform;
            else if (!value_io::ReadVec3(v, vec)) {
                fieldError(key, "[x, y, z] or one number", v);
                continue;
            }
            o->transform().SetLocalScale(vec);
        } else {
            b.Error(where, ": unknown key " + Quote(key) +
                               " (objects take name, tag, layer, active, static, keep, position, rotation, scale, "
                               "components, children)");
        }
    }
    // Components come after the loop, so their fields are read when the object's tag, layer and
    // transform are already set.
    if (auto comps = def.find("components"); comps != def.end()) {
        if (!comps->is_array()) fieldError("components", "an array of components", *comps);
        else
            for (const json& c : *comps) ReadComponent(b, *o, path, c);
    }
    if (auto children = def.find("children"); children != def.end()) {
        if (!children->is_array()) fieldError("children", "an array of objects", *children);
        else
            for (const json& c : *children) ReadObject(b, c, o, isTemplate, path);
    }
    return o;
}

// Copies the named render settings into the world; a setting the file leaves out keeps its current
// value.
void ReadSettings(Build& b, const json& s) {
    if (!s.is_object()) {
        b.Error("", "\"settings\" must be an object");
        return;
    }
    RenderSettings& rs = b.world.renderSettings();
    for (auto it = s.begin(); it != s.end(); ++it) {
        const std::string& key = it.key();
        const json& v = *it;
        auto bad = [&](const std::string& expected) {
            b.Error("settings, field \"" + key + "\"", ": expected " + expected + ", got " + value_io::Got(v));
        };
        if (key == "fog") {
            if (v.is_boolean()) rs.fog = v.get<bool>(); else bad("true or false");
        } else if (key == "fogColor" || key == "ambient") {
            // Read into a local first, so a malformed colour leaves the setting alone.
            Color c;
            if (!value_io::ReadColor(v, c)) bad("a colour [r, g, b(, a)] or \"#rrggbb\"");
            else (key == "fogColor" ? rs.fogColor : rs.ambient) = c;
        } else if (key == "fogStart" || key == "fogEnd") {
            if (!value_io::ReadFloat(v, key == "fogStart" ? rs.fogStart : rs.fogEnd)) bad("a number of metres");
        } else if (key == "quality") {
            long long quality = 0;
            if (!value_io::ReadWhole(v, 0, 2, quality)) bad("a quality level 0 to 2");
            else rs.quality = static_cast<int>(quality);
        } else {
            b.Error("settings", ": unknown key " + Quote(key) + " (fog, fogColor, fogStart, fogEnd, ambient, quality)");
        }
    }
}

}  // namespace

// Reads the whole file in binary mode, so the parser sees its bytes unchanged, and hands over to
// LoadText with the path as label. A file that cannot be opened returns before the world is
// touched.
SceneLoadResult SceneLoader::Load(const std::filesystem::path& file, const std::string& sceneName) {
    (void)sceneName;
    std::ifstream in(file, std::ios::binary);
    if (!in) return {false, file.string() + ": cannot read the scene file"};
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadText(ss.str(), file.string());
}

// The order matters: assets are defined before the objects whose fields may name them, fixups run
// once all objects exist, and nothing is finished until the error list has proved empty.
SceneLoadResult SceneLoader::LoadText(const std::string& text, const std::string& fileLabel) {
    json doc;
    // Failures up to here return directly, because nothing has been built that would need
    // discarding.
    if (std::string error; !json_text::Parse(text, doc, error)) return {false, fileLabel + ": " + error};
    if (!doc.is_object()) return {false, fileLabel + ": a scene file must be a JSON object with \"objects\""};

    Build b{world_, fileLabel, {}, {}, {}, {}, {}, {}, {}};
    GameObject* templateRoot = nullptr;
    try {
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "settings" && it.key() != "assets" && it.key() != "objects" && it.key() != "templates")
                b.Error("", "unknown top-level key " + Quote(it.key()) + " (settings, assets, objects, templates)");
        if (auto s = doc.find("settings"); s != doc.end()) ReadSettings(b, *s);
        if (auto a = doc.find("assets"); a != doc.end()) {
            // All definitions are registered before the first one is loaded, so an asset that asks
            // for another while loading does not depend on their order in the file.
            std::vector<std::pair<std::string, std::string>> defined;  // kind, name
            if (!a->is_object()) b.Error("", "\"assets\" must be an object {kind: {name: definition}}");
            else
                for (auto kind = a->begin(); kind != a->end(); ++kind) {
                    if (!AssetLibrary::HasLoader(kind.key())) {
                        b.Error("assets", ": unknown asset kind " + Quote(kind.key()));
                        continue;
                    }
                    if (!kind->is_object()) {
                        b.Error("assets, kind " + Quote(kind.key()), ": expected an object {name: definition}");
                        continue;
                    }
                    for (auto def = kind->begin(); def != kind->end(); ++def) {
                        world_.assets().Define(kind.key(), def.key(), *def);
                        defined.emplace_back(kind.key(), def.key());
                    }
                }
            // Every definition is checked now, not when something first uses it.
            for (const auto& [kind, name] : defined) {
                std::string error;
                if (!world_.assets().Load(kind, name, error))
                    b.Error("assets, " + kind + " " + Quote(name), ": " + error);
            }
        }
        if (auto t = doc.find("templates"); t != doc.end()) {
            if (!t->is_array()) b.Error("", "\"templates\" must be an array of objects");
            else {
                // All templates hang below one inactive root, so they can be finished, or
                // discarded on failure, through that single object.
                templateRoot = world_.NewObjectForLoader("Templates", nullptr);
                templateRoot->isTemplate_ = true;
                templateRoot->activeSelf_ = false;
                for (const json& def : *t)
                    if (GameObject* o = ReadObject(b, def, templateRoot, true, "")) b.templates.push_back(o);
            }
        }
        auto objects = doc.find("objects");
        // The array is required even in a file that only has templates; an empty one is accepted.
        if (objects == doc.end() || !objects->is_array()) b.Error("", "\"objects\" must be an array of objects");
        else
            for (const json& def : *objects)
                if (GameObject* o = ReadObject(b, def, nullptr, false, "")) b.sceneRoots.push_back(o);

        // Runs inside the try block and before the error check, so a reference that fails here
        // still fails the load. A fixup must not defer another one: that would grow the vector
        // being walked.
        for (auto& fix : b.fixups) fix();
    } catch (const std::exception& e) {
        // The checks above should leave the JSON library nothing to throw; if it does, the file is still just broken.
        b.Error("", std::string("unreadable value: ") + e.what());
        for (GameObject* r : world_.Roots())
            if (r->pendingActivation_ && std::find(b.sceneRoots.begin(), b.sceneRoots.end(), r) == b.sceneRoots.end())
                b.sceneRoots.push_back(r);
    }

    // A single error drops every root built from the file, including those that were read without
    // trouble.
    if (!b.errors.empty()) {
        std::string message;
        for (auto& e : b.errors) message += (message.empty() ? "" : "\n") + e;
        for (GameObject* r : b.sceneRoots) world_.DiscardForLoader(*r);
        if (templateRoot) world_.DiscardForLoader(*templateRoot);
        return {false, message};
    }
    if (templateRoot) world_.SetTemplateRootForLoader(templateRoot);
    // One number is drawn per successful load and shared by all of its scene roots.
    const int load = world_.NextLoadForLoader();
    // Marking and finishing are separate loops, so every root already carries its origin when the
    // first one is finished. The template root gets no origin here and is finished last.
    for (GameObject* r : b.sceneRoots) world_.SetSceneOriginForLoader(*r, fileLabel, load);
    for (GameObject* r : b.sceneRoots) world_.FinishLoaded(*r);
    if (templateRoot) world_.FinishLoaded(*templateRoot);
    return {};
}

}  // namespace morva
