/*
 * Moves control between a routine, the routines it awaits and the world, through the shared
 * RoutineTask. Enter points the task at an awaited child, the final awaiter points it back at the
 * caller, and the waits record when to go on. So resumePoint names the innermost suspended
 * coroutine.
 */
#include "engine/core/routine.h"

#include <cstdio>

#include "engine/core/world.h"

namespace morva {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The old frame has no other owner here, so it is destroyed before its handle is
        // overwritten.
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Returning the child's handle resumes it at once without nesting a resume call; the caller stays
// suspended until FinalAwaiter hands back the continuation.
std::coroutine_handle<> Routine::Enter(std::coroutine_handle<> caller, RoutineTask* task) noexcept {
    handle_.promise().task = task;
    handle_.promise().continuation = caller;
    if (task) task->resumePoint = handle_;
    return handle_;
}

void Routine::await_resume() {
    // Rethrows inside the awaiting routine, so an exception climbs the chain one await at a time.
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.task) p.task->resumePoint = p.continuation;
        return p.continuation;
    }
    // Without a caller, control returns to whoever resumed the chain; the frame stays suspended
    // until its handle is destroyed.
    return std::noop_coroutine();
}

void WaitSeconds::Suspend(std::coroutine_handle<> h, RoutineTask* task) noexcept {
    if (!task) return;
    task->resumePoint = h;
    task->waitKind = WaitKind::Seconds;
    task->waitUntil = task->world->time_ + static_cast<double>(seconds);
    // Even Wait(0) skips a frame: set in frame 10, it is ready in frame 11.
    task->readyFrame = task->world->frameCount_ + 1;
    task->where = where;
}

void WaitFrame::Suspend(std::coroutine_handle<> h, RoutineTask* task) noexcept {
    if (!task) return;
    task->resumePoint = h;
    task->waitKind = WaitKind::Frame;
    task->readyFrame = task->world->frameCount_ + 1;
    task->where = where;
}

std::string RoutineTask::Describe() const {
    std::string fn = where.function_name();
    // Keep "Class::Method" of a long signature.
    if (auto paren = fn.find('('); paren != std::string::npos) fn = fn.substr(0, paren);
    if (auto space = fn.rfind(' '); space != std::string::npos) fn = fn.substr(space + 1);
    std::string file = where.file_name();
    if (auto slash = file.rfind('/'); slash != std::string::npos) file = file.substr(slash + 1);
    char buf[64];
    std::string what;
    switch (waitKind) {
        case WaitKind::Seconds: {
            double left = waitUntil - (world ? world->time() : 0);
            std::snprintf(buf, sizeof buf, "%.3f", left < 0 ? 0.0 : left);
            what = "waits " + std::string(buf) + " s";
            break;
        }
        case WaitKind::Frame: what = "waits a frame"; break;
        case WaitKind::None: what = "runs"; break;
    }
    // The script is named as it is now; a routine outliving its script says so.
    std::string ownerName = "a destroyed script";
    if (auto* script = dynamic_cast<const Behaviour*>(owner ? owner->target : nullptr))
        ownerName = script->TypeName() + " on \"" + script->gameObject().name() + "\"";
    return "routine " + fn + " of " + ownerName + " " + what + " (" + file + ":" + std::to_string(where.line()) + ")";
}

}  // namespace morva
