/*
 * Computes world poses from local ones and hands changes of hierarchy, names, tags, activity and
 * components to World, which keeps the indexes and lists. No world pose is stored: each read walks
 * the parent chain, and each world-space setter converts its value into the parent's space before
 * storing it. Component switches go to World too, and the Engine hooks of Behaviour register a
 * script there and run its callbacks. Whoever changes a pose field must also raise the version
 * counter, since that is how a move is noticed.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace morva {

// ---------------- Transform ----------------

Transform* Transform::parent() const { return owner_.parent() ? &owner_.parent()->transform() : nullptr; }

void Transform::Changed() { ++version_; }

// Sums the counters up the chain, so moving a parent changes the value for its whole subtree
// without visiting it: own 3 and parent 5 give 8, and 9 after the parent moves. While the chain
// stays the same the sum only grows.
uint64_t Transform::version() const {
    uint64_t v = version_;
    for (const GameObject* p = owner_.parent(); p; p = p->parent()) v += p->transform().version_;
    return v;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Changed();
}
void Transform::SetLocalRotation(Quat r) {
    localRotation_ = r.Normalized();
    Changed();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Changed();
}

// Scale, then rotation, then offset, then the same in each parent. Unrotated, with offset x = 1
// and scale 2, local x = 1 becomes 3; a parent at x = 10 makes it 13.
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 inParent = localPosition_ + localRotation_ * Scale(localScale_, local);
    const Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint from the root down: 13 becomes 3 in the parent's space, then (3 - 1) / 2 =
// 1.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* p = parent();
    Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vec3 v = localRotation_.Inverse() * (inParent - localPosition_);
    // An axis scaled to zero has no inverse; it yields 0 instead of an infinity or NaN that
    // SetPosition would then store.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? (p->rotation() * localRotation_).Normalized() : localRotation_;
}

// Multiplies per axis and ignores rotation. With a parent scaled (2, 1, 1) and a child turned 90
// degrees about y, the stretch really runs along the child's z, yet x reports 2.
// localToWorldMatrix keeps the exact result.
Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vec3 p) {
    const Transform* par = parent();
    localPosition_ = par ? par->InverseTransformPoint(p) : p;
    Changed();
}

void Transform::SetRotation(Quat r) {
    const Transform* par = parent();
    localRotation_ = (par ? par->rotation().Inverse() * r : r).Normalized();
    Changed();
}

void Transform::SetPositionAndRotation(Vec3 p, Quat r) {
    SetPosition(p);
    SetRotation(r);
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 dir = target - position();
    // A target within a millionth of a unit gives no usable direction, so the rotation stays as it
    // is.
    if (dir.SqrLength() < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, up));
}

// Multiplying on the right turns about the object's own axes; on the left it would turn about the
// parent's.
void Transform::Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRotation_ * Quat::Euler(eulerDegrees)); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    if (target == owner_.parent()) return;
    // The walk starts at the target itself, so parenting an object to itself is refused too. A
    // cycle would make the parent walks in this class endless.
    for (GameObject* p = target; p; p = p->parent())
        if (p == &owner_) {
            Log::Warn("SetParent: \"" + owner_.name() + "\" cannot become a child of its own descendant");
            return;
        }
    // Read before Reparent, because both values depend on the old parents. Scale is not
    // compensated, so the world size can change even when the pose is kept.
    Vec3 pos = position();
    Quat rot = rotation();
    owner_.world().Reparent(owner_, target);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
    }
    Changed();
}

int Transform::childCount() const { return static_cast<int>(owner_.children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& ch = owner_.children();
    if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
    return &ch[index]->transform();
}

// An empty path returns this transform, and empty or "." parts are skipped, so "a//b" equals
// "a/b". Inactive children are found as well.
Transform* Transform::Find(std::string_view path) const {
    const GameObject* current = &owner_;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const GameObject* next = nullptr;
        for (const GameObject* c : current->children())
            if (c->name() == part && !c->markedForDestroy()) {
                // The first match is final: if it lacks the next part, a later sibling of the same
                // name is not tried.
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return &const_cast<GameObject*>(current)->transform();
}

// ---------------- GameObject ----------------

GameObject::GameObject(World& world, std::string name, uint64_t id)
    : world_(world), transform_(*this), name_(std::move(name)), id_(id) {}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
    if (name == name_) return;
    // Taken out while name_ still holds the old name, and put back under the new one; SetTag keeps
    // the same order.
    world_.IndexName(*this, false);
    name_ = std::move(name);
    world_.IndexName(*this, true);
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    world_.IndexTag(*this, false);
    tag_ = std::move(tag);
    world_.IndexTag(*this, true);
}

void GameObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_.RefreshActive(*this);
}

void GameObject::PathInto(std::string& out) const {
    // Measured first, then written from the end backwards into the string's own storage.
    size_t length = name_.size();
    // Stops below a template parent, so the template's name is not part of the path.
    for (const GameObject* p = parent_; p && !p->isTemplate_; p = p->parent_) length += p->name_.size() + 1;
    out.resize(length);
    size_t end = length;
    for (const GameObject* o = this; o; o = o->parent_) {
        end -= o->name_.size();
        out.replace(end, o->name_.size(), o->name_);
        // This also ends the walk before a template parent, which the loop itself does not test.
        // For "House/Hall/Door1" the length is 16 and the names land at 11, 6 and 0.
        if (end == 0) break;
        out[--end] = '/';
    }
}

std::string GameObject::Path() const {
    // Names are gathered first and joined once: prepending would cost the square of the depth.
    std::vector<const std::string*> names{&name_};
    size_t length = name_.size();
    for (const GameObject* p = parent_; p && !p->isTemplate_; p = p->parent_) {
        names.push_back(&p->name_);
        length += p->name_.size() + 1;
    }
    std::string path;
    path.reserve(length);
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) path += '/';
        path += **it;
    }
    return path;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* info = Registry::Get().Find(typeName);
    if (!info || !info->create) return nullptr;
    auto owned = info->create();
    // Taken before the move, since ownership passes to the world.
    Component* raw = owned.get();
    AttachComponent(std::move(owned));
    return raw;
}

// Returns the first match in stored order; components of unregistered classes have no type_ and
// never match.
Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* wanted = Registry::Get().Find(typeName);
    if (!wanted) return nullptr;
    for (auto& c : components_)
        if (!c->dying_ && c->type_ && c->type_->IsA(wanted)) return c.get();
    return nullptr;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) { world_.Attach(*this, std::move(component)); }

// Kept out of the header because its templates come before Component is defined.
bool GameObject::IsComponentDying(const Component* c) const { return c->dying_; }

// ---------------- Component and Behaviour ----------------

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    world().ComponentEnabledChanged(*this);
}

std::string Component::TypeName() const {
    return type_ ? type_->name : detail::ComponentTypeName(std::type_index(typeid(*this)));
}

void Behaviour::EngineAwake() { world().Guard(*this, "Awake", [&] { Awake(); }); }

void Behaviour::EngineEnable() {
    World& w = world();
    w.AddToList(*this, World::kUpdate);
    w.AddToList(*this, World::kFixedUpdate);
    w.AddToList(*this, World::kLateUpdate);
    // A script switched off and on again before its Start is still pending, so it is not queued
    // twice.
    if (!started_ && !startPending_) {
        startPending_ = true;
        w.pendingStarts_.push_back(this);
    }
    // Runs last, so script code in OnEnable finds the script already listed and its Start queued.
    w.Guard(*this, "OnEnable", [&] { OnEnable(); });
}

void Behaviour::EngineDisable() {
    World& w = world();
    w.RemoveFromList(*this, World::kUpdate);
    w.RemoveFromList(*this, World::kFixedUpdate);
    w.RemoveFromList(*this, World::kLateUpdate);
    // The script has left the update lists by now; a pending Start is not withdrawn here.
    w.Guard(*this, "OnDisable", [&] { OnDisable(); });
}

void Behaviour::EngineDestroy() { world().Guard(*this, "OnDestroy", [&] { OnDestroy(); }); }

RoutineId Behaviour::StartRoutine(Routine routine) { return world().StartRoutine(*this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineId id) { world().StopRoutine(id); }
void Behaviour::StopAllRoutines() { world().StopRoutinesOf(*this); }

}  // namespace morva
