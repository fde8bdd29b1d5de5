// Draws a mesh with its materials: the house's walls, floors and furniture
// (generated shapes sized by the scene file) and models from files.
//   { "type": "MeshRenderer", "mesh": "box", "size": [4, 2.6, 0.2],
//     "materials": [ { "texture": "wallpaper", "color": [0.9, 0.85, 0.8] } ] }
// Each renderer owns its materials: changing one never changes another.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/model.h"

namespace morva {

class MeshRenderer : public Component {
public:
    // A generated shape: "box", "plane", "cylinder", "sphere", "wedge"; ignored when `model` is set.
    std::string mesh = "box";
    // Size of the shape in metres (a sphere fits the box of this size).
    Vec3 size = Vec3::One();
    // Segments around round shapes.
    int segments = 24;
    // A model from a file (asset kind "model"), drawn instead of the shape.
    Ref<Model> model;
    // One material per part of the mesh; extra materials draw the last part again (overlays).
    std::vector<Material> materials;

    static void Reflect(TypeBuilder<MeshRenderer>& t) {
        t.Field("mesh", &MeshRenderer::mesh)
            .Field("size", &MeshRenderer::size)
            .Field("segments", &MeshRenderer::segments)
            .Field("model", &MeshRenderer::model)
            .Field("materials", &MeshRenderer::materials);
    }

    // This renderer's first material (made, white and opaque, when it has none).
    Material& material();
    // This renderer's material in `slot`; nullptr past the last one.
    Material* GetMaterial(int slot);
    int materialCount() const { return static_cast<int>(materials.size()); }
    // The materials drawn with: this renderer's own, or its model's when it has none.
    const std::vector<Material>& drawnMaterials() const {
        return !materials.empty() || !model ? materials : model->materials;
    }

    // The mesh drawn: the model's, or the generated shape for mesh/size (rebuilt when they change).
    // nullptr, reported once, for an unknown shape name.
    const Mesh* GetMesh() const;
    // World-space box around what this renderer draws.
    Bounds worldBounds() const;

private:
    mutable std::shared_ptr<const Mesh> built_;
    mutable std::string builtName_;
    mutable Vec3 builtSize_;
    mutable int builtSegments_ = 0;
};

}  // namespace morva
