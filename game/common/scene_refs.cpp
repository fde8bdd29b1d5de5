#include "game/common/scene_refs.h"

#include <cstddef>
#include <unordered_map>

#include "engine/core/registry.h"

namespace morva {

namespace {

using FieldOffsets = std::unordered_map<std::ptrdiff_t, std::string>;

// The offset of each registered field from the start of its script, by field
// name, for one script type. The registry gives a field by its address in a
// given script, so the offsets are read off the first script of the type
// asked about and kept for every later lookup.
const FieldOffsets& OffsetsOf(const TypeInfo& type, const Component& sample) {
    static std::unordered_map<const TypeInfo*, FieldOffsets> byType;
    auto it = byType.find(&type);
    if (it != byType.end()) return it->second;
    FieldOffsets offsets;
    // The address function only computes where the member is; nothing is written.
    auto& script = const_cast<Component&>(sample);
    const char* start = reinterpret_cast<const char*>(&sample);
    for (const FieldInfo* field : type.AllFields())
        offsets.emplace(static_cast<const char*>(field->address(script)) - start, field->name);
    return byType.emplace(&type, std::move(offsets)).first->second;
}

}  // namespace

std::string FieldNameOf(const Component& owner, const void* field) {
    const TypeInfo* type = owner.typeInfo();
    if (!type) return "?";
    const FieldOffsets& offsets = OffsetsOf(*type, owner);
    auto it = offsets.find(static_cast<const char*>(field) - reinterpret_cast<const char*>(&owner));
    return it != offsets.end() ? it->second : "?";
}

std::string RefLabel(const Behaviour& owner, const void* field) {
    return owner.TypeName() + "." + FieldNameOf(owner, field) + " on \"" + owner.gameObject().Path() + "\"";
}

std::string ScriptNameOf(std::type_index type) { return detail::ComponentTypeName(type); }

}  // namespace morva
