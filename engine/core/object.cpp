#include "engine/core/object.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/block_pool.h"

namespace morva {

Object::~Object() { ReleaseHandles(); }

const std::shared_ptr<ObjectHandle>& Object::handle() {
    // The shared record comes from a kept pool: scripts take handles to objects
    // and components all through play (routines, animation bindings).
    if (!handle_)
        handle_ = std::allocate_shared<ObjectHandle>(PoolAllocator<ObjectHandle>(SmallRecordPool()),
                                                     ObjectHandle{destroyed_ ? nullptr : this});
    return handle_;
}

void Object::ReleaseHandles() {
    destroyed_ = true;
    if (handle_) handle_->target = nullptr;
}

void ThrowMissingReference(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    throw MissingReference("missing " + name + ": the reference is unset or its object was destroyed");
}

}  // namespace morva
