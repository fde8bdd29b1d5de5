#include "engine/render/visibility.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace morva {

namespace {

using Plane = RoomVisibility::Plane;

// A camera this close (metres) to a portal's rectangle stands in the opening:
// the view goes on through it unnarrowed, since a rectangle seen edge-on
// narrows the view to a sliver.
constexpr float kInDoorway = 0.3f;
// Boxes that only touch (within this many metres) do not overlap.
constexpr float kTouch = 1e-3f;
// Portal steps in one frame before the walk gives up and draws every room.
constexpr int kMaxSteps = 4096;
// Views kept of one room; a room seen through more is drawn whole.
constexpr size_t kMaxViews = 16;

bool Contains(const Bounds& b, Vec3 p) {
    return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y && p.z >= b.min.z && p.z <= b.max.z;
}

bool Overlap(const Bounds& a, const Bounds& b) {
    return a.min.x < b.max.x - kTouch && b.min.x < a.max.x - kTouch && a.min.y < b.max.y - kTouch &&
           b.min.y < a.max.y - kTouch && a.min.z < b.max.z - kTouch && b.min.z < a.max.z - kTouch;
}

float Side(const Plane& p, Vec3 v) { return Dot(p.n, v) + p.d; }

// The plane through the eye and the edge a..b with `inside` on its positive side;
// false when the three points hardly make a plane (then the edge narrows nothing).
bool EdgePlane(Vec3 eye, Vec3 a, Vec3 b, Vec3 inside, Plane& out) {
    Vec3 n = Cross(a - eye, b - eye);
    float len = n.Length();
    if (len < 1e-8f) return false;
    n = n / len;
    out = {n, -Dot(n, eye)};
    float s = Side(out, inside);
    if (std::fabs(s) < 1e-6f) return false;
    if (s < 0) out = {-out.n, -out.d};
    return true;
}

// The part of a convex polygon on the inside of every plane.
std::vector<Vec3> Clip(std::vector<Vec3> poly, const std::vector<Plane>& planes) {
    std::vector<Vec3> next;
    for (const Plane& p : planes) {
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            Vec3 a = poly[i], b = poly[(i + 1) % poly.size()];
            float sa = Side(p, a), sb = Side(p, b);
            if (sa >= 0) next.push_back(a);
            if ((sa >= 0) != (sb >= 0)) next.push_back(a + (b - a) * (sa / (sa - sb)));
        }
        poly.swap(next);
        if (poly.size() < 3) return {};
    }
    return poly;
}

// Whether box `b` lies wholly on the outer side of one of the planes.
bool OutsideOf(const std::vector<Plane>& planes, const Bounds& b) {
    for (const Plane& p : planes) {
        Vec3 far{p.n.x >= 0 ? b.max.x : b.min.x, p.n.y >= 0 ? b.max.y : b.min.y, p.n.z >= 0 ? b.max.z : b.min.z};
        if (Side(p, far) < 0) return true;
    }
    return false;
}

// Distance from `p` to the rectangle with corners c (in order around it).
float DistanceToRectangle(const std::array<Vec3, 4>& c, Vec3 p) {
    Vec3 u = c[1] - c[0], v = c[3] - c[0];
    float uu = Dot(u, u), vv = Dot(v, v);
    float s = uu > 0 ? std::clamp(Dot(p - c[0], u) / uu, 0.0f, 1.0f) : 0.0f;
    float t = vv > 0 ? std::clamp(Dot(p - c[0], v) / vv, 0.0f, 1.0f) : 0.0f;
    return Distance(p, c[0] + u * s + v * t);
}

}  // namespace

Bounds VisibilityRoom::worldBounds() const {
    Vec3 c = transform().position();
    Vec3 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    return {c - h, c + h};
}

std::array<Vec3, 4> VisibilityPortal::WorldCorners() const {
    float w = size.x * 0.5f, h = size.y * 0.5f;
    return {transform().TransformPoint({-w, -h, 0}), transform().TransformPoint({w, -h, 0}),
            transform().TransformPoint({w, h, 0}), transform().TransformPoint({-w, h, 0})};
}

void RoomVisibility::Update(const Camera& camera) {
    World& world = camera.world();
    rooms_.clear();
    portals_.clear();
    index_.clear();
    sceneRooms_.Active(world, activeRooms_);
    scenePortals_.Active(world, activePortals_);
    for (VisibilityRoom* r : activeRooms_) {
        index_.push_back({r, int(rooms_.size())});
        rooms_.push_back(r->worldBounds());
    }
    std::sort(index_.begin(), index_.end());
    auto roomOf = [&](const Ref<VisibilityRoom>& r) {
        if (!r) return -1;
        auto it = std::lower_bound(index_.begin(), index_.end(), std::pair<const VisibilityRoom*, int>{r.get(), -1});
        return it != index_.end() && it->first == r.get() ? it->second : -1;
    };
    for (VisibilityPortal* p : activePortals_) {
        int front = roomOf(p->front), back = roomOf(p->back);
        if (front != back) portals_.push_back({p->WorldCorners(), front, back});
    }
    sights_.assign(rooms_.size() + 1, Sight{});
    everything_ = true;
    steps_ = 0;
    if (rooms_.empty()) return;

    const Vec3 eye = camera.transform().position();
    // The view as four planes through the eye and the edges of the screen.
    std::array<Vec3, 4> screen = {camera.ViewportToWorldPoint({0, 0, 1}), camera.ViewportToWorldPoint({1, 0, 1}),
                                  camera.ViewportToWorldPoint({1, 1, 1}), camera.ViewportToWorldPoint({0, 1, 1})};
    const Vec3 ahead = camera.ViewportToWorldPoint({0.5f, 0.5f, 1});
    std::vector<Plane> frustum;
    for (int i = 0; i < 4; ++i) {
        Plane p;
        if (EdgePlane(eye, screen[i], screen[(i + 1) % 4], ahead, p)) frustum.push_back(p);
    }

    bool inRoom = false;
    for (size_t r = 0; r < rooms_.size(); ++r)
        if (Contains(rooms_[r], eye)) inRoom = true;
    if (!inRoom) return;
    everything_ = false;
    onPath_.assign(rooms_.size() + 1, 0);
    for (size_t r = 0; r < rooms_.size(); ++r)
        if (Contains(rooms_[r], eye)) Walk(int(r), frustum, true, eye, onPath_);
    if (steps_ > kMaxSteps) everything_ = true;
}

void RoomVisibility::Walk(int room, const std::vector<Plane>& frustum, bool whole, Vec3 eye, std::vector<char>& onPath) {
    // onPath's last slot stands for the outside.
    char& here = onPath[room >= 0 ? size_t(room) : rooms_.size()];
    if (here) return;  // a room seen again further along a path shows no more than it did
    Sight& sight = SightOf(room);
    if (whole || sight.views.size() >= kMaxViews) sight.whole = true;
    else if (!sight.whole) sight.views.push_back(frustum);
    here = 1;
    for (const Portal& p : portals_) {
        if (p.front != room && p.back != room) continue;
        if (++steps_ > kMaxSteps) break;
        const int other = p.front == room ? p.back : p.front;
        if (onPath[other >= 0 ? size_t(other) : rooms_.size()]) continue;
        if (DistanceToRectangle(p.corners, eye) < kInDoorway) {
            Walk(other, frustum, false, eye, onPath);
            continue;
        }
        std::vector<Vec3> opening = Clip({p.corners.begin(), p.corners.end()}, frustum);
        if (opening.empty()) continue;
        Vec3 centre{};
        for (Vec3 v : opening) centre = centre + v;
        centre = centre / float(opening.size());
        std::vector<Plane> narrowed;
        for (size_t i = 0; i < opening.size(); ++i) {
            Plane e;
            if (EdgePlane(eye, opening[i], opening[(i + 1) % opening.size()], centre, e)) narrowed.push_back(e);
        }
        Walk(other, narrowed, false, eye, onPath);
    }
    here = 0;
}

bool RoomVisibility::Sight::Shows(const Bounds& b) const {
    if (whole) return true;
    for (const std::vector<Plane>& view : views)
        if (!OutsideOf(view, b)) return true;
    return false;
}

bool RoomVisibility::MayBeSeen(const Bounds& b) const {
    if (everything_) return true;
    bool inSomeRoom = false;
    for (size_t r = 0; r < rooms_.size(); ++r)
        if (Overlap(b, rooms_[r])) {
            if (sights_[r].Shows(b)) return true;
            inSomeRoom = true;
        }
    if (!inSomeRoom) return true;
    const Sight& outside = sights_.back();
    if (!outside.seen() || !outside.Shows(b)) return false;
    // Reaches outside every room when a corner does.
    for (int i = 0; i < 8; ++i) {
        Vec3 c{i & 1 ? b.max.x - kTouch : b.min.x + kTouch, i & 2 ? b.max.y - kTouch : b.min.y + kTouch,
               i & 4 ? b.max.z - kTouch : b.min.z + kTouch};
        bool inside = false;
        for (const Bounds& r : rooms_)
            if (Contains(r, c)) {
                inside = true;
                break;
            }
        if (!inside) return true;
    }
    return false;
}

int RoomVisibility::roomsSeen() const {
    return int(std::count_if(sights_.begin(), sights_.end() - (sights_.empty() ? 0 : 1),
                             [](const Sight& s) { return s.seen(); }));
}

}  // namespace morva
