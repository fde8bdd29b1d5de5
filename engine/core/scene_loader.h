// Builds a scene's objects, components and templates from its JSON file and
// checks everything on the way: a broken file fails with the file, the object
// path, the component and the field, and what to write instead.
//
// File shape (comments allowed):
//   { "settings": { "fog": true, "fogColor": [r,g,b], "fogStart": 0, "fogEnd": 30,
//                   "ambient": [r,g,b], "quality": 1 },
//     "assets":   { "clip": { "Walk": { ... } } },
//     "objects":  [ { "name": "Hall", "tag": "golv", "layer": 0, "active": true, "static": true,
//                     "keep": false, "position": [x,y,z], "rotation": [pitch,yaw,roll], "scale": [x,y,z],
//                     "components": [ { "type": "Light", "enabled": true, "range": 6 } ],
//                     "children": [ ... ] } ],
//     "templates": [ { "name": "TempNavObjects", ... } ] }
// References to objects are paths from a root ("House/Hall/Door1"), paths
// below the object itself ("./Leaf"), a name that is unique in the scene, or
// "template:Name" for one of the scene's templates.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/world.h"

namespace morva {

class SceneLoader {
public:
    explicit SceneLoader(World& world) : world_(world) {}
    // Builds the scene into the world (which the caller has emptied). On
    // failure nothing of the file stays in the world.
    SceneLoadResult Load(const std::filesystem::path& file, const std::string& sceneName);
    // Same, from text (tests); `fileLabel` names it in messages.
    SceneLoadResult LoadText(const std::string& text, const std::string& fileLabel);

private:
    World& world_;
};

}  // namespace morva
