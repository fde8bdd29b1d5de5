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

const std::string& FieldName(const Component& owner, const void* field) {
    static const std::string unknown = "?";
    const TypeInfo* type = owner.typeInfo();
    if (!type) return unknown;
    const FieldOffsets& offsets = OffsetsOf(*type, owner);
    auto it = offsets.find(static_cast<const char*>(field) - reinterpret_cast<const char*>(&owner));
    return it != offsets.end() ? it->second : unknown;
}

// The warning's text and the object path it quotes, kept between warnings.
struct WarningText {
    std::string text;
    std::string path;
};
WarningText& Scratch() {
    thread_local WarningText scratch;
    return scratch;
}

// Writes "script.field on "object"" into the scratch text.
void LabelInto(WarningText& out, const Behaviour& owner, const void* field) {
    out.text.clear();
    if (const TypeInfo* type = owner.typeInfo()) out.text += type->name;
    else out.text += owner.TypeName();
    out.text += '.';
    out.text += FieldName(owner, field);
    out.text += " on \"";
    owner.gameObject().PathInto(out.path);
    out.text += out.path;
    out.text += '"';
}

}  // namespace

std::string FieldNameOf(const Component& owner, const void* field) { return FieldName(owner, field); }

std::string RefLabel(const Behaviour& owner, const void* field) {
    WarningText label;
    LabelInto(label, owner, field);
    return label.text;
}

void WarnNoObject(const Behaviour& owner, const void* field) {
    WarningText& w = Scratch();
    LabelInto(w, owner, field);
    w.text += ": no object";
    Log::WarnOnce(w.text);
}

void WarnNoComponent(const Behaviour& owner, const void* field, std::type_index type, const GameObject& object) {
    WarningText& w = Scratch();
    LabelInto(w, owner, field);
    w.text += ": no ";
    if (const TypeInfo* info = Registry::Get().Find(type)) w.text += info->name;
    else w.text += ScriptNameOf(type);
    w.text += " on \"";
    object.PathInto(w.path);
    w.text += w.path;
    w.text += '"';
    Log::WarnOnce(w.text);
}

std::string ScriptNameOf(std::type_index type) { return detail::ComponentTypeName(type); }

}  // namespace morva
