// Timed sequences: C++20 coroutines that wait on scaled game time.
//
//   Routine Behaviour::Sequence() {
//       DoFirstStep();
//       co_await Wait(2.0f);        // two seconds of scaled time
//       co_await NextFrame();       // one frame
//       co_await FadeOut();         // another routine; resumes when it ends
//   }
//
// A routine does nothing until a behaviour starts it (StartRoutine), which
// runs it at once up to its first wait. Awaiting a routine runs it as part of
// the caller. Exceptions end the routine and are logged with its name.
//
// Frames and the world's records of started routines come from kept pools, so
// starting and ending routines in a steady frame does not touch the heap.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <source_location>
#include <string>

#include "engine/core/block_pool.h"

namespace morva {

class World;
struct RoutineTask;

using RoutineId = uint64_t;

class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        static void* operator new(std::size_t size) { return RoutineFramePool().Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RoutineFramePool().Free(frame, size); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it inside the caller until it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
        return Enter(caller, caller.promise().task);
    }
    void await_resume();

    // Gives up ownership of the coroutine frame (the world's task record takes it).
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    std::coroutine_handle<> Enter(std::coroutine_handle<> caller, RoutineTask* task) noexcept;
    Handle handle_;
};

// What a routine is waiting for.
enum class WaitKind { None, Seconds, Frame };

// Suspends the routine for `seconds` of scaled game time (at least until the next frame).
struct WaitSeconds {
    float seconds;
    std::source_location where;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept { Suspend(h, h.promise().task); }
    void await_resume() const noexcept {}
    void Suspend(std::coroutine_handle<> h, RoutineTask* task) noexcept;
};

// Suspends the routine until the next frame's routine phase.
struct WaitFrame {
    std::source_location where;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept { Suspend(h, h.promise().task); }
    void await_resume() const noexcept {}
    void Suspend(std::coroutine_handle<> h, RoutineTask* task) noexcept;
};

// Waits `seconds` of scaled game time.
inline WaitSeconds Wait(float seconds, std::source_location where = std::source_location::current()) {
    return {seconds, where};
}
// Waits one frame.
inline WaitFrame NextFrame(std::source_location where = std::source_location::current()) { return {where}; }

// The world's record of one started routine (the top of a chain of awaited routines).
struct RoutineTask {
    RoutineId id = 0;
    World* world = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> resumePoint;  // innermost suspended coroutine
    std::shared_ptr<struct ObjectHandle> owner;  // the starting script
    WaitKind waitKind = WaitKind::None;
    double waitUntil = 0;                 // scaled time
    uint64_t readyFrame = 0;              // first frame it may resume in
    std::source_location where;
    bool finished = false;
    bool running = false;
    bool cancelled = false;

    RoutineTask() = default;
    RoutineTask(const RoutineTask&) = delete;
    RoutineTask& operator=(const RoutineTask&) = delete;
    // Frees the coroutine frames (the root and every routine it awaits).
    ~RoutineTask() {
        if (root) root.destroy();
    }

    static void* operator new(std::size_t size) { return SmallRecordPool().Allocate(size); }
    static void operator delete(void* record, std::size_t size) noexcept { SmallRecordPool().Free(record, size); }

    // "routine <function> of <Script> on "<object>" waits 1.25 s (<file>:<line>)",
    // or what else it waits for.
    std::string Describe() const;
};

}  // namespace morva
