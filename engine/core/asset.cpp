/*
 * Makes assets on first request and owns them from then on. Load checks this library's loaded
 * assets, then finds the kind's loader in a table shared by the whole process and passes it any
 * definition recorded by Define. The loader and the definition must therefore be in place before
 * the first Load that needs them.
 */
#include "engine/core/asset.h"

#include <nlohmann/json.hpp>

namespace morva {

namespace {
std::map<std::string, AssetLoader, std::less<>>& Loaders() {
    static std::map<std::string, AssetLoader, std::less<>> loaders;
    return loaders;
}
std::string Key(std::string_view kind, std::string_view name) {
    return std::string(kind) + ":" + std::string(name);
}
}  // namespace

AssetLibrary::~AssetLibrary() = default;

void AssetLibrary::RegisterLoader(std::string kind, AssetLoader loader) { Loaders()[std::move(kind)] = std::move(loader); }

bool AssetLibrary::HasLoader(std::string_view kind) { return Loaders().count(kind) > 0; }

void AssetLibrary::Define(const std::string& kind, const std::string& name, const nlohmann::json& definition) {
    // Replaces an earlier definition, but an asset already loaded under this key stays as it is.
    defs_[Key(kind, name)] = std::make_shared<nlohmann::json>(definition);
}

Asset* AssetLibrary::Load(std::string_view kind, std::string_view name, std::string& error) {
    std::string key = Key(kind, name);
    if (auto it = loaded_.find(key); it != loaded_.end()) return it->second.get();
    auto loader = Loaders().find(kind);
    if (loader == Loaders().end()) {
        error = "no loader for assets of kind \"" + std::string(kind) + "\"";
        return nullptr;
    }
    const nlohmann::json* def = nullptr;
    if (auto d = defs_.find(key); d != defs_.end()) def = d->second.get();
    std::unique_ptr<Asset> asset = loader->second(world_, std::string(name), def, error);
    if (!asset) {
        // Failures are not remembered, so a later Load runs the loader again.
        if (error.empty()) error = "no " + std::string(kind) + " \"" + std::string(name) + "\"";
        return nullptr;
    }
    asset->SetName(std::string(name));
    Asset* raw = asset.get();
    loaded_[key] = std::move(asset);
    return raw;
}

Asset* AssetLibrary::Add(const std::string& kind, std::unique_ptr<Asset> asset) {
    Asset* raw = asset.get();
    // Filed under the asset's own name, which must be set beforehand. An asset already there is
    // destroyed, ending pointers to it.
    loaded_[Key(kind, raw->name())] = std::move(asset);
    return raw;
}

}  // namespace morva
