// Assets: named data that scene fields refer to (clips, sounds, sprites,
// materials). Each asset kind registers a loader; a world loads each asset
// once, from the scene's inline definitions or from its own files.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/object.h"

namespace morva {

class World;

class Asset : public Object {
public:
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

// Makes an asset of one kind by name. `definition` is the scene's inline
// definition when it has one, else nullptr (load from content files).
// Returns nullptr and sets `error` when there is no such asset.
using AssetLoader = std::function<std::unique_ptr<Asset>(World& world, const std::string& name,
                                                         const nlohmann::json* definition, std::string& error)>;

class AssetLibrary {
public:
    explicit AssetLibrary(World& world) : world_(world) {}
    ~AssetLibrary();

    // Registers the loader of an asset kind ("clip", "sound"…); called once per kind at start-up.
    static void RegisterLoader(std::string kind, AssetLoader loader);
    static bool HasLoader(std::string_view kind);

    // Records a scene's inline definition for later loads.
    void Define(const std::string& kind, const std::string& name, const nlohmann::json& definition);
    // The asset, loaded on first use; nullptr (and `error`) when it cannot be made.
    Asset* Load(std::string_view kind, std::string_view name, std::string& error);
    template <class T>
    T* Load(std::string_view name) {
        std::string error;
        return dynamic_cast<T*>(Load(T::kAssetKind, name, error));
    }
    // Adds an asset made in code (tests, generated content).
    Asset* Add(const std::string& kind, std::unique_ptr<Asset> asset);

private:
    World& world_;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> loaded_;        // "kind:name"
    std::map<std::string, std::shared_ptr<nlohmann::json>, std::less<>> defs_;  // "kind:name"
};

}  // namespace morva
