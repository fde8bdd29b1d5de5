// Models from glTF files (.gltf, .glb) where content provides better parts
// than the generated shapes:
//   "assets": { "model": { "Chair": { "file": "models/chair.glb" } } }
// (a model without a definition is models/NAME.gltf or models/NAME.glb). Only
// images embedded in the file are read; parts without normals get smooth ones.
// Every mesh of the file is merged into one mesh, one part per primitive,
// with the file's base colours and textures as the default materials.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace morva {

class Model : public Asset {
public:
    static constexpr const char* kAssetKind = "model";

    std::shared_ptr<Mesh> mesh;
    // One per part of the mesh.
    std::vector<Material> materials;
    // Textures the file embeds or names (owned here; the materials point at them).
    std::vector<std::unique_ptr<Texture>> textures;
};

// Reads a glTF file; nullptr and `error` when it cannot be read.
std::unique_ptr<Model> LoadModelFile(const std::string& path, std::string& error);

}  // namespace morva
