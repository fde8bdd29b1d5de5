/*
 * Keeps the table of component types and converts their fields between JSON, memory and text.
 * Types arrive through AddType, often from static initialisers, and stay unlinked until a lookup
 * calls Link, which joins each one to its registered base; the member searches then climb that
 * chain. A field pairs a name with a FieldType object, which works on a raw address and trusts the
 * caller to pass memory of the matching C++ type. Readers return an empty text on success and an
 * error text otherwise. References to scene objects are the exception in timing, as they are
 * resolved later through the reader's deferred fixups.
 */
#include "engine/core/registry.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/value_io.h"
#include "engine/core/world.h"

namespace morva {

using nlohmann::json;

// ---------------- TypeInfo and Registry ----------------

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    // The search starts at the type itself and moves towards the base, so a derived field hides a
    // base field of the same name. It relies on `base`, which is null until the registry has
    // linked.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->ownFields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->ownMethods)
            if (m.name == method) return &m;
    return nullptr;
}

// Integer operations sit in their own list, so one name can be registered both without an argument
// and with an int, and each lookup finds its own form.
const IntMethodInfo* TypeInfo::FindIntMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const IntMethodInfo& m : t->ownIntMethods)
            if (m.name == method) return &m;
    return nullptr;
}

const std::vector<const FieldInfo*>& TypeInfo::AllFields() const {
    // Copying an object walks every field of every component: the list is kept.
    if (allFieldsMade_) return allFields_;
    // The chain is collected from derived to base and then read backwards: for C deriving from B
    // deriving from A it holds C, B, A, and the fields come out as A's, B's, C's. The stored
    // pointers aim into the ownFields vectors, so those must not change once the list is made.
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    allFields_.clear();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& f : (*it)->ownFields) allFields_.push_back(&f);
    allFieldsMade_ = true;
    return allFields_;
}

// A type counts as being itself. A null `other` gives false, because the walk stops before
// comparing a null pointer.
bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == other) return true;
    return false;
}

Registry& Registry::Get() {
    // Built on the first call, so registrations running in other files' static initialisers find
    // it ready whatever order those files start in.
    static Registry registry;
    return registry;
}

// Takes ownership of the record. A reserved field name is reported in the log, but the type is
// still added.
void Registry::AddType(std::unique_ptr<TypeInfo> info) {
    // Scene files use these keys for the component itself, so no field may take them.
    for (const FieldInfo& f : info->ownFields)
        if (f.name == "type" || f.name == "enabled")
            Log::Error(info->name + ": a field may not be called \"" + f.name + "\" (scene files use it)");
    // The maps hold raw pointers taken before the move below. They stay valid when types_ grows,
    // since only the owning pointers move, not the records. A second type with the same name
    // replaces the first in byName_, while types_ keeps both.
    byName_[info->name] = info.get();
    byType_[info->type] = info.get();
    types_.push_back(std::move(info));
    // A new type may be the base that an earlier one was waiting for, so the next lookup links
    // everything again.
    linked_ = false;
}

// Linking waits for a lookup because a derived type can be registered before its base.
void Registry::Link() {
    if (linked_) return;
    for (auto& t : types_) {
        auto it = byType_.find(t->baseType);
        // An unregistered base ends the chain here, even if a class further up is registered.
        t->base = it == byType_.end() ? nullptr : it->second;
        // The cached list may have been built with a different base chain, so it has to be rebuilt
        // on next use.
        t->allFieldsMade_ = false;
    }
    linked_ = true;
}

const TypeInfo* Registry::Find(std::string_view name) {
    Link();
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

// Matches the exact C++ type. An unregistered class gives nullptr even when its base is
// registered.
const TypeInfo* Registry::Find(std::type_index type) {
    Link();
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// The result follows registration order, which across source files depends on the order of static
// initialisation.
std::vector<const TypeInfo*> Registry::All() {
    Link();
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

// ---------------- helpers for the templated field types ----------------

namespace detail {

// Null and the empty string clear the reference at once. Any other path waits, because the object
// it names may come later in the scene.
std::string ReadObjectPath(const json& value, FieldReader& reader, std::function<std::string(GameObject*)> assign) {
    if (value.is_null()) return assign(nullptr);
    if (!value.is_string()) return "expected an object path or name (string) or null, got " + value_io::Got(value);
    std::string path = value.get<std::string>();
    if (path.empty()) return assign(nullptr);
    // The fixup owns copies of the path and of `assign`, but refers to the reader and, through
    // `assign`, to the field's address. Both must stay in place until it runs, which is why an
    // array has to reach its full size before its items are read.
    reader.Defer([&reader, path, assign = std::move(assign)]() -> std::string {
        std::string error;
        GameObject* o = reader.ResolveObject(path, error);
        if (!o) return error;
        return assign(o);
    });
    // Success here means only that the value had the right form. A path that finds nothing is
    // reported by the fixup.
    return {};
}

// Null and the empty string both end as an empty name, which the asset field reader takes as "no
// asset".
std::string ReadAssetName(const json& value, std::string& name) {
    if (value.is_null()) {
        name.clear();
        return {};
    }
    if (!value.is_string()) return "expected an asset name (string) or null, got " + value_io::Got(value);
    name = value.get<std::string>();
    return {};
}

// The flag tells an empty array from a value that is no array, since both give size 0. These small
// wrappers let the header's templates work with only a forward declaration of json.
size_t ArraySize(const json& value, bool& isArray) {
    isArray = value.is_array();
    return isArray ? value.size() : 0;
}

const json& ArrayItem(const json& value, size_t index) { return value[index]; }

// The cast gives null for a null pointer as well as for an object that is not a GameObject, so
// both print as "null".
std::string FormatObject(const Object* o) {
    auto* go = dynamic_cast<const GameObject*>(o);
    return go ? go->name() : "null";
}

// Prefers the registered name, the one scene files use. Otherwise the C++ name is demangled and
// cut after the last "::", so "morva::Door" becomes "Door".
std::string ComponentTypeName(std::type_index type) {
    if (const TypeInfo* info = Registry::Get().Find(type)) return info->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc, so it is released with free, after `name`
    // has taken its copy. Freeing null after a failure does nothing.
    std::free(demangled);
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

}  // namespace detail

// ---------------- basic field types ----------------

namespace {

// Prints up to six significant digits: 0.1f gives "0.1" and 1234567 gives "1.23457e+06". The text
// is for display and can lose precision.
std::string FormatFloat(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}

// Base for plain values. They hold no references to other objects, so copying is an assignment and
// the clone map is ignored.
template <class V>
struct SimpleType : FieldType {
    void Copy(const void* src, void* dst, const CloneMap&) const override {
        *static_cast<V*>(dst) = *static_cast<const V*>(src);
    }
};

struct FloatType : SimpleType<float> {
    std::string Expected() const override { return "a number"; }
    std::string Read(const json& v, void* dst, FieldReader&) const override {
        if (!value_io::ReadFloat(v, *static_cast<float*>(dst))) return "expected a number, got " + value_io::Got(v);
        return {};
    }
    std::string Format(const void* src) const override { return FormatFloat(*static_cast<const float*>(src)); }
};

struct IntType : SimpleType<int> {
    std::string Expected() const override { return "a whole number"; }
    std::string Read(const json& v, void* dst, FieldReader&) const override {
        // A float without a fraction is accepted, so 3.0 reads as 3 while 3.5 is refused.
        bool whole = v.is_number_integer() ||
                     (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>());
        if (!whole) return "expected a whole number, got " + v.dump();
        // A double holds every 32-bit integer exactly, so the limits compare correctly. The check
        // must precede the cast, as converting an out-of-range double to int is undefined.
        double d = v.get<double>();
        if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return "expected a whole number in the 32-bit range, got " + v.dump();
        *static_cast<int*>(dst) = static_cast<int>(d);
        return {};
    }
    std::string Format(const void* src) const override { return std::to_string(*static_cast<const int*>(src)); }
};

// An out-of-range number is pulled to the nearest limit without an error: with limits 0 and 1, a
// written 1.5 is stored as 1.
struct ClampedFloat : FloatType {
    float lo, hi;
    ClampedFloat(float l, float h) : lo(l), hi(h) {}
    std::string Expected() const override { return "a number from " + FormatFloat(lo) + " to " + FormatFloat(hi); }
    std::string Read(const json& v, void* dst, FieldReader& reader) const override {
        std::string error = FloatType::Read(v, dst, reader);
        if (error.empty()) *static_cast<float*>(dst) = Clamp(*static_cast<float*>(dst), lo, hi);
        return error;
    }
};

// Clamping follows the 32-bit check, so with limits 0 and 10 a 12 becomes 10, but 3000000000 is
// still an error. `lo` must not exceed `hi`, as std::clamp requires.
struct ClampedInt : IntType {
    int lo, hi;
    ClampedInt(int l, int h) : lo(l), hi(h) {}
    std::string Read(const json& v, void* dst, FieldReader& reader) const override {
        std::string error = IntType::Read(v, dst, reader);
        if (error.empty()) *static_cast<int*>(dst) = std::clamp(*static_cast<int*>(dst), lo, hi);
        return error;
    }
};

struct BoolType : SimpleType<bool> {
    std::string Expected() const override { return "true or false"; }
    std::string Read(const json& v, void* dst, FieldReader&) const override {
        // Numbers and strings are not converted, so 1 and "true" are both refused.
        if (!v.is_boolean()) return "expected true or false, got " + value_io::Got(v);
        *static_cast<bool*>(dst) = v.get<bool>();
        return {};
    }
    std::string Format(const void* src) const override { return *static_cast<const bool*>(src) ? "true" : "false"; }
};

struct StringType : SimpleType<std::string> {
    std::string Expected() const override { return "a string"; }
    std::string Read(const json& v, void* dst, FieldReader&) const override {
        // Null is an error here, unlike in reference fields, where it clears the value.
        if (!v.is_string()) return "expected a string, got " + value_io::Got(v);
        *static_cast<std::string*>(dst) = v.get<std::string>();
        return {};
    }
    std::string Format(const void* src) const override { return *static_cast<const std::string*>(src); }
};

struct Vec2Type : SimpleType<Vec2> {
    std::string Expected() const override { return "[x, y]"; }
    std::string Read(const json& v, void* dst, FieldReader&) const override {
        if (!value_io::ReadVec2(v, *static_cast<Vec2*>(dst))) return "expected [x, y], got " + value_io::Got(v);
        return {};
    }
    std::string Format(const void* src) const override {
        auto* p = static_cast<const Vec2*>(src);
        return "(" + FormatFloat(p->x) + ", " + FormatFloat(p->y) + ")";
    }
};

struct Vec3Type : SimpleType<Vec3> {
    std::string Expected() const override { return "[x, y, z]"; }
    std::string Read(const json& v, void* dst, FieldReader&) const override {
        if (!value_io::ReadVec3(v, *static_cast<Vec3*>(dst))) return "expected [x, y, z], got " + value_io::Got(v);
        return {};
    }
    std::string Format(const void* src) const override { return ToString(*static_cast<const Vec3*>(src)); }
};

// Stored as a quaternion but written and printed as angles, so the printed angles can differ from
// those in the scene while meaning the same rotation.
struct QuatType : SimpleType<Quat> {
    std::string Expected() const override { return "Euler angles [pitch, yaw, roll] in degrees"; }
    std::string Read(const json& v, void* dst, FieldReader&) const override {
        if (!value_io::ReadRotation(v, *static_cast<Quat*>(dst)))
            return "expected Euler angles [pitch, yaw, roll] in degrees, got " + value_io::Got(v);
        return {};
    }
    std::string Format(const void* src) const override {
        return ToString(static_cast<const Quat*>(src)->EulerAngles());
    }
};

struct ColorType : SimpleType<Color> {
    std::string Expected() const override { return "a colour [r, g, b(, a)] or \"#rrggbb\""; }
    std::string Read(const json& v, void* dst, FieldReader&) const override {
        if (!value_io::ReadColor(v, *static_cast<Color*>(dst)))
            return "expected a colour [r, g, b(, a)] or \"#rrggbb\", got " + value_io::Got(v);
        return {};
    }
    std::string Format(const void* src) const override { return ToString(*static_cast<const Color*>(src)); }
};

struct PoseType : SimpleType<Pose> {
    std::string Expected() const override { return "{\"position\": [x, y, z], \"rotation\": [pitch, yaw, roll]}"; }
    std::string Read(const json& v, void* dst, FieldReader&) const override {
        auto* pose = static_cast<Pose*>(dst);
        if (!v.is_object()) return "expected " + Expected() + ", got " + value_io::Got(v);
        // Keys are applied one by one onto the existing pose. A missing key keeps its old value,
        // so {} is valid and changes nothing, and an error leaves earlier keys already stored.
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it.key() == "position") {
                if (!value_io::ReadVec3(*it, pose->position)) return "expected position [x, y, z], got " + value_io::Got(*it);
            } else if (it.key() == "rotation") {
                if (!value_io::ReadRotation(*it, pose->rotation))
                    return "expected rotation [pitch, yaw, roll], got " + value_io::Got(*it);
            } else {
                return "unknown key \"" + it.key() + "\" in a pose (position, rotation)";
            }
        }
        return {};
    }
    std::string Format(const void* src) const override {
        auto* p = static_cast<const Pose*>(src);
        return ToString(p->position) + " " + ToString(p->rotation.EulerAngles());
    }
};

}  // namespace

namespace detail {
// Returns one shared object per pair of limits. Field records keep the raw pointer, so entries are
// never removed, and holding them by unique_ptr keeps their addresses fixed as the vector grows.
const FieldType* ClampedFloatType(float lo, float hi) {
    static std::vector<std::unique_ptr<ClampedFloat>> types;
    for (auto& t : types)
        if (t->lo == lo && t->hi == hi) return t.get();
    types.push_back(std::make_unique<ClampedFloat>(lo, hi));
    return types.back().get();
}
// The same sharing for int limits, in a separate list.
const FieldType* ClampedIntType(int lo, int hi) {
    static std::vector<std::unique_ptr<ClampedInt>> types;
    for (auto& t : types)
        if (t->lo == lo && t->hi == hi) return t.get();
    types.push_back(std::make_unique<ClampedInt>(lo, hi));
    return types.back().get();
}
}  // namespace detail

// Each type object is created on first use, so fields can be registered during static
// initialisation, and fields of one C++ type share it.
const FieldType* FieldTraits<float>::Get() { static FloatType t; return &t; }
const FieldType* FieldTraits<int>::Get() { static IntType t; return &t; }
const FieldType* FieldTraits<bool>::Get() { static BoolType t; return &t; }
const FieldType* FieldTraits<std::string>::Get() { static StringType t; return &t; }
const FieldType* FieldTraits<Vec2>::Get() { static Vec2Type t; return &t; }
const FieldType* FieldTraits<Vec3>::Get() { static Vec3Type t; return &t; }
const FieldType* FieldTraits<Quat>::Get() { static QuatType t; return &t; }
const FieldType* FieldTraits<Color>::Get() { static ColorType t; return &t; }
const FieldType* FieldTraits<Pose>::Get() { static PoseType t; return &t; }

}  // namespace morva
