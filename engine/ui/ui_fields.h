// Scene-file field types of the interface: named choices (text alignment,
// fill method) written as strings and checked when the scene loads.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "engine/core/registry.h"

namespace morva {

namespace detail {
// Reads a JSON string into `out`; returns "" or an error text.
std::string ReadEnumWord(const nlohmann::json& value, std::string& out);
}  // namespace detail

// Specialise with `static constexpr std::array<std::pair<E, const char*>, N> kNames`.
template <class E>
struct EnumNames;

template <class E>
struct EnumFieldType : FieldType {
    std::string Expected() const override {
        std::string out = "one of";
        for (auto& [value, name] : EnumNames<E>::kNames) out += std::string(" \"") + name + "\"";
        return out;
    }
    std::string Read(const nlohmann::json& value, void* dst, FieldReader&) const override {
        std::string word;
        if (auto err = detail::ReadEnumWord(value, word); !err.empty()) return err + ", expected " + Expected();
        for (auto& [v, name] : EnumNames<E>::kNames)
            if (word == name) {
                *static_cast<E*>(dst) = v;
                return {};
            }
        return "unknown value \"" + word + "\", expected " + Expected();
    }
    std::string Format(const void* src) const override {
        for (auto& [v, name] : EnumNames<E>::kNames)
            if (*static_cast<const E*>(src) == v) return name;
        return "?";
    }
    void Copy(const void* src, void* dst, const CloneMap&) const override { *static_cast<E*>(dst) = *static_cast<const E*>(src); }
};

#define MORVA_ENUM_FIELD(E)                                      \
    template <>                                                  \
    struct FieldTraits<E> {                                      \
        static const FieldType* Get() {                          \
            static EnumFieldType<E> t;                           \
            return &t;                                           \
        }                                                        \
    };

}  // namespace morva
