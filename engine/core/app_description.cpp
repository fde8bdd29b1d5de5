#include "engine/core/app_description.h"

#include <utility>

namespace morva {

namespace {
// Built on first use, so descriptions from other static initialisers find it ready.
struct Described {
    AppDescription app;
    bool given = false;
};
Described& TheDescription() {
    static Described described;
    return described;
}
}  // namespace

bool DescribeApp(AppDescription app) {
    Described& d = TheDescription();
    if (d.given) return false;
    d.app = std::move(app);
    d.given = true;
    return true;
}

const AppDescription& DescribedApp() { return TheDescription().app; }

}  // namespace morva
