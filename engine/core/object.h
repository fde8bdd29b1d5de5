// Base of everything a script can hold a handle to (scene objects, components,
// assets), and the `Ref<T>` handle that reads as null once its target is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace morva {

class Object;

// Shared by every handle to one object; the world clears `target` when it
// destroys the object, so all handles read null from then on.
struct ObjectHandle {
    Object* target = nullptr;
};

// Thrown when a script uses a handle whose object is unset or destroyed. The
// engine catches it around every callback and routine step and logs it, so a
// missing scene object stops only the step that needs it.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // The shared handle record of this object (created on first use).
    const std::shared_ptr<ObjectHandle>& handle();
    // True once the world has destroyed the object (only seen through raw pointers kept too long).
    bool destroyed() const { return destroyed_; }

protected:
    // Called by the world when the object dies: clears every handle to it.
    void ReleaseHandles();

private:
    friend class World;
    std::shared_ptr<ObjectHandle> handle_;
    bool destroyed_ = false;
};

[[noreturn]] void ThrowMissingReference(const std::type_info& type);

// A handle to an object or component. Copying is cheap; it never owns the
// target and reads as null once the target is destroyed (at the end of the
// frame in which `Destroy` was called).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<Object*>(target)->handle() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(other.rawHandle()) {}

    // The target, or nullptr when unset or destroyed.
    T* get() const { return handle_ && handle_->target ? static_cast<T*>(handle_->target) : nullptr; }
    // Uses the target; throws MissingReference when it is gone.
    T* operator->() const {
        T* p = get();
        if (!p) ThrowMissingReference(typeid(T));
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const Object*>(get()) == static_cast<const Object*>(other.get());
    }
    void reset() { handle_.reset(); }

    // Handle to the same target seen as a derived type, or null when it is not one.
    template <class U>
    Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(get())); }

    const std::shared_ptr<ObjectHandle>& rawHandle() const { return handle_; }

private:
    std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace morva
