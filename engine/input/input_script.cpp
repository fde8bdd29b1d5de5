/*
 * Turns script text into a list of timed actions and feeds them to Input as touches, keys, axis
 * values and accelerations when they fall due. ParseInputScript checks the text line by line,
 * stops at the first error and sorts by start time once all lines are good. InputScriptPlayer
 * relies on that order: Tick walks the list once with next_ and keeps what needs a later release
 * in running_. Running entries point into script_, so its action list must not change during play.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace morva {

namespace {

// Slack in seconds for rounding in summed frame times: ten steps of 0.1 add up to just under 1,
// and an action at 1 must still start on that frame.
constexpr double kEpsilon = 1e-6;
// A script longer than this is not a test or a demo run; refuse it rather than replay for days.
constexpr double kMaxSeconds = 24 * 3600;

// Splits a line into words; "double quoted" words may hold spaces. Stops at '#'.
bool Tokenize(std::string_view line, std::vector<std::string>& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // Between quotes '#' and spaces are plain characters, so `tap "Main Menu" # x` gives
            // the two words tap and Main Menu.
            size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                error = "a quoted name is not closed";
                return false;
            }
            out.emplace_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            // The first character is none of the stop characters, so the word has at least one
            // letter and i advances. A '#' ends the word even without a space before it.
            size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '#') ++end;
            out.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

bool Number(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    // The whole word must be used up, so "2s" is refused instead of read as 2. from_chars also
    // accepts "inf" and "nan", which isfinite turns away.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

// Takes the latest end, not the end of the last entry: a hold at 0.5 for 4 runs to 4.5 although a
// back at 1 starts after it. An empty script gives 0.
double InputScript::duration() const {
    double end = 0;
    for (const InputAction& a : actions) end = std::max(end, a.at + a.seconds);
    return end;
}

// The actions in `out` are complete and sorted only when the result is empty; after an error it
// holds the lines read before the bad one, in file order.
std::string ParseInputScript(std::string_view text, const std::string& label, InputScript& out) {
    out.actions.clear();
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Going one past the size ends the loop after a last line without a newline. Empty text
        // still passes once as an empty line, which is skipped but counted.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        std::vector<std::string> w;
        std::string error;
        auto fail = [&](const std::string& what) { return label + ":" + std::to_string(lineNo) + ": " + what; };
        if (!Tokenize(line, w, error)) return fail(error);
        if (w.empty()) continue;

        InputAction a;
        a.line = lineNo;
        if (!Number(w[0], a.at) || a.at < 0 || a.at > kMaxSeconds)
            return fail("a line starts with its time in seconds (0 or more), got \"" + w[0] + "\"");
        if (w.size() < 2) return fail("an action is missing after the time");
        const std::string& verb = w[1];
        size_t n = w.size();
        auto num = [&](size_t i, double& v, const char* what) -> std::string {
            if (i >= n || !Number(w[i], v)) return fail(std::string("expected ") + what + (i < n ? ", got \"" + w[i] + "\"" : ""));
            return {};
        };
        // Reads the closing "for SECONDS" or "over SECONDS" starting at word i. It must be the
        // last thing on the line, so callers check nothing after it.
        auto seconds = [&](size_t i, const char* keyword) -> std::string {
            if (i >= n || w[i] != keyword) return fail(std::string("expected \"") + keyword + " SECONDS\"");
            double s = 0;
            if (auto e = num(i + 1, s, "a duration in seconds"); !e.empty()) return e;
            if (s < 0 || s > kMaxSeconds) return fail("a duration must be 0 or more seconds");
            a.seconds = s;
            if (n > i + 2) return fail("unexpected \"" + w[i + 2] + "\" at the end of the line");
            return {};
        };
        // A control name, or two numbers for a screen point; returns the index after it.
        auto target = [&](size_t i, size_t& next) -> std::string {
            if (i >= n) return fail("expected a control name or a screen point X Y");
            double x = 0, y = 0;
            // The first word decides the form: if it reads as a number a Y must follow, otherwise
            // it is a name and a.point stays unset.
            if (Number(w[i], x)) {
                if (auto e = num(i + 1, y, "the point's Y"); !e.empty()) return e;
                a.point = {static_cast<float>(x), static_cast<float>(y)};
                next = i + 2;
            } else {
                a.name = w[i];
                next = i + 1;
            }
            return {};
        };
        std::string e;
        if (verb == "hold") {
            a.kind = InputAction::Kind::Hold;
            // Axis names may be written without quotes: hold Mouse X 0.5 for 1
            size_t i = 2;
            // Words are joined with single spaces until one reads as a number. In "0 hold Mouse X
            // 0.5 for 1" the axis becomes "Mouse X", i stops at 4 and seconds starts at word 5.
            std::string axis;
            double v = 0;
            while (i < n && !Number(w[i], v)) axis += (axis.empty() ? "" : " ") + w[i++];
            if (axis.empty()) return fail("expected an axis name after \"hold\"");
            a.name = axis;
            // Reads the value again through num so that a line ending after the axis name gets a
            // proper error.
            if (e = num(i, v, "an axis value from -1 to 1"); !e.empty()) return e;
            if (v < -1 || v > 1) return fail("an axis value must be from -1 to 1");
            a.value = static_cast<float>(v);
            e = seconds(i + 1, "for");
        } else if (verb == "tap") {
            a.kind = InputAction::Kind::Tap;
            size_t next = 0;
            if (e = target(2, next); e.empty() && next < n) e = fail("unexpected \"" + w[next] + "\" at the end of the line");
        } else if (verb == "press") {
            a.kind = InputAction::Kind::Press;
            size_t next = 0;
            if (e = target(2, next); e.empty()) e = seconds(next, "for");
        } else if (verb == "swipe") {
            a.kind = InputAction::Kind::Swipe;
            // Left unset until num fills them; they are read below only when e is empty, which
            // means all four were parsed.
            double x1, y1, x2, y2;
            if (e = num(2, x1, "the start X"); e.empty())
                if (e = num(3, y1, "the start Y"); e.empty()) {
                    if (n <= 4 || w[4] != "to") e = fail("expected \"swipe X1 Y1 to X2 Y2 over SECONDS\"");
                    else if (e = num(5, x2, "the end X"); e.empty())
                        if (e = num(6, y2, "the end Y"); e.empty()) e = seconds(7, "over");
                }
            if (e.empty()) {
                a.point = {static_cast<float>(x1), static_cast<float>(y1)};
                a.to = {static_cast<float>(x2), static_cast<float>(y2)};
            }
        } else if (verb == "back") {
            a.kind = InputAction::Kind::Back;
            if (n > 2) e = fail("\"back\" takes nothing after it");
        } else if (verb == "key") {
            a.kind = InputAction::Kind::KeyHold;
            if (n < 3) return fail("expected a key name after \"key\"");
            auto key = KeyFromName(w[2]);
            if (!key) return fail("unknown key \"" + w[2] + "\" (W, A, S, D, Up, Down, Left, Right, Space, Escape, Back…)");
            a.key = *key;
            e = seconds(3, "for");
        } else if (verb == "tilt") {
            a.kind = InputAction::Kind::Tilt;
            double x, y, z;
            if (e = num(2, x, "acceleration X"); e.empty())
                if (e = num(3, y, "acceleration Y"); e.empty())
                    if (e = num(4, z, "acceleration Z"); e.empty() && n > 5) e = fail("unexpected \"" + w[5] + "\"");
            if (e.empty()) a.tilt = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
        } else {
            return fail("unknown action \"" + verb + "\" (hold, tap, press, swipe, back, key, tilt)");
        }
        if (!e.empty()) return e;
        out.actions.push_back(std::move(a));
    }
    // Stable, so actions with the same time start in the order they were written.
    std::stable_sort(out.actions.begin(), out.actions.end(), [](const InputAction& x, const InputAction& y) { return x.at < y.at; });
    return {};
}

std::string LoadInputScript(const std::string& path, InputScript& out) {
    // Binary mode leaves carriage returns in the text; Tokenize treats them as blanks.
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read input script \"" + path + "\"";
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseInputScript(ss.str(), path, out);
}

InputScriptPlayer::InputScriptPlayer(InputScript script, double startTime) : script_(std::move(script)), start_(startTime) {
    // An empty script is finished at once, without waiting for a Tick.
    finished_ = script_.actions.empty();
}

// Releases come before starts, so an action begun in this call is not looked at again until the
// next one. Each press is thereby seen for at least one frame, even if a slow frame has skipped
// past its whole duration.
void InputScriptPlayer::Tick(Input& input, double now) {
    const double elapsed = now - start_;
    using Kind = InputAction::Kind;

    // Actions already under way: move, hold and release their fingers and keys.
    for (Running& r : running_) {
        const InputAction& a = *r.action;
        // The end counts from the scheduled time, not from the frame it began on, so a late start
        // does not push it back. A hold at 0.5 for 2 is still on at 2.5 and goes on the first
        // frame after.
        const bool over = elapsed > a.at + a.seconds + kEpsilon;
        switch (a.kind) {
            case Kind::Hold:
                // The action's address is the key given to SetAxisSource, so two holds on one axis
                // are cleared separately.
                if (over) { input.ClearAxisSource(&a); r.lifted = true; }
                break;
            case Kind::Tap:
            case Kind::Back:
                if (a.kind == Kind::Tap) input.FeedTouchUp(r.finger, r.point);
                else input.FeedKey(Key::Back, false);
                r.lifted = true;
                break;
            case Kind::Press:
                if (over) { input.FeedTouchUp(r.finger, r.point); r.lifted = true; }
                break;
            case Kind::KeyHold:
                if (over) { input.FeedKey(a.key, false); r.lifted = true; }
                break;
            case Kind::Swipe: {
                // Progress counts from the frame the finger went down, so a late swipe still
                // covers its path in full time. From X 900 to 1100 over 0.5, a frame 0.25 after
                // the start gives f = 0.5 and X 1000. Zero seconds goes straight to the end.
                double f = a.seconds > 0 ? (elapsed - r.startedAt) / a.seconds : 1.0;
                if (r.point == r.to) {  // reached the end last frame: lift
                    input.FeedTouchUp(r.finger, r.to);
                    r.lifted = true;
                    break;
                }
                f = std::clamp(f, 0.0, 1.0);
                Vec2 p = a.point + (a.to - a.point) * static_cast<float>(f);
                // Sets the exact end point, because the lift test above compares r.point with r.to
                // for equality and interpolation could miss it by a rounding error.
                if (f >= 1.0 - kEpsilon) p = a.to;
                input.FeedTouchMove(r.finger, p);
                r.point = p;
                break;
            }
            case Kind::Tilt: r.lifted = true; break;
        }
    }
    std::erase_if(running_, [](const Running& r) { return r.lifted; });

    // Actions whose time has come.
    while (next_ < script_.actions.size() && script_.actions[next_].at <= elapsed + kEpsilon) {
        const InputAction& a = script_.actions[next_++];
        Running r{&a, elapsed};
        // A fresh number for each action keeps overlapping touches apart.
        r.finger = nextFinger_++;
        r.point = a.point;
        r.to = a.to;
        bool keep = true;
        switch (a.kind) {
            case Kind::Hold: input.SetAxisSource(a.name, &a, a.value); break;
            case Kind::Tap:
            case Kind::Press:
                if (!a.name.empty()) {
                    // Looked up when the action starts, so a control has to be on screen only by
                    // then. The point is kept in r.point, and the finger lifts there even if the
                    // control moves.
                    auto where = input.LocateControl(a.name);
                    if (!where) {
                        Log::Warn("input script line " + std::to_string(a.line) + ": no on-screen control named \"" + a.name +
                                  "\"; the " + (a.kind == Kind::Tap ? "tap" : "press") + " is skipped");
                        // The break leaves the switch before FeedTouchDown; with keep false no
                        // release follows for a touch that never began.
                        keep = false;
                        break;
                    }
                    r.point = *where;
                }
                input.FeedTouchDown(r.finger, r.point);
                break;
            case Kind::Swipe: input.FeedTouchDown(r.finger, a.point); break;
            case Kind::Back: input.FeedKey(Key::Back, true); break;
            case Kind::KeyHold: input.FeedKey(a.key, true); break;
            // A tilt has nothing to release, so it is fed once and not kept.
            case Kind::Tilt: input.FeedAcceleration(a.tilt); keep = false; break;
        }
        if (keep) running_.push_back(r);
    }
    // Waits for the releases too, so the player is not finished while a finger, key or axis is
    // still held.
    finished_ = next_ >= script_.actions.size() && running_.empty();
}

}  // namespace morva
