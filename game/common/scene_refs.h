// Helpers for scripts that use scene references: a missing object skips only
// the step that needs it, and says so once in the log.
#pragma once

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace morva {

// Switches `object` on or off; warns once (naming `what`) when it is missing.
inline bool SetActive(const Ref<GameObject>& object, bool on, const char* what) {
    if (GameObject* o = object.get()) {
        o->SetActive(on);
        return true;
    }
    Log::WarnOnce(std::string("missing scene object: ") + what);
    return false;
}

// The component T on `object`, or nullptr (with one warning naming `what`).
template <class T>
T* ComponentOf(const Ref<GameObject>& object, const char* what) {
    GameObject* o = object.get();
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) Log::WarnOnce(std::string("missing scene object or script: ") + what);
    return c;
}

// The component behind a component reference, or nullptr (with one warning).
template <class T>
T* Present(const Ref<T>& ref, const char* what) {
    T* c = ref.get();
    if (!c) Log::WarnOnce(std::string("missing scene object: ") + what);
    return c;
}

}  // namespace morva
