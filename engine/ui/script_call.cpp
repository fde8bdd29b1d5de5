/*
 * Binds a control's event to a script method by name. Reading a scene value checks its keys and
 * runs Resolve to prove that the operation exists; Invoke runs Resolve again on each call, because
 * components may have changed since. Only the target, names and argument are stored, never a
 * component or method pointer, so both paths apply the same matching rules.
 */
#include "engine/ui/script_call.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/value_io.h"
#include "engine/core/world.h"

namespace morva {

namespace {

// The component on `o` that has the operation, and the operation; "" or an error.
std::string Resolve(GameObject& o, const ScriptCall& call, Component*& component) {
    component = nullptr;
    // Fixed and Value both need a one-number method and None a no-argument one, so the presence of
    // "arg" decides which kind of method is looked up.
    const bool wantsInt = call.arg != ScriptCall::Arg::None;
    auto has = [&](const TypeInfo* t) {
        return t && (wantsInt ? t->FindIntMethod(call.method) != nullptr : t->FindMethod(call.method) != nullptr);
    };
    if (!call.script.empty()) {
        Component* c = o.GetComponent(call.script);
        if (!c) return "object \"" + o.Path() + "\" has no script \"" + call.script + "\"";
        if (!has(c->typeInfo()))
            return "script \"" + call.script + "\" has no " + (wantsInt ? "one-number operation" : "no-argument operation") +
                   " \"" + call.method + "\"" + (wantsInt ? " (remove \"arg\" for a no-argument one)" : " (add \"arg\" for a one-number one)");
        component = c;
        return {};
    }
    // The scan goes on after a match to detect a second one. On that error component still holds
    // the first match, so callers must go by the returned text.
    for (auto& c : o.components())
        if (has(c->typeInfo())) {
            if (component) return "two scripts on \"" + o.Path() + "\" have \"" + call.method + "\"; name one with \"script\"";
            component = c.get();
        }
    if (!component) return "no script on \"" + o.Path() + "\" has the operation \"" + call.method + "\"";
    return {};
}

struct CallType : FieldType {
    std::string Expected() const override {
        return "{\"target\": object path, \"script\": script name, \"method\": operation name, \"arg\": whole number or \"value\" (optional)}";
    }
    std::string Read(const nlohmann::json& value, void* dst, FieldReader& reader) const override {
        auto* call = static_cast<ScriptCall*>(dst);
        *call = ScriptCall{};
        if (!value.is_object()) return "expected " + Expected();
        // The loop settles key names, value types and "arg"; the strings are fetched after it,
        // when they are known to be strings and get cannot throw.
        for (auto& [key, v] : value.items()) {
            if (key == "target" || key == "script" || key == "method") {
                if (!v.is_string()) return "\"" + key + "\" must be a string";
            } else if (key == "arg") {
                // The JSON type counts, not the value: 2 is accepted, 2.0 is refused.
                if (v.is_number_integer()) {
                    // Read wider than int so that a value such as 3000000000 is reported instead
                    // of being cut to 32 bits.
                    long long n = v.get<long long>();
                    if (n < INT32_MIN || n > INT32_MAX) return "\"arg\" must be a 32-bit whole number";
                    call->arg = ScriptCall::Arg::Fixed;
                    call->fixedArg = static_cast<int>(n);
                } else if (v.is_string() && v.get<std::string>() == "value") {
                    call->arg = ScriptCall::Arg::Value;
                } else {
                    return "\"arg\" must be a whole number or \"value\", got " + value_io::Got(v);
                }
            } else {
                return "unknown key \"" + key + "\" in a bound operation (target, script, method, arg)";
            }
        }
        if (!value.contains("target") || !value.contains("method")) return "a bound operation needs \"target\" and \"method\"";
        call->script = value.value("script", "");
        call->method = value["method"].get<std::string>();
        if (call->method.empty()) return "\"method\" must name an operation";
        // The callback holds call by pointer, so dst must stay at its address until the callback
        // has run. The target is set last, so a failed check leaves it null.
        return detail::ReadObjectPath(value["target"], reader, [call](GameObject* o) -> std::string {
            if (!o) return "\"target\" must name an object";
            Component* c = nullptr;
            if (auto err = Resolve(*o, *call, c); !err.empty()) return err;
            call->target = o;
            return {};
        });
    }
    std::string Format(const void* src) const override { return static_cast<const ScriptCall*>(src)->Describe(); }
    void Copy(const void* src, void* dst, const CloneMap& map) const override {
        auto* s = static_cast<const ScriptCall*>(src);
        auto* d = static_cast<ScriptCall*>(dst);
        *d = *s;
        // A target cloned in the same operation is swapped for its clone: a copied menu's button
        // acts on the copied popup. A target outside the cloned objects stays the original.
        if (auto it = map.find(s->target.get()); it != map.end()) d->target = static_cast<GameObject*>(it->second);
    }
};

}  // namespace

const FieldType* FieldTraits<ScriptCall>::Get() {
    static CallType t;
    return &t;
}

// A "*" stands for a script left out, so a fixed argument of 2 ends as ":*.SetQuality(2)".
std::string ScriptCall::Describe() const {
    std::string out = detail::FormatObject(target.get()) + ":" + (script.empty() ? "*" : script) + "." + method;
    if (arg == Arg::Fixed) out += "(" + std::to_string(fixedArg) + ")";
    if (arg == Arg::Value) out += "(value)";
    return out;
}

// Tests the object's state but not whether the component is enabled, so a disabled script on an
// active object gets past these checks.
void ScriptCall::Invoke(int value) const {
    GameObject* o = target.get();
    if (!o || o->markedForDestroy()) {
        Log::WarnOnce("bound operation " + Describe() + ": its target object is gone; skipped");
        return;
    }
    if (!o->activeInHierarchy()) {
        Log::WarnOnce("bound operation " + Describe() + ": \"" + o->Path() + "\" is inactive; skipped");
        return;
    }
    Component* c = nullptr;
    if (auto err = Resolve(*o, *this, c); !err.empty()) {
        Log::WarnOnce("bound operation " + Describe() + ": " + err);
        return;
    }
    // A fixed argument overrides the control's value; for Arg::None the number is not used.
    int n = arg == Arg::Fixed ? fixedArg : value;
    // The lookups below need no null check, since Resolve has just found this method on c using
    // the same split between no-argument and one-number methods.
    o->world().Guard(*c, method.c_str(), [&] {
        if (arg == Arg::None)
            c->typeInfo()->FindMethod(method)->invoke(*c);
        else
            c->typeInfo()->FindIntMethod(method)->invoke(*c, n);
    });
}

}  // namespace morva
