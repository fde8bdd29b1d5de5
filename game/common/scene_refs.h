// Helpers for scripts that use scene references: a missing object skips only
// the step that needs it, and says so once in the log. Given the script that
// holds the reference, the warning names the script, the field and the object
// carrying the script (`startNewDay.KnarrandeGolv on "GameController": no object`).
#pragma once

#include <string>
#include <typeindex>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace morva {

// The registered name of `owner`'s field at `field` (a reference member of
// `owner`), or "?" when it is none of its registered fields. Each script type's
// field offsets are worked out once, on the first lookup for that type.
std::string FieldNameOf(const Component& owner, const void* field);
// "script.field on "object"": the start of a warning about one of `owner`'s references.
std::string RefLabel(const Behaviour& owner, const void* field);
// The registered name of a component type (the C++ name when it is not registered).
std::string ScriptNameOf(std::type_index type);

// Warns once that `owner`'s reference at `field` has no object. The text is made
// in kept storage, so a step that keeps finding the object missing (every day
// the house is reset) costs no allocation after its first warning.
void WarnNoObject(const Behaviour& owner, const void* field);
// Warns once that the object of `owner`'s reference at `field` has no `type`.
void WarnNoComponent(const Behaviour& owner, const void* field, std::type_index type, const GameObject& object);

// Switches `object` on or off; warns once (naming `owner`'s field) when it is missing.
inline bool SetActive(const Ref<GameObject>& object, bool on, const Behaviour& owner) {
    if (GameObject* o = object.get()) {
        o->SetActive(on);
        return true;
    }
    WarnNoObject(owner, &object);
    return false;
}

// The component T on `object`, or nullptr (with one warning naming `owner`'s
// field, and the object when it is there without a T).
template <class T>
T* ComponentOf(const Ref<GameObject>& object, const Behaviour& owner) {
    GameObject* o = object.get();
    if (!o) {
        WarnNoObject(owner, &object);
        return nullptr;
    }
    T* c = o->GetComponent<T>();
    if (!c) WarnNoComponent(owner, &object, typeid(T), *o);
    return c;
}

// The component behind `owner`'s component reference, or nullptr (with one warning).
template <class T>
T* Present(const Ref<T>& ref, const Behaviour& owner) {
    T* c = ref.get();
    if (!c) WarnNoObject(owner, &ref);
    return c;
}

}  // namespace morva
