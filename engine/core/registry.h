// The script registry: every component type registers its name and public
// fields, so scene files can name a script and set its fields by name, and
// tools can print a field (--watch).
//
//   class Teddy : public Behaviour {
//   public:
//       float speed = 1;
//       Ref<GameObject> cradle;
//       void squeak();
//       static void Reflect(TypeBuilder<Teddy>& t) {
//           t.Field("speed", &Teddy::speed).Field("cradle", &Teddy::cradle).Method("squeak", &Teddy::squeak);
//       }
//   };
//   MORVA_REGISTER(Teddy, Behaviour)   // in the .cpp
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace morva {

// What a field reader may ask of the scene being loaded.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    virtual World& world() = 0;
    // The object whose component is being read.
    virtual GameObject& self() = 0;
    // Runs `fixup` once every object of the scene exists; it returns an error text or "".
    virtual void Defer(std::function<std::string()> fixup) = 0;
    // An object by path ("A/B", "./child") or by unique name; nullptr and `error` when none.
    virtual GameObject* ResolveObject(std::string_view path, std::string& error) = 0;
    virtual Asset* ResolveAsset(std::string_view kind, std::string_view name, std::string& error) = 0;
};

// Objects of a copied hierarchy: original -> copy (for references inside it).
using CloneMap = std::unordered_map<const Object*, Object*>;

// How one C++ field type is read from a scene, printed and copied.
class FieldType {
public:
    virtual ~FieldType() = default;
    // What a scene file must write ("float", "vec3 [x, y, z]").
    virtual std::string Expected() const = 0;
    // Reads `value` into `dst`; returns "" or an error text.
    virtual std::string Read(const nlohmann::json& value, void* dst, FieldReader& reader) const = 0;
    virtual std::string Format(const void* src) const = 0;
    virtual void Copy(const void* src, void* dst, const CloneMap& map) const = 0;
};

template <class M, class Enable = void>
struct FieldTraits;  // specialised per supported field type

template <class M>
const FieldType* FieldTypeOf() { return FieldTraits<M>::Get(); }

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    std::function<void*(Component&)> address;
};

// A public no-argument operation of a script that content can call by name
// (animation events, buttons bound in a scene).
struct MethodInfo {
    std::string name;
    std::function<void(Component&)> invoke;
};

// A public operation taking one whole number (a button bound with an
// argument, a drop-down's selected index).
struct IntMethodInfo {
    std::string name;
    std::function<void(Component&, int)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::type_index baseType = std::type_index(typeid(void));
    const TypeInfo* base = nullptr;  // set when the registry is first used
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> ownFields;
    std::vector<MethodInfo> ownMethods;
    std::vector<IntMethodInfo> ownIntMethods;

    // Field by name here or in a registered base; nullptr when unknown.
    const FieldInfo* FindField(std::string_view field) const;
    // Operation by name here or in a registered base; nullptr when unknown.
    const MethodInfo* FindMethod(std::string_view method) const;
    // Whole-number operation by name here or in a registered base; nullptr when unknown.
    const IntMethodInfo* FindIntMethod(std::string_view method) const;
    // Every field, base fields first (worked out on first use, again after the registry relinks).
    const std::vector<const FieldInfo*>& AllFields() const;
    bool IsA(const TypeInfo* other) const;

private:
    friend class Registry;
    mutable std::vector<const FieldInfo*> allFields_;
    mutable bool allFieldsMade_ = false;
};

namespace detail {
// Number fields a scene writes that are kept within [lo, hi] (NaN reads as lo).
const FieldType* ClampedFloatType(float lo, float hi);
const FieldType* ClampedIntType(int lo, int hi);
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        info_.ownFields.push_back(
            {std::move(name), FieldTypeOf<M>(), [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }});
        return *this;
    }
    // A number field kept within [lo, hi] from the moment a scene writes it
    // (NaN reads as lo), as the component's own setter keeps it.
    TypeBuilder& Field(std::string name, float T::*member, float lo, float hi) {
        info_.ownFields.push_back({std::move(name), detail::ClampedFloatType(lo, hi),
                                   [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }});
        return *this;
    }
    TypeBuilder& Field(std::string name, int T::*member, int lo, int hi) {
        info_.ownFields.push_back({std::move(name), detail::ClampedIntType(lo, hi),
                                   [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }});
        return *this;
    }
    // Registers a public no-argument operation that content may call by name.
    TypeBuilder& Method(std::string name, void (T::*method)()) {
        info_.ownMethods.push_back(
            {std::move(name), [method](Component& c) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }
    // Registers a public operation taking one whole number.
    TypeBuilder& Method(std::string name, void (T::*method)(int)) {
        info_.ownIntMethods.push_back(
            {std::move(name), [method](Component& c, int arg) { (static_cast<T&>(c).*method)(arg); }});
        return *this;
    }

private:
    TypeInfo& info_;
};

class Registry {
public:
    static Registry& Get();
    template <class T, class Base>
    void Add(std::string name) {
        static_assert(std::is_base_of_v<Base, T> && std::is_base_of_v<Component, Base>);
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = std::type_index(typeid(T));
        info->baseType = std::type_index(typeid(Base));
        if constexpr (!std::is_abstract_v<T>) info->create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (requires(TypeBuilder<T>& b) { T::Reflect(b); }) {
            TypeBuilder<T> builder(*info);
            T::Reflect(builder);
        }
        AddType(std::move(info));
    }
    // By registered name, or nullptr.
    const TypeInfo* Find(std::string_view name);
    // By C++ type (the most derived registered one), or nullptr.
    const TypeInfo* Find(std::type_index type);
    std::vector<const TypeInfo*> All();

private:
    void AddType(std::unique_ptr<TypeInfo> info);
    void Link();
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    bool linked_ = false;
};

#define MORVA_CONCAT_INNER(a, b) a##b
#define MORVA_CONCAT(a, b) MORVA_CONCAT_INNER(a, b)
// Registers a component type under its C++ name, with its fields from T::Reflect.
#define MORVA_REGISTER(T, Base)                                                             \
    namespace {                                                                             \
    const bool MORVA_CONCAT(morva_registered_, __LINE__) = [] {                             \
        ::morva::Registry::Get().Add<T, Base>(#T);                                          \
        return true;                                                                        \
    }();                                                                                    \
    }

// ---- field types ----

// Basic value types, implemented in registry.cpp.
template <> struct FieldTraits<float> { static const FieldType* Get(); };
template <> struct FieldTraits<int> { static const FieldType* Get(); };
template <> struct FieldTraits<bool> { static const FieldType* Get(); };
template <> struct FieldTraits<std::string> { static const FieldType* Get(); };
template <> struct FieldTraits<Vec2> { static const FieldType* Get(); };
template <> struct FieldTraits<Vec3> { static const FieldType* Get(); };
template <> struct FieldTraits<Quat> { static const FieldType* Get(); };
template <> struct FieldTraits<Color> { static const FieldType* Get(); };
template <> struct FieldTraits<Pose> { static const FieldType* Get(); };

namespace detail {
// Reads a reference field's path and defers resolving it; `assign` receives the object.
std::string ReadObjectPath(const nlohmann::json& value, FieldReader& reader,
                           std::function<std::string(GameObject*)> assign);
std::string ReadAssetName(const nlohmann::json& value, std::string& name);
size_t ArraySize(const nlohmann::json& value, bool& isArray);
const nlohmann::json& ArrayItem(const nlohmann::json& value, size_t index);
std::string FormatObject(const Object* o);
std::string ComponentTypeName(std::type_index type);
}  // namespace detail

// Handle to a scene object: written as a path or name, or null.
template <>
struct FieldTraits<Ref<GameObject>> {
    struct Type : FieldType {
        std::string Expected() const override { return "object path or name (string) or null"; }
        std::string Read(const nlohmann::json& value, void* dst, FieldReader& reader) const override {
            auto* ref = static_cast<Ref<GameObject>*>(dst);
            return detail::ReadObjectPath(value, reader, [ref](GameObject* o) {
                *ref = o;
                return std::string();
            });
        }
        std::string Format(const void* src) const override {
            return detail::FormatObject(static_cast<const Ref<GameObject>*>(src)->get());
        }
        void Copy(const void* src, void* dst, const CloneMap& map) const override {
            GameObject* o = static_cast<const Ref<GameObject>*>(src)->get();
            auto it = map.find(o);
            *static_cast<Ref<GameObject>*>(dst) = it != map.end() ? static_cast<GameObject*>(it->second) : o;
        }
    };
    static const FieldType* Get() { static Type t; return &t; }
};

// Handle to a component: written as the path of its object; the component of the field's type there.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    struct Type : FieldType {
        std::string Expected() const override {
            return "path of an object with a " + detail::ComponentTypeName(typeid(T)) + " (string) or null";
        }
        std::string Read(const nlohmann::json& value, void* dst, FieldReader& reader) const override {
            auto* ref = static_cast<Ref<T>*>(dst);
            return detail::ReadObjectPath(value, reader, [ref](GameObject* o) {
                if (!o) { *ref = nullptr; return std::string(); }
                T* c = o->GetComponent<T>();
                if (!c) return "object \"" + o->Path() + "\" has no " + detail::ComponentTypeName(typeid(T));
                *ref = c;
                return std::string();
            });
        }
        std::string Format(const void* src) const override {
            T* c = static_cast<const Ref<T>*>(src)->get();
            return detail::FormatObject(c ? &c->gameObject() : nullptr);
        }
        void Copy(const void* src, void* dst, const CloneMap& map) const override {
            T* c = static_cast<const Ref<T>*>(src)->get();
            auto it = map.find(c);
            *static_cast<Ref<T>*>(dst) = it != map.end() ? dynamic_cast<T*>(it->second) : c;
        }
    };
    static const FieldType* Get() { static Type t; return &t; }
};

// Handle to an asset: written as its name; T::kAssetKind says which loader makes it.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    struct Type : FieldType {
        std::string Expected() const override { return std::string(T::kAssetKind) + " name (string) or null"; }
        std::string Read(const nlohmann::json& value, void* dst, FieldReader& reader) const override {
            std::string name;
            if (auto err = detail::ReadAssetName(value, name); !err.empty()) return err;
            auto* ref = static_cast<Ref<T>*>(dst);
            if (name.empty()) { *ref = nullptr; return {}; }
            std::string error;
            Asset* a = reader.ResolveAsset(T::kAssetKind, name, error);
            if (!a) return error;
            T* typed = dynamic_cast<T*>(a);
            if (!typed) return "asset \"" + name + "\" is not a " + std::string(T::kAssetKind);
            *ref = typed;
            return {};
        }
        std::string Format(const void* src) const override {
            T* a = static_cast<const Ref<T>*>(src)->get();
            return a ? a->name() : "null";
        }
        void Copy(const void* src, void* dst, const CloneMap&) const override {
            *static_cast<Ref<T>*>(dst) = *static_cast<const Ref<T>*>(src);
        }
    };
    static const FieldType* Get() { static Type t; return &t; }
};

// Arrays of any supported type: a JSON array.
template <class E>
struct FieldTraits<std::vector<E>> {
    struct Type : FieldType {
        std::string Expected() const override { return "array of " + FieldTypeOf<E>()->Expected(); }
        std::string Read(const nlohmann::json& value, void* dst, FieldReader& reader) const override {
            bool isArray = false;
            size_t n = detail::ArraySize(value, isArray);
            if (!isArray) return "expected " + Expected();
            auto* vec = static_cast<std::vector<E>*>(dst);
            vec->clear();
            vec->resize(n);
            for (size_t i = 0; i < n; ++i) {
                auto err = FieldTypeOf<E>()->Read(detail::ArrayItem(value, i), &(*vec)[i], reader);
                if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
            }
            return {};
        }
        std::string Format(const void* src) const override {
            auto* vec = static_cast<const std::vector<E>*>(src);
            std::string out = "[";
            for (size_t i = 0; i < vec->size(); ++i) {
                if (i) out += ", ";
                out += FieldTypeOf<E>()->Format(&(*vec)[i]);
            }
            return out + "]";
        }
        void Copy(const void* src, void* dst, const CloneMap& map) const override {
            auto* s = static_cast<const std::vector<E>*>(src);
            auto* d = static_cast<std::vector<E>*>(dst);
            d->clear();
            d->resize(s->size());
            for (size_t i = 0; i < s->size(); ++i) FieldTypeOf<E>()->Copy(&(*s)[i], &(*d)[i], map);
        }
    };
    static const FieldType* Get() { static Type t; return &t; }
};

}  // namespace morva
