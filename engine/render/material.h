// Materials: how a renderer's surface looks. Every renderer owns its own
// copies (changing one door's colour never tints the others); scene files
// write them inline or name a shared definition of asset kind "material":
//   "materials": [ { "shader": "opaque", "color": [1, 1, 1], "texture": "wood",
//                    "offset": [0, 0], "scale": [1, 1], "queue": 2000, "emission": [0, 0, 0] },
//                  "GlassPane" ]
#pragma once

#include <string>
#include <string_view>

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/render/texture.h"

namespace morva {

// The shading programs the renderer knows, looked up by name.
class Shader {
public:
    enum class Kind { Opaque, Transparent, Unlit, VertexColourTransparent };

    // The shader called `name` ("opaque", "transparent", "unlit",
    // "vertex-colour transparent"); nullptr, reported once, for another name.
    static const Shader* Find(std::string_view name);
    static const Shader* Opaque();

    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }
    // Drawn after the opaque geometry, blended by alpha, without writing depth.
    bool blended() const { return kind_ == Kind::Transparent || kind_ == Kind::VertexColourTransparent; }
    // Lit by the scene's lights and ambient (unlit surfaces show their colour as is).
    bool lit() const { return kind_ == Kind::Opaque || kind_ == Kind::Transparent; }
    bool usesVertexColour() const { return kind_ == Kind::VertexColourTransparent; }
    // Render queue when the material does not set its own (opaque 2000, transparent 3000).
    int defaultQueue() const { return blended() ? 3000 : 2000; }

    Shader(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}

private:
    std::string name_;
    Kind kind_;
};

// Render queues from this one on are drawn blended, back to front, after the opaque ones.
inline constexpr int kFirstBlendedQueue = 2500;

class Material {
public:
    // Colour multiplied into the texture; alpha is kept as set (not clamped) and clamped when drawn.
    Color color = Color::White();
    // Light the surface gives off by itself (lamp shades, glowing eyes).
    Color emission = Color::Black();
    // The main texture, or null for a plain colour.
    Ref<Texture> mainTexture;
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};

    const Shader& shader() const { return shader_ ? *shader_ : *Shader::Opaque(); }
    // Switches the shader; a null shader is ignored.
    void SetShader(const Shader* shader) {
        if (shader) shader_ = shader;
    }
    // Switches to the shader named `name`; an unknown name is reported once and changes nothing.
    bool SetShader(std::string_view name);

    // Drawing order: lower first; the shader's default unless set.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader().defaultQueue(); }
    // Sets the drawing order; a negative value goes back to the shader's default.
    void SetRenderQueue(int queue) { renderQueue_ = queue < 0 ? -1 : queue; }
    // Drawn blended, after the opaque geometry: a blending shader or a late render queue.
    bool drawnBlended() const { return shader().blended() || renderQueue() >= kFirstBlendedQueue; }

    // Named colour properties as content names them: "_Color" (the main colour), "_EmissionColor".
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;
    // Named texture properties: "_MainTex".
    void SetTexture(std::string_view property, Texture* texture);
    void SetTextureOffset(std::string_view property, Vec2 offset);

private:
    const Shader* shader_ = nullptr;
    int renderQueue_ = -1;
};

// A shared material definition that renderers copy from.
class MaterialAsset : public Asset {
public:
    static constexpr const char* kAssetKind = "material";
    Material material;
};

// Material fields: an inline object or the name of a "material" asset (copied).
template <>
struct FieldTraits<Material> {
    static const FieldType* Get();
};

// Reads an inline material definition; returns "" or an error text.
std::string ReadMaterialDefinition(const nlohmann::json& def, Material& out, World& world);

}  // namespace morva
