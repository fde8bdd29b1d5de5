/*
 * Loads the script named by `file` when the component wakes and hands it to the Input module in
 * one call; nothing here runs per frame.
 */
#include "engine/input/input_replayer.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"

namespace morva {

void InputReplayer::EngineAwake() {
    InputScript script;
    // An error returns before Play, so a script that was only partly read never reaches Input.
    if (std::string error = LoadInputScript(file, script); !error.empty()) {
        failed = true;
        Log::Error(error);
        return;
    }
    world().GetModule<Input>().Play(std::move(script));
}

void InputReplayer::Reflect(TypeBuilder<InputReplayer>& t) {
    t.Field("file", &InputReplayer::file).Field("failed", &InputReplayer::failed);
}

MORVA_REGISTER(InputReplayer, Component)

}  // namespace morva
