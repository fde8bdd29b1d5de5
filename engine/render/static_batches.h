// The house's fixed parts merged into few draws: static renderers (walls,
// floors, built-in furniture) of one room that look the same (shader,
// texture, material values, render queue) are copied once into one mesh in
// world space, so one draw covers many parts. Within a batch the parts lie in
// runs by the lights that reach them, so each run is one draw lit as each of
// its parts would be alone. A part that moves, is hidden, is destroyed,
// changes its mesh or its material leaves its batch for good (the batch is
// rebuilt without it) and is drawn on its own from then on.
//
// A room is the object two levels below a root of the scene ("House/GroundFloor/Hall");
// a part standing higher up belongs to its parent (a storey's shell walls), so
// no batch reaches into two rooms and a room's batches can be skipped whole.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/light_ranking.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace morva {

// The room a part of the scene belongs to for batching (see above).
const GameObject& BatchRoomOf(const GameObject& part);

// The values of a material that reach the shader: colour, emission, texture scale and offset.
std::array<float, 12> MaterialValues(const Material& m);

// What a material slot looks like when drawn: two slots that look the same may share a draw.
struct MaterialLook {
    const Shader* shader = nullptr;
    const Texture* texture = nullptr;
    int queue = 0;
    std::array<float, 12> values{};
    static MaterialLook Of(const Material& m);
    bool operator==(const MaterialLook&) const = default;
};

// The lights of a part as the shaders take them: indices into the frame's lights, spot lights first.
struct LightSet {
    std::array<int, kMostLights> index{};
    int count = 0;
    int spots = 0;
    bool operator==(const LightSet& o) const {
        return count == o.count && spots == o.spots && std::equal(index.begin(), index.begin() + count, o.index.begin());
    }
};

// One material slot of one static renderer, copied into a batch.
struct BatchPart {
    Ref<MeshRenderer> renderer;
    const MeshRenderer* raw = nullptr;  // who it was, to tell it from a later renderer at the same address
    int slot = 0;
    int slots = 1;  // the renderer's material slots when it joined
    uint64_t transformVersion = 0;
    const Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    MaterialLook look;
    Bounds bounds;  // the renderer's world box: its lights are ranked for it, as when drawn alone
    LightSet lights;
    uint32_t firstIndex = 0, indexCount = 0;  // its triangles in the batch's mesh
};

// Parts in a row of a batch that share their lights: one draw.
struct BatchRun {
    uint32_t firstIndex = 0, indexCount = 0;
    Bounds bounds;  // around its parts, for frustum culling
    LightSet lights;
    int objects = 0;  // renderers whose first slot is in the run (for the drawn and culled counts)
};

// Static parts of one room that look the same, merged.
struct StaticBatch {
    const GameObject* room = nullptr;
    MaterialLook look;
    Material material;  // a copy of the parts' common material, to draw with
    std::unique_ptr<Mesh> mesh;  // world space
    Bounds bounds;
    std::vector<BatchPart> parts;  // in runs by their lights
    std::vector<BatchRun> runs;
    bool dirty = true;  // parts joined or left: the mesh is built again before it is drawn
};

class StaticBatches {
public:
    // Brings the batches up to date for a frame drawing `active` (the renderers
    // that are active and enabled) lit by `lights`, at most `maxLights` per part:
    // parts that changed leave their batch, new static renderers join one, and
    // `alone` gets every renderer of `active` that is drawn on its own.
    void Update(const std::vector<MeshRenderer*>& active, const std::vector<LightSample>& lights, int maxLights,
                std::vector<MeshRenderer*>& alone);

    const std::vector<std::unique_ptr<StaticBatch>>& batches() const { return batches_; }
    // Batches built (or built again) since this object was made: each costs a copy of its parts' vertices.
    int buildCount() const { return builds_; }

private:
    enum class Standing { Batched, Alone };
    struct Entry {
        Ref<MeshRenderer> renderer;
        Standing standing = Standing::Alone;
        uint64_t seen = 0;  // the last Update that found it active
    };

    bool CanJoin(const MeshRenderer& r) const;
    bool Unchanged(const BatchPart& part) const;
    void DropChanged(std::vector<MeshRenderer*>& alone);
    void Join(const std::vector<MeshRenderer*>& newcomers);
    void RankLights(StaticBatch& batch, const std::vector<LightSample>& lights, int maxLights);
    void Build(StaticBatch& batch);
    static void MakeRuns(StaticBatch& batch);

    std::vector<std::unique_ptr<StaticBatch>> batches_;
    std::unordered_map<const MeshRenderer*, Entry> entries_;
    std::vector<LightSample> lights_;  // as last ranked
    int maxLights_ = -1;
    uint64_t update_ = 0;
    int builds_ = 0;
};

}  // namespace morva
