/*
 * Keeps merged meshes of static renderers in step with the scene, frame by frame. Update marks
 * which renderers are active, sends changed ones out of their batches, adds newcomers, then ranks
 * lights and rebuilds or regroups only where needed. The entry map remembers each renderer's
 * standing between frames, and its update number tells whether it was active in this one. Build
 * copies geometry, so it runs only for batches that gained or lost parts or whose equal light sets
 * no longer lie together; otherwise new lights only cost new runs over the same mesh.
 */
#include "engine/render/static_batches.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace morva {

namespace {

// Entries of renderers long gone are swept once there are this many more than active renderers.
constexpr size_t kStaleEntriesSwept = 256;

// A renderer without materials still has one slot, drawn with the default material; SlotCount
// agrees, so any slot below its result is in range here.
const Material& SlotMaterial(const MeshRenderer& r, int slot) {
    static const Material kDefault;
    const std::vector<Material>& mats = r.drawnMaterials();
    return mats.empty() ? kDefault : mats[size_t(slot)];
}

int SlotCount(const MeshRenderer& r) { return std::max<int>(1, int(r.drawnMaterials().size())); }

// The run of the mesh's indices a slot draws (extra slots draw the last part again).
SubMesh SlotRange(const Mesh& mesh, int slot) {
    // A mesh without parts is drawn whole by every slot. Otherwise the slot is clamped: with 2
    // parts, slot 3 gives part 1.
    if (mesh.subMeshes.empty()) return {0, uint32_t(mesh.indices.size())};
    return mesh.subMeshes[std::min<size_t>(size_t(slot), mesh.subMeshes.size() - 1)];
}

Bounds Union(const Bounds& a, const Bounds& b) {
    return {{std::fmin(a.min.x, b.min.x), std::fmin(a.min.y, b.min.y), std::fmin(a.min.z, b.min.z)},
            {std::fmax(a.max.x, b.max.x), std::fmax(a.max.y, b.max.y), std::fmax(a.max.z, b.max.z)}};
}

// Any fixed order of light sets, so that parts with equal lights lie together.
bool LightOrder(const BatchPart& a, const BatchPart& b) {
    // Compares the same fields as LightSet's equality, so two sets rank level here exactly when
    // they are equal, and sorting brings equal sets together.
    const LightSet &x = a.lights, &y = b.lights;
    if (x.count != y.count) return x.count < y.count;
    if (x.spots != y.spots) return x.spots < y.spots;
    return std::lexicographical_compare(x.index.begin(), x.index.begin() + x.count, y.index.begin(),
                                        y.index.begin() + y.count);
}

// True when some light set comes back after another one: the batch would draw in more runs than it needs.
bool Scattered(const std::vector<BatchPart>& parts) {
    // Sets A A B B give false; A B A gives true, because A is already finished when it comes back.
    std::vector<const LightSet*> finished;
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].lights == parts[i - 1].lights) continue;
        finished.push_back(&parts[i - 1].lights);
        for (const LightSet* s : finished)
            if (*s == parts[i].lights) return true;
    }
    return false;
}

}  // namespace

const GameObject& BatchRoomOf(const GameObject& part) {
    // Depth counts the ancestors, so a root has 0 and a room 2. A part at depth 5 climbs 3 parents
    // to reach depth 2; one at depth 2 or less gives its parent, and a root gives itself.
    int depth = 0;
    for (const GameObject* o = part.parent(); o; o = o->parent()) ++depth;
    if (depth < 3) return part.parent() ? *part.parent() : part;
    const GameObject* room = &part;
    for (int up = depth - 2; up > 0; --up) room = room->parent();
    return *room;
}

std::array<float, 12> MaterialValues(const Material& m) {
    // The twelfth value is always 0, so it never makes two materials differ.
    return {m.color.r,           m.color.g,           m.color.b,           m.color.a,
            m.emission.r,        m.emission.g,        m.emission.b,        m.mainTextureScale.x,
            m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y, 0};
}

MaterialLook MaterialLook::Of(const Material& m) {
    // Shader and texture are compared by address, the values exactly: two textures with the same
    // pixels still make two looks.
    return {&m.shader(), m.mainTexture.get(), m.renderQueue(), MaterialValues(m)};
}

// One blended slot keeps the whole renderer out, since standing is held per renderer and not per
// slot. Update asks this only for renderers without an entry, so one refused here stays alone
// while its entry lasts.
bool StaticBatches::CanJoin(const MeshRenderer& r) const {
    if (!r.gameObject().isStatic()) return false;
    const Mesh* mesh = r.GetMesh();
    if (!mesh || mesh->indices.empty()) return false;
    for (int s = 0; s < SlotCount(r); ++s)
        if (SlotMaterial(r, s).drawnBlended()) return false;  // blended parts are drawn back to front, one by one
    return true;
}

bool StaticBatches::Unchanged(const BatchPart& part) const {
    // Must come first: the later tests read through r, which is null once the renderer is
    // destroyed.
    MeshRenderer* r = part.renderer.get();
    if (r != part.raw || !r) return false;
    auto e = entries_.find(r);
    if (e == entries_.end() || e->second.seen != update_) return false;  // hidden, or not in the world drawn
    if (!r->gameObject().isStatic() || r->transform().version() != part.transformVersion) return false;
    const Mesh* mesh = r->GetMesh();
    // The stored mesh pointer is only compared, never followed, as that mesh may be gone by now.
    if (mesh != part.mesh || !mesh || mesh->version() != part.meshVersion) return false;
    // Tested before the material is looked up, because part.slot could lie past the end of a
    // shortened material list.
    if (SlotCount(*r) != part.slots) return false;
    return MaterialLook::Of(SlotMaterial(*r, part.slot)) == part.look;
}

void StaticBatches::DropChanged(std::vector<MeshRenderer*>& alone) {
    // Renderers with a part that changed, and the live renderer (nullptr: destroyed).
    std::unordered_map<const MeshRenderer*, MeshRenderer*> leaving;
    // Collected by renderer before anything is removed: its slots may lie in several batches, and
    // a change to one slot must take them all out. The map also keeps a renderer with many slots
    // from entering `alone` twice.
    for (auto& batch : batches_)
        for (const BatchPart& part : batch->parts)
            if (!Unchanged(part)) leaving.emplace(part.raw, part.renderer.get() == part.raw ? part.renderer.get() : nullptr);
    if (leaving.empty()) return;
    for (auto [raw, live] : leaving) {
        if (!live) continue;
        Entry& e = entries_[live];
        e.standing = Standing::Alone;
        // A hidden renderer is marked Alone but not drawn now; when it is active again, Update
        // finds that standing and lists it.
        if (e.seen == update_) alone.push_back(live);
    }
    for (auto& batch : batches_) {
        auto gone = std::remove_if(batch->parts.begin(), batch->parts.end(),
                                   [&](const BatchPart& p) { return leaving.count(p.raw) != 0; });
        if (gone == batch->parts.end()) continue;
        batch->parts.erase(gone, batch->parts.end());
        batch->dirty = true;
    }
    // Build takes the bounds of the first part, so no batch may be left empty.
    batches_.erase(std::remove_if(batches_.begin(), batches_.end(), [](const auto& b) { return b->parts.empty(); }),
                   batches_.end());
}

void StaticBatches::Join(const std::vector<MeshRenderer*>& newcomers) {
    for (MeshRenderer* r : newcomers) {
        entries_[r] = {Ref<MeshRenderer>(r), Standing::Batched, update_};
        const GameObject* room = &BatchRoomOf(r->gameObject());
        const Mesh* mesh = r->GetMesh();
        const Bounds bounds = r->worldBounds();
        const int slots = SlotCount(*r);
        for (int s = 0; s < slots; ++s) {
            BatchPart part;
            part.renderer = r;
            part.raw = r;
            part.slot = s;
            part.slots = slots;
            part.transformVersion = r->transform().version();
            part.mesh = mesh;
            part.meshVersion = mesh->version();
            part.look = MaterialLook::Of(SlotMaterial(*r, s));
            part.bounds = bounds;
            // Slots are placed one by one: a renderer with looks A, B, A puts two parts in one
            // batch and one in another.
            auto same = std::find_if(batches_.begin(), batches_.end(),
                                     [&](const auto& b) { return b->room == room && b->look == part.look; });
            if (same == batches_.end()) {
                auto batch = std::make_unique<StaticBatch>();
                batch->room = room;
                batch->look = part.look;
                batch->material = SlotMaterial(*r, s);
                batches_.push_back(std::move(batch));
                same = batches_.end() - 1;
            }
            (*same)->parts.push_back(std::move(part));
            (*same)->dirty = true;
        }
    }
}

void StaticBatches::RankLights(StaticBatch& batch, const std::vector<LightSample>& lights, int maxLights) {
    thread_local std::vector<int> ranked;
    for (BatchPart& part : batch.parts) {
        part.lights.spots = RankLightsSpotsFirst(lights, part.bounds, maxLights, ranked);
        part.lights.count = int(ranked.size());
        // The shader adds the lights up, so their order does not matter: parts lit by the same lights share a run.
        std::sort(ranked.begin(), ranked.begin() + part.lights.spots);
        // The two groups are sorted apart so that spots stay in front: 7 2 5 1 with 2 spots
        // becomes 2 7 1 5.
        std::sort(ranked.begin() + part.lights.spots, ranked.end());
        part.lights.index.fill(-1);
        std::copy(ranked.begin(), ranked.end(), part.lights.index.begin());
    }
}

void StaticBatches::Build(StaticBatch& batch) {
    // Sorting comes before copying, since each part's firstIndex follows from its place in this
    // order.
    std::stable_sort(batch.parts.begin(), batch.parts.end(), LightOrder);
    if (!batch.mesh) batch.mesh = std::make_unique<Mesh>();
    Mesh& out = *batch.mesh;
    out.vertices.clear();
    out.indices.clear();
    out.subMeshes.clear();
    std::vector<uint32_t> remap;
    constexpr uint32_t kNotYet = std::numeric_limits<uint32_t>::max();
    for (BatchPart& part : batch.parts) {
        const Mesh& src = *part.mesh;
        const SubMesh range = SlotRange(src, part.slot);
        // Points as the shader's model matrix takes them, normals by its normal matrix (the inverse's transpose).
        const Mat4 model = part.raw->transform().localToWorldMatrix();
        const Mat4 inv = model.Inverse();
        remap.assign(src.vertices.size(), kNotYet);
        part.firstIndex = uint32_t(out.indices.size());
        part.indexCount = range.indexCount;
        for (uint32_t k = range.firstIndex; k < range.firstIndex + range.indexCount; ++k) {
            const uint32_t from = src.indices[k];
            // Only vertices the slot uses are copied, each once per part. With 100 vertices
            // already out, source indices 4 5 6 4 6 7 become 100 101 102 100 102 103.
            if (remap[from] == kNotYet) {
                MeshVertex v = src.vertices[from];
                const Vec3 n = v.normal;
                v.position = model.MultiplyPoint3x4(v.position);
                // Normals are not brought back to unit length: a uniform scale of 2 leaves them
                // half as long.
                v.normal = {inv.m[0][0] * n.x + inv.m[0][1] * n.y + inv.m[0][2] * n.z,
                            inv.m[1][0] * n.x + inv.m[1][1] * n.y + inv.m[1][2] * n.z,
                            inv.m[2][0] * n.x + inv.m[2][1] * n.y + inv.m[2][2] * n.z};
                remap[from] = uint32_t(out.vertices.size());
                out.vertices.push_back(v);
            }
            out.indices.push_back(remap[from]);
        }
    }
    out.subMeshes.push_back({0, uint32_t(out.indices.size())});
    out.Finish();
    batch.bounds = batch.parts.front().bounds;
    for (const BatchPart& part : batch.parts) batch.bounds = Union(batch.bounds, part.bounds);
    batch.dirty = false;
    ++builds_;
    MakeRuns(batch);
}

void StaticBatches::MakeRuns(StaticBatch& batch) {
    // Needs the index ranges set by Build, with parts still in that order, so neighbours are
    // adjacent in the mesh. Parts at 0 (36 indices) and 36 (24) with equal lights, then one at 60
    // (6) with others, give runs of 60 and 6.
    batch.runs.clear();
    for (const BatchPart& part : batch.parts) {
        if (batch.runs.empty() || !(batch.runs.back().lights == part.lights)) {
            BatchRun run;
            run.firstIndex = part.firstIndex;
            run.bounds = part.bounds;
            run.lights = part.lights;
            batch.runs.push_back(run);
        }
        BatchRun& run = batch.runs.back();
        run.indexCount = part.firstIndex + part.indexCount - run.firstIndex;
        run.bounds = Union(run.bounds, part.bounds);
        // Counting only slot 0 makes a renderer count once, however many batches its slots are
        // spread over.
        if (part.slot == 0) ++run.objects;
    }
}

void StaticBatches::Update(const std::vector<MeshRenderer*>& active, const std::vector<LightSample>& lights,
                           int maxLights, std::vector<MeshRenderer*>& alone) {
    // Raised before any marking, so an entry's seen number equals it only if this call found the
    // renderer active.
    ++update_;
    alone.clear();
    const bool relit = maxLights != maxLights_ || lights != lights_;
    if (relit) {
        lights_ = lights;
        maxLights_ = maxLights;
    }

    // Who is active this frame: batched renderers are marked seen, new ones sorted in.
    std::vector<MeshRenderer*> newcomers;
    for (MeshRenderer* r : active) {
        auto e = entries_.find(r);
        if (e != entries_.end() && e->second.renderer.get() != r) {
            entries_.erase(e);  // a new renderer where a destroyed one was
            e = entries_.end();
        }
        if (e == entries_.end()) {
            if (CanJoin(*r)) {
                newcomers.push_back(r);
            } else {
                entries_[r] = {Ref<MeshRenderer>(r), Standing::Alone, update_};
                alone.push_back(r);
            }
            continue;
        }
        e->second.seen = update_;
        if (e->second.standing == Standing::Alone) alone.push_back(r);
    }
    // Only destroyed renderers are swept; hidden ones keep their entry and so their standing. With
    // 1000 active, the sweep starts above 1256 entries.
    if (entries_.size() > active.size() + kStaleEntriesSwept)
        for (auto e = entries_.begin(); e != entries_.end();)
            e = e->second.renderer.get() != e->first ? entries_.erase(e) : std::next(e);

    // Runs after the marking, which Unchanged relies on, and before Join: parts are removed by
    // address, so a newcomer at a destroyed renderer's address would be taken out with the old
    // parts.
    DropChanged(alone);
    Join(newcomers);
    for (auto& batch : batches_) {
        // New parts have no lights yet, so a dirty batch is ranked even when the lights stand
        // still.
        if (batch->dirty || relit) RankLights(*batch, lights, maxLights);
        // Only ranking anew can scatter a built batch's light sets: a build leaves them in order.
        if (batch->dirty || (relit && Scattered(batch->parts))) Build(*batch);
        else if (relit) MakeRuns(*batch);
    }
}

}  // namespace morva
