// A script operation bound in a scene file to a control's event (a button's
// click, a toggle's or drop-down's change):
//   "onClick": [ {"target": "Menu/QuitPopup", "script": "QuitApp", "method": "YesQuitMenu"},
//                {"target": "Options", "script": "graphicsSettings", "method": "SetQuality", "arg": 2},
//                {"target": "Options", "script": "dropDownOptions", "method": "diffOptions", "arg": "value"} ]
// "arg" is a whole number passed to a one-number operation, or "value" for the
// control's own value (a toggle's 0 or 1, a drop-down's index). "script" may be
// left out when only one script on the target has the operation. Every part is
// checked when the scene loads.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace morva {

struct ScriptCall {
    enum class Arg { None, Fixed, Value };
    Ref<GameObject> target;
    std::string script;
    std::string method;
    Arg arg = Arg::None;
    int fixedArg = 0;

    // Calls the operation; `value` is the control's value for Arg::Value. A
    // target that is gone or inactive is skipped with a warning naming it.
    void Invoke(int value = 0) const;
    std::string Describe() const;
};

template <>
struct FieldTraits<ScriptCall> {
    static const FieldType* Get();
};

}  // namespace morva
