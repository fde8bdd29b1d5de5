// Tests that draw load Mesa's GL driver, which keeps a few one-time
// allocations after it is unloaded; they are not ours and do not grow, so the
// leak checker of sanitizer builds skips them. The driver is kept loaded to
// the end so that its allocations can be recognised by its name.
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libEGL_mesa.so\n"
           "leak:libdbus-1.so\n"
           "leak:libLLVM\n";
}

namespace {
const bool driverPinned = [] {
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/libEGL_mesa.so.0"})
        dlopen(path, RTLD_LAZY | RTLD_NODELETE);
    return true;
}();
}  // namespace
