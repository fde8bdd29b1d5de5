/*
 * Turns --watch texts into printed values and sets up input replay, reaching scripts and
 * components by name through their type information. CheckWatches vets the texts before the run;
 * WatchReporter splits them once, then looks up object, component and field anew on each Report
 * and prints a value when its text differs from the last one. Both use Split, so a text that
 * passes the check is one the reporter keeps. StartReplay uses the same field lookup to hand the
 * replayer its file.
 */
#include "app/run_watch.h"

#include <cstdio>
#include <iostream>

#include "engine/core/registry.h"

namespace morva {

namespace {

constexpr const char* kAbsent = "<absent>";

// The pose an object's Transform shows a watch.
constexpr const char* kTransformFields[] = {"position", "rotation", "localPosition", "localRotation", "localScale"};

bool IsTransformField(const std::string& field) {
    for (const char* f : kTransformFields)
        if (field == f) return true;
    return false;
}

// Expects a field that IsTransformField accepts; any other name falls through to the local scale.
std::string TransformValue(const Transform& t, const std::string& field) {
    if (field == "position") return ToString(t.position());
    if (field == "rotation") return ToString(t.eulerAngles());
    if (field == "localPosition") return ToString(t.localPosition());
    if (field == "localRotation") return ToString(t.localEulerAngles());
    return ToString(t.localScale());
}

// OBJECT:Type.field; the object may be a path with dots in its names, so the type starts after the last colon.
bool Split(const std::string& spec, std::string& object, std::string& type, std::string& field) {
    auto colon = spec.rfind(':');
    if (colon == std::string::npos) return false;
    // "House/Lamp.2:Lamp.on" gives "House/Lamp.2", "Lamp" and "on": searching from the colon skips
    // the dot in the object's name.
    auto dot = spec.find('.', colon);
    if (dot == std::string::npos) return false;
    object = spec.substr(0, colon);
    type = spec.substr(colon + 1, dot - colon - 1);
    field = spec.substr(dot + 1);
    return !object.empty() && !type.empty() && !field.empty();
}

std::string FormatTime(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", t);
    return buf;
}

}  // namespace

std::string CheckWatches(const std::vector<std::string>& specs) {
    for (const std::string& spec : specs) {
        std::string object, type, field;
        if (!Split(spec, object, type, field)) return "--watch needs OBJECT:Type.field, got \"" + spec + "\"";
        // Transform does not go through the registry: its field names come from the list above,
        // here and in Read.
        if (type == "Transform") {
            if (IsTransformField(field)) continue;
            std::string known;
            for (const char* f : kTransformFields) known += std::string(known.empty() ? "" : ", ") + f;
            return "--watch " + spec + ": Transform has no field \"" + field + "\" (it has " + known + ")";
        }
        const TypeInfo* info = Registry::Get().Find(type);
        if (!info) return "--watch " + spec + ": no script or component type \"" + type + "\"";
        if (!info->FindField(field)) {
            std::string known;
            for (const FieldInfo* f : info->AllFields()) known += (known.empty() ? "" : ", ") + f->name;
            return "--watch " + spec + ": " + type + " has no field \"" + field + "\"" +
                   (known.empty() ? std::string(" (it has no fields)") : " (it has " + known + ")");
        }
    }
    return {};
}

WatchReporter::WatchReporter(const std::vector<std::string>& specs) {
    for (const std::string& spec : specs) {
        Watch w;
        w.spec = spec;
        // A text that does not split is dropped silently; CheckWatches is the place that reports
        // it.
        if (Split(spec, w.object, w.type, w.field)) watches_.push_back(std::move(w));
    }
}

std::string WatchReporter::Read(World& world, const Watch& w) const {
    // An active object wins over an inactive one. No pointer is kept between calls, so a scene
    // change cannot leave a stale one behind.
    GameObject* o = world.Find(w.object);
    if (!o) o = world.FindIncludingInactive(w.object);
    if (!o || o->markedForDestroy()) return kAbsent;
    if (w.type == "Transform") return TransformValue(o->transform(), w.field);
    Component* c = o->GetComponent(w.type);
    if (!c || !c->typeInfo()) return kAbsent;
    const FieldInfo* f = c->typeInfo()->FindField(w.field);
    if (!f) return kAbsent;
    return f->type->Format(f->address(*c));
}

void WatchReporter::Report(World& world) {
    for (Watch& w : watches_) {
        std::string now = Read(world, w);
        // `seen` lets a first value print even if it formats as empty text, which would equal the
        // initial `last`.
        if (w.seen && now == w.last) continue;
        std::cout << "t=" << FormatTime(world.time()) << " " << w.spec << "=" << now << std::endl;
        w.seen = true;
        w.last = std::move(now);
    }
}

bool StartReplay(World& world, const std::string& playFile) {
    GameObject* replay = world.CreateObject("InputReplay");
    world.DontDestroyOnLoad(replay);
    // Kept inactive until the file name is written, so the replayer is not switched on without it.
    replay->SetActive(false);
    Component* replayer = replay->AddComponent("InputReplayer");
    const FieldInfo* file = replayer && replayer->typeInfo() ? replayer->typeInfo()->FindField("file") : nullptr;
    if (!file) {
        std::cerr << "morva: this build has no input module for --play\n";
        return false;
    }
    *static_cast<std::string*>(file->address(*replayer)) = playFile;
    replay->SetActive(true);
    // A replayer without a `failed` field counts as started.
    const FieldInfo* failed = replayer->typeInfo()->FindField("failed");
    return !(failed && *static_cast<bool*>(failed->address(*replayer)));  // the error is in the log
}

}  // namespace morva
