/*
 * Reads glTF files through tinygltf into a Model: one mesh in the model's own space, one material
 * per part, and the textures they use. LoadModelAsset picks the path; LoadModelFile parses it,
 * turns the images into textures and has Loader walk the node tree, which appends the triangle
 * parts with their node transforms already applied. Textures come before the walk because
 * materials look them up by glTF index. Bad position or index data only sets an error during the
 * walk; it is checked afterwards, and the whole model is dropped.
 */
#include "engine/render/model.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#define TINYGLTF_NO_INCLUDE_JSON
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <stb_image.h>
#include <stb_image_write.h>
#include <tiny_gltf.h>

#include "engine/core/world.h"

namespace morva {

namespace {

// Reads element `i` of an accessor as up to 4 floats (normalised integers scaled to 0..1).
bool ReadElement(const tinygltf::Model& m, const tinygltf::Accessor& acc, size_t i, float* out, int want) {
    if (acc.bufferView < 0 || acc.bufferView >= int(m.bufferViews.size())) return false;
    const auto& view = m.bufferViews[acc.bufferView];
    if (view.buffer < 0 || view.buffer >= int(m.buffers.size())) return false;
    const auto& buf = m.buffers[view.buffer].data;
    int stride = acc.ByteStride(view);
    int comps = tinygltf::GetNumComponentsInType(uint32_t(acc.type));
    int csize = tinygltf::GetComponentSizeInBytes(uint32_t(acc.componentType));
    if (stride <= 0 || comps <= 0 || csize <= 0) return false;
    size_t at = view.byteOffset + acc.byteOffset + i * size_t(stride);
    // The whole element has to fit: packed float triples take 12 bytes, so a 36-byte buffer gives
    // elements 0 to 2 and refuses 3, which would end at 48.
    if (at + size_t(comps) * csize > buf.size()) return false;
    const unsigned char* p = buf.data() + at;
    for (int c = 0; c < want; ++c) {
        // Components the file does not have become 0, except a fourth, which becomes 1: an RGB
        // colour read as four gets full alpha.
        if (c >= comps) {
            out[c] = c == 3 ? 1.0f : 0.0f;
            continue;
        }
        const unsigned char* e = p + c * csize;
        switch (acc.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                std::memcpy(&f, e, 4);
                out[c] = f;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out[c] = *e / 255.0f; break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t s;
                std::memcpy(&s, e, 2);
                out[c] = s / 65535.0f;
                break;
            }
            // Other component types fail before anything is written to `out`, so the caller's
            // defaults stay.
            default: return false;
        }
    }
    return true;
}

bool ReadIndex(const tinygltf::Model& m, const tinygltf::Accessor& acc, size_t i, uint32_t& out) {
    const auto& view = m.bufferViews[acc.bufferView];
    const auto& buf = m.buffers[view.buffer].data;
    int csize = tinygltf::GetComponentSizeInBytes(uint32_t(acc.componentType));
    int stride = acc.ByteStride(view);
    size_t at = view.byteOffset + acc.byteOffset + i * size_t(stride);
    if (csize <= 0 || at + csize > buf.size()) return false;
    const unsigned char* e = buf.data() + at;
    if (csize == 1) out = *e;
    else if (csize == 2) { uint16_t s; std::memcpy(&s, e, 2); out = s; }
    else { std::memcpy(&out, e, 4); }
    return true;
}

// A node gives either a full matrix or separate translation, rotation and scale. The matrix lists
// its columns one after another, so element 12 lands in m[3][0], the x of the translation. Parts
// left out keep their starting values, a scale of one among them.
Mat4 NodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        Mat4 out;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) out.m[c][r] = float(node.matrix[c * 4 + r]);
        return out;
    }
    Vec3 t, s = Vec3::One();
    Quat q;
    if (node.translation.size() == 3) t = {float(node.translation[0]), float(node.translation[1]), float(node.translation[2])};
    if (node.scale.size() == 3) s = {float(node.scale[0]), float(node.scale[1]), float(node.scale[2])};
    if (node.rotation.size() == 4)
        q = Quat(float(node.rotation[0]), float(node.rotation[1]), float(node.rotation[2]), float(node.rotation[3]));
    return Mat4::TRS(t, q, s);
}

// Appends the file's parts to `out`, whose mesh must exist already. An error does not stop the
// walk over the other parts, so `error` holds the last one met.
struct Loader {
    const tinygltf::Model& gltf;
    Model& out;
    std::vector<Texture*> textureOf;  // per glTF texture
    std::string error;

    // Anything but plain triangle lists, and parts without positions, are skipped without an
    // error. Otherwise one part and one material are added together, so a part's number is also
    // its material's slot.
    void AddPrimitive(const tinygltf::Primitive& prim, const Mat4& xf) {
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return;
        auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end()) return;
        const auto& posAcc = gltf.accessors[pos->second];
        auto find = [&](const char* name) -> const tinygltf::Accessor* {
            auto it = prim.attributes.find(name);
            return it == prim.attributes.end() ? nullptr : &gltf.accessors[it->second];
        };
        const tinygltf::Accessor* nrm = find("NORMAL");
        const tinygltf::Accessor* uv = find("TEXCOORD_0");
        const tinygltf::Accessor* col = find("COLOR_0");
        Mesh& mesh = *out.mesh;
        // Indices in the file count from this part's own first vertex; with 100 vertices already
        // in the mesh, index 3 becomes 103.
        uint32_t base = uint32_t(mesh.vertices.size());
        for (size_t i = 0; i < posAcc.count; ++i) {
            // What a vertex gets when an attribute is absent or cannot be read: normal up, texture
            // corner, white. Only positions are required.
            float p[4], n[4] = {0, 1, 0, 0}, t[4] = {0, 0, 0, 0}, c[4] = {1, 1, 1, 1};
            if (!ReadElement(gltf, posAcc, i, p, 3)) {
                error = "bad POSITION data";
                return;
            }
            if (nrm) ReadElement(gltf, *nrm, i, n, 3);
            if (uv) ReadElement(gltf, *uv, i, t, 2);
            if (col) ReadElement(gltf, *col, i, c, 4);
            // glTF is right-handed: mirror X into our left-handed space (this also keeps front faces front).
            Vec3 wp = xf.MultiplyPoint3x4({p[0], p[1], p[2]});
            Vec3 wn = xf.MultiplyVector({n[0], n[1], n[2]}).Normalized();
            // glTF counts v from the top of the image, so it is turned over: 0.25 becomes 0.75.
            mesh.vertices.push_back({{-wp.x, wp.y, wp.z}, {-wn.x, wn.y, wn.z}, {t[0], 1 - t[1]}, {c[0], c[1], c[2], c[3]}});
        }
        SubMesh sub{uint32_t(mesh.indices.size()), 0};
        if (prim.indices >= 0) {
            const auto& idx = gltf.accessors[prim.indices];
            for (size_t i = 0; i < idx.count; ++i) {
                uint32_t v;
                // Checked against this part's count, not the mesh's: with 4 vertices only 0 to 3
                // pass, so a part cannot reach another's vertices.
                if (!ReadIndex(gltf, idx, i, v) || v >= posAcc.count) {
                    error = "bad index data";
                    return;
                }
                mesh.indices.push_back(base + v);
            }
        } else {
            for (uint32_t i = 0; i < posAcc.count; ++i) mesh.indices.push_back(base + i);
        }
        sub.indexCount = uint32_t(mesh.indices.size()) - sub.firstIndex;
        mesh.subMeshes.push_back(sub);
        if (!nrm) SmoothNormals(mesh, base, sub);

        Material mat;
        if (prim.material >= 0 && prim.material < int(gltf.materials.size())) {
            const auto& pbr = gltf.materials[prim.material].pbrMetallicRoughness;
            if (pbr.baseColorFactor.size() == 4)
                mat.color = {float(pbr.baseColorFactor[0]), float(pbr.baseColorFactor[1]), float(pbr.baseColorFactor[2]),
                             float(pbr.baseColorFactor[3])};
            int ti = pbr.baseColorTexture.index;
            if (ti >= 0 && ti < int(textureOf.size()) && textureOf[ti]) mat.mainTexture = textureOf[ti];
            if (gltf.materials[prim.material].alphaMode == "BLEND") mat.SetShader(Shader::Find("transparent"));
        }
        out.materials.push_back(mat);
    }

    // Normals for a part that has none: each vertex gets the average of its triangles' facing.
    static void SmoothNormals(Mesh& mesh, uint32_t firstVertex, const SubMesh& sub) {
        // Clears the upward default AddPrimitive stored, which would otherwise count in the sum.
        // The range runs to the end of the mesh, so this part has to be the last one added.
        for (uint32_t v = firstVertex; v < mesh.vertices.size(); ++v) mesh.vertices[v].normal = {};
        for (uint32_t i = sub.firstIndex; i + 2 < sub.firstIndex + sub.indexCount; i += 3) {
            MeshVertex& a = mesh.vertices[mesh.indices[i]];
            MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
            MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
            // Our front faces have edges whose cross product points inwards.
            Vec3 face = -Cross(b.position - a.position, c.position - a.position);
            // The cross product is as long as twice the triangle's area, so large triangles weigh
            // more in the average.
            a.normal += face;
            b.normal += face;
            c.normal += face;
        }
        for (uint32_t v = firstVertex; v < mesh.vertices.size(); ++v) {
            Vec3 n = mesh.vertices[v].normal.Normalized();
            // Vertices in no triangle, or only in triangles without area, have a zero sum and
            // point up instead.
            mesh.vertices[v].normal = n.SqrLength() > 0 ? n : Vec3::Up();
        }
    }

    void AddNode(int index, const Mat4& parent, int depth) {
        // The depth limit ends the recursion if nodes refer to each other in a loop; an index out
        // of range is skipped.
        if (index < 0 || index >= int(gltf.nodes.size()) || depth > 64) return;
        const auto& node = gltf.nodes[index];
        Mat4 xf = parent * NodeMatrix(node);
        if (node.mesh >= 0 && node.mesh < int(gltf.meshes.size()))
            for (const auto& prim : gltf.meshes[node.mesh].primitives) AddPrimitive(prim, xf);
        for (int child : node.children) AddNode(child, xf, depth + 1);
    }
};

bool LoadImageData(tinygltf::Image* image, const int, std::string* err, std::string*, int, int,
                   const unsigned char* bytes, int size, void*) {
    int w, h, comp;
    // Asking for 4 channels gives RGBA whatever the file holds, which the size check in
    // LoadModelFile relies on; `comp` receives the file's own count and plays no further part.
    unsigned char* data = stbi_load_from_memory(bytes, size, &w, &h, &comp, 4);
    if (!data) {
        if (err) *err = "cannot decode an embedded image";
        return false;
    }
    image->width = w;
    image->height = h;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image.assign(data, data + size_t(w) * h * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace

std::unique_ptr<Model> LoadModelFile(const std::string& path, std::string& error) {
    tinygltf::TinyGLTF reader;
    reader.SetImageLoader(LoadImageData, nullptr);
    tinygltf::Model gltf;
    std::string err, warn;
    bool ok = path.ends_with(".glb") ? reader.LoadBinaryFromFile(&gltf, &err, &warn, path)
                                     : reader.LoadASCIIFromFile(&gltf, &err, &warn, path);
    if (!ok) {
        error = "cannot read model \"" + path + "\": " + (err.empty() ? "unknown error" : err);
        return nullptr;
    }
    auto model = std::make_unique<Model>();
    model->mesh = std::make_shared<Mesh>();
    Loader loader{gltf, *model, {}, {}};
    // Each glTF texture gets an entry, null when its image has no usable pixels, so positions
    // match the file's texture numbers.
    for (const auto& t : gltf.textures) {
        Texture* tex = nullptr;
        if (t.source >= 0 && t.source < int(gltf.images.size())) {
            const auto& img = gltf.images[t.source];
            if (img.width > 0 && img.height > 0 && img.component == 4 &&
                img.image.size() == size_t(img.width) * img.height * 4) {
                auto owned = std::make_unique<Texture>(img.width, img.height);
                std::copy(img.image.begin(), img.image.end(), owned->mutablePixels());
                // The pointer stays good after the move: ownership passes to the model, and the
                // texture itself stays where it is.
                tex = owned.get();
                model->textures.push_back(std::move(owned));
            }
        }
        loader.textureOf.push_back(tex);
    }
    // A file may name no default scene, which tinygltf gives as -1; the first scene is then used.
    int scene = gltf.defaultScene >= 0 ? gltf.defaultScene : 0;
    if (scene < int(gltf.scenes.size())) {
        for (int n : gltf.scenes[scene].nodes) loader.AddNode(n, Mat4::Identity(), 0);
    } else {
        for (int n = 0; n < int(gltf.nodes.size()); ++n) loader.AddNode(n, Mat4::Identity(), 0);
    }
    if (!loader.error.empty()) {
        error = "model \"" + path + "\": " + loader.error;
        return nullptr;
    }
    if (model->mesh->indices.empty()) {
        error = "model \"" + path + "\" has no triangles";
        return nullptr;
    }
    model->mesh->Finish();
    return model;
}

namespace {

std::unique_ptr<Asset> LoadModelAsset(World& world, const std::string& name, const nlohmann::json* def,
                                      std::string& error) {
    std::string rel;
    // Without a definition the name is the file name: "lamp" becomes models/lamp.gltf if that
    // exists, otherwise models/lamp.glb. A definition has to name its file.
    if (def && def->is_object() && def->contains("file") && (*def)["file"].is_string()) rel = (*def)["file"].get<std::string>();
    else if (!def) rel = std::filesystem::exists(world.contentDir() + "/models/" + name + ".gltf") ? "models/" + name + ".gltf" : "models/" + name + ".glb";
    else {
        error = "model \"" + name + "\": expected {\"file\": \"models/NAME.glb\"}";
        return nullptr;
    }
    // Two dots are refused anywhere in the path, so a file called a..b.glb is refused too.
    if (rel.empty() || rel.front() == '/' || rel.find("..") != std::string::npos) {
        error = "model \"" + name + "\", field \"file\": expected a path inside the content folder, got \"" + rel + "\"";
        return nullptr;
    }
    std::string path = world.contentDir() + "/" + rel;
    if (!std::filesystem::exists(path)) {
        error = "model \"" + name + "\": no file \"" + path + "\"";
        return nullptr;
    }
    return LoadModelFile(path, error);
}

// The initialiser runs at program start and makes the loader known to the asset library.
const bool registered = [] {
    AssetLibrary::RegisterLoader(Model::kAssetKind, LoadModelAsset);
    return true;
}();

}  // namespace

}  // namespace morva
