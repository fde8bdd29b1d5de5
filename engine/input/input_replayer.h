// Plays a scripted input file (see input_script.h) from the moment its object
// comes alive. The headless runner adds one for `--play FILE`; a scene may
// carry one for a demo. A file that cannot be read or parsed is reported once
// and sets `failed`.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"

namespace morva {

class InputReplayer : public Component {
public:
    std::string file;
    bool failed = false;

    static void Reflect(TypeBuilder<InputReplayer>& t);

protected:
    void EngineAwake() override;
};

}  // namespace morva
