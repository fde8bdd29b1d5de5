#include "engine/core/object.h"

#include <cxxabi.h>

#include <cstdlib>

namespace morva {

Object::~Object() { ReleaseHandles(); }

const std::shared_ptr<ObjectHandle>& Object::handle() {
    if (!handle_) handle_ = std::make_shared<ObjectHandle>(ObjectHandle{destroyed_ ? nullptr : this});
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
