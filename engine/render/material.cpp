/*
 * Turns JSON into materials and plugs them into the scene's field and asset systems. Inline
 * definitions and shared named ones both end in ReadMaterialDefinition, which fills a Material key
 * by key and answers with an error text, empty on success. A material field given a string copies
 * the material out of a loaded asset instead, so later changes to the copy leave the asset as it
 * was. Shaders live in one fixed table, and materials hold plain pointers into it.
 */
#include "engine/render/material.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/value_io.h"
#include "engine/core/world.h"

namespace morva {

namespace {
// Opaque() takes the first entry by position, so the opaque shader has to stay first. Materials
// keep pointers to these entries, which exist until the program ends.
const Shader kShaders[] = {
    Shader("opaque", Shader::Kind::Opaque),
    Shader("transparent", Shader::Kind::Transparent),
    Shader("unlit", Shader::Kind::Unlit),
    Shader("vertex-colour transparent", Shader::Kind::VertexColourTransparent),
};
}  // namespace

const Shader* Shader::Find(std::string_view name) {
    for (const Shader& s : kShaders)
        if (s.name() == name) return &s;
    Log::WarnOnce("no shader \"" + std::string(name) +
                  "\" (known: opaque, transparent, unlit, vertex-colour transparent); the material keeps its shader");
    return nullptr;
}

const Shader* Shader::Opaque() { return &kShaders[0]; }

bool Material::SetShader(std::string_view name) {
    const Shader* s = Shader::Find(name);
    if (!s) return false;
    shader_ = s;
    return true;
}

void Material::SetColor(std::string_view property, Color value) {
    if (property == "_Color") color = value;
    else if (property == "_EmissionColor") emission = value;
    else Log::WarnOnce("material has no colour property \"" + std::string(property) + "\" (_Color, _EmissionColor)");
}

// An unknown property is reported and still answers with the main colour.
Color Material::GetColor(std::string_view property) const {
    if (property == "_EmissionColor") return emission;
    if (property != "_Color")
        Log::WarnOnce("material has no colour property \"" + std::string(property) + "\" (_Color, _EmissionColor)");
    return color;
}

void Material::SetTexture(std::string_view property, Texture* texture) {
    if (property == "_MainTex") mainTexture = texture;
    else Log::WarnOnce("material has no texture property \"" + std::string(property) + "\" (_MainTex)");
}

void Material::SetTextureOffset(std::string_view property, Vec2 offset) {
    if (property == "_MainTex") mainTextureOffset = offset;
    else Log::WarnOnce("material has no texture property \"" + std::string(property) + "\" (_MainTex)");
}

// Only keys present in `def` are written; the rest of `out` keeps its values. Reading stops at the
// first bad key, and keys handled before it stay applied, so after an error `out` may be half
// changed.
std::string ReadMaterialDefinition(const nlohmann::json& def, Material& out, World& world) {
    if (!def.is_object()) return "expected a material {\"shader\": ..., \"color\": ...} or a material name";
    for (auto it = def.begin(); it != def.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = *it;
        auto bad = [&](const std::string& expected) { return "material field \"" + key + "\": expected " + expected + ", got " + value_io::Got(v); };
        if (key == "shader") {
            if (!v.is_string()) return bad("a shader name");
            const Shader* s = Shader::Find(v.get<std::string>());
            if (!s) return bad("one of opaque, transparent, unlit, vertex-colour transparent");
            out.SetShader(s);
        } else if (key == "color" || key == "emission") {
            Color c;
            if (!value_io::ReadColor(v, c)) return bad("a colour [r, g, b(, a)] or \"#rrggbb\"");
            (key == "color" ? out.color : out.emission) = c;
        } else if (key == "texture") {
            // null takes the texture away and leaves a plain colour; a name has to load, or the
            // whole definition fails.
            if (v.is_null()) {
                out.mainTexture = nullptr;
                continue;
            }
            if (!v.is_string()) return bad("a texture name");
            std::string error;
            Asset* a = world.assets().Load(Texture::kAssetKind, v.get<std::string>(), error);
            if (!a) return "material field \"texture\": " + error;
            out.mainTexture = dynamic_cast<Texture*>(a);
        } else if (key == "offset" || key == "scale") {
            Vec2 o;
            if (!value_io::ReadVec2(v, o)) return bad("[u, v]");
            (key == "offset" ? out.mainTextureOffset : out.mainTextureScale) = o;
        } else if (key == "queue") {
            long long queue = 0;
            // The range check comes before the narrowing cast, so no value wraps. A negative
            // number passes and means the shader's default: -5 is stored as -1, and an opaque
            // material then draws at 2000.
            if (!value_io::ReadWhole(v, INT32_MIN, INT32_MAX, queue)) return bad("a whole number in the 32-bit range");
            out.SetRenderQueue(static_cast<int>(queue));
        } else {
            return "unknown material field \"" + key + "\" (shader, color, emission, texture, offset, scale, queue)";
        }
    }
    return {};
}

namespace {

struct MaterialFieldType : FieldType {
    std::string Expected() const override { return "material {shader, color, texture, offset, scale, queue} or material name"; }
    std::string Read(const nlohmann::json& value, void* dst, FieldReader& reader) const override {
        auto* m = static_cast<Material*>(dst);
        if (value.is_string()) {
            std::string error;
            Asset* a = reader.ResolveAsset(MaterialAsset::kAssetKind, value.get<std::string>(), error);
            if (!a) return error;
            *m = static_cast<MaterialAsset*>(a)->material;
            return {};
        }
        return ReadMaterialDefinition(value, *m, reader.world());
    }
    std::string Format(const void* src) const override {
        auto* m = static_cast<const Material*>(src);
        // Short form: shader, colour and, if there is one, the texture's name. Emission, offset,
        // scale and queue are left out, so it cannot be read back as a definition.
        return "{" + m->shader().name() + " " + ToString(m->color) +
               (m->mainTexture ? " " + m->mainTexture->name() : std::string()) + "}";
    }
    // The clone map is ignored: the copy refers to the same texture and shader, while its colours,
    // offset, scale and queue become its own.
    void Copy(const void* src, void* dst, const CloneMap&) const override {
        *static_cast<Material*>(dst) = *static_cast<const Material*>(src);
    }
};

std::unique_ptr<Asset> LoadMaterialAsset(World& world, const std::string& name, const nlohmann::json* def,
                                         std::string& error) {
    // A material has no file to fall back on, so a name without a definition is an error that
    // shows where to write one.
    if (!def) {
        error = "no material \"" + name + "\" (define it under \"assets\": {\"material\": {\"" + name + "\": {...}}})";
        return nullptr;
    }
    auto asset = std::make_unique<MaterialAsset>();
    error = ReadMaterialDefinition(*def, asset->material, world);
    if (!error.empty()) {
        error = "material \"" + name + "\": " + error;
        return nullptr;
    }
    return asset;
}

// Initialising this constant runs the registration at program start, with no call from elsewhere.
const bool registered = [] {
    AssetLibrary::RegisterLoader(MaterialAsset::kAssetKind, LoadMaterialAsset);
    return true;
}();

}  // namespace

const FieldType* FieldTraits<Material>::Get() {
    static MaterialFieldType t;
    return &t;
}

}  // namespace morva
