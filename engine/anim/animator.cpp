/*
 * Maps named bools to clips: changing a bool cross-fades the Animation on the same object to the
 * clip listed for the new value. Playback state stays in that Animation, which is looked up on
 * each call. The field type below reads the bool rows from JSON and writes them back.
 */
#include "engine/anim/animator.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace morva {

using nlohmann::json;

namespace {
struct AnimatorBoolType : FieldType {
    std::string Expected() const override {
        return "object {\"name\": string, \"true\": clip name, \"false\": clip name, \"value\": bool}";
    }
    std::string Read(const json& value, void* dst, FieldReader&) const override {
        if (!value.is_object()) return "expected " + Expected();
        // The row is reset first, so omitted keys get defaults rather than earlier contents.
        auto* row = static_cast<AnimatorBool*>(dst);
        *row = AnimatorBool{};
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string& key = it.key();
            if (key == "value") {
                if (!it->is_boolean()) return "\"value\" must be true or false";
                row->value = it->get<bool>();
            } else if (key == "name" || key == "true" || key == "false") {
                // Null counts as an empty string, meaning no clip for that value; a null name
                // still fails the check after the loop.
                if (!it->is_string() && !it->is_null()) return "\"" + key + "\" must be a string";
                std::string text = it->is_string() ? it->get<std::string>() : std::string();
                if (key == "name") row->name = text;
                else if (key == "true") row->whenTrue = text;
                else row->whenFalse = text;
            } else {
                return "unknown key \"" + key + "\" (name, true, false, value)";
            }
        }
        if (row->name.empty()) return "a bool needs a \"name\"";
        return {};
    }
    std::string Format(const void* src) const override {
        auto* row = static_cast<const AnimatorBool*>(src);
        return json{{"name", row->name}, {"true", row->whenTrue}, {"false", row->whenFalse}, {"value", row->value}}.dump();
    }
    void Copy(const void* src, void* dst, const CloneMap&) const override {
        *static_cast<AnimatorBool*>(dst) = *static_cast<const AnimatorBool*>(src);
    }
};
}  // namespace

const FieldType* FieldTraits<AnimatorBool>::Get() {
    // One stateless instance, built on first use, serves all callers.
    static AnimatorBoolType type;
    return &type;
}

Animation* Animator::animation() const {
    Animation* a = gameObject().GetComponent<Animation>();
    if (!a) Log::WarnOnce("Animator on \"" + gameObject().Path() + "\" needs an Animation on the same object");
    return a;
}

void Animator::SetBool(std::string_view name, bool value) {
    // The first row with the name decides; a later duplicate is never reached.
    for (auto& row : bools) {
        if (row.name != name) continue;
        // Repeating the current value starts no fade, so scripts may set it every frame. Setting a
        // bool to its initial value therefore plays nothing.
        if (row.value == value) return;
        row.value = value;
        const std::string& state = value ? row.whenTrue : row.whenFalse;
        if (!state.empty()) CrossFade(state);
        return;
    }
    Log::WarnOnce("Animator on \"" + gameObject().Path() + "\" has no bool \"" + std::string(name) + "\"");
}

bool Animator::GetBool(std::string_view name) const {
    for (auto& row : bools)
        if (row.name == name) return row.value;
    // An unknown name reads as false, without the warning SetBool gives.
    return false;
}

void Animator::Play(std::string_view state) {
    if (Animation* a = animation()) a->Play(state);
}

void Animator::CrossFade(std::string_view state) {
    if (Animation* a = animation()) a->CrossFade(state, fadeSeconds);
}

bool Animator::IsInState(std::string_view state) const {
    // Skips animation() so that a mere query logs no warning.
    Animation* a = gameObject().GetComponent<Animation>();
    return a && a->IsPlaying(state);
}

void Animator::EngineEnable() {
    // Starts at full weight without a fade; the bools' initial values are not consulted.
    if (!defaultState.empty()) Play(defaultState);
}

MORVA_REGISTER(Animator, Component)

}  // namespace morva
