// Which rooms of the house the camera can see, so that the renderer skips the
// furniture and walls of rooms hidden behind other walls. Rooms are boxes;
// portals are the doorways, windows and stair openings between two rooms (or
// between a room and the outside). From the room the camera stands in, the
// view is followed through every portal it sees, narrowed to that portal at
// each step; of a room seen through a portal, only what lies in the view
// through it is drawn. Portals are always open: a door leaf may swing.
//
// Conservative by design: an object in no room, a camera in no room, or a
// world with no rooms draws as before.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/render/mesh.h"
#include "engine/render/scene_components.h"

namespace morva {

class Camera;

// A room as an axis-aligned box centred on its object (the object's rotation
// and scale are not used). Include the walls, floor and ceiling that close
// the room in its box: neighbouring rooms' boxes then overlap in them.
class VisibilityRoom : public Component {
public:
    // Metres along the world axes.
    Vec3 size{1, 1, 1};

    static void Reflect(TypeBuilder<VisibilityRoom>& t) { t.Field("size", &VisibilityRoom::size); }

    // The box in world space.
    Bounds worldBounds() const;
};

// An opening between two rooms: a rectangle `size` metres wide (the object's
// local X) and high (its local Y), centred on its object. A null room is the
// outside of every room.
class VisibilityPortal : public Component {
public:
    Vec2 size{1, 1};
    Ref<VisibilityRoom> front;
    Ref<VisibilityRoom> back;

    static void Reflect(TypeBuilder<VisibilityPortal>& t) {
        t.Field("size", &VisibilityPortal::size).Field("front", &VisibilityPortal::front).Field("back", &VisibilityPortal::back);
    }

    // The rectangle's corners in world space, in order around it.
    std::array<Vec3, 4> WorldCorners() const;
};

// The rooms one camera sees this frame. Update, then ask MayBeSeen for each object.
class RoomVisibility {
public:
    // Finds the rooms seen from `camera` through the portals of its world.
    void Update(const Camera& camera);

    // Whether an object with world box `b` may be in view: it lies in no room,
    // or in the camera's room, or in a room seen through a portal and inside the
    // view through that portal, or it reaches outside every room and the outside
    // is seen that way.
    bool MayBeSeen(const Bounds& b) const;

    // True when nothing is culled (no rooms, or the camera is in none).
    bool seesEverything() const { return everything_; }
    // How many rooms are seen, of how many.
    int roomsSeen() const;
    int roomCount() const { return int(rooms_.size()); }

    // A plane n·p + d >= 0 inside.
    struct Plane {
        Vec3 n;
        float d;
    };

private:
    struct Portal {
        std::array<Vec3, 4> corners;
        int front, back;  // room indices, -1 the outside
    };
    // How a room (or the outside) is seen: whole, or through these views.
    struct Sight {
        bool whole = false;
        std::vector<std::vector<Plane>> views;
        bool seen() const { return whole || !views.empty(); }
        bool Shows(const Bounds& b) const;
    };
    // Marks `room` (-1: the outside) seen through `frustum` (whole: the camera stands
    // in it) and follows its portals inside `frustum`.
    void Walk(int room, const std::vector<Plane>& frustum, bool whole, Vec3 eye, std::vector<char>& onPath);
    Sight& SightOf(int room) { return sights_[room >= 0 ? size_t(room) : rooms_.size()]; }

    SceneComponents<VisibilityRoom> sceneRooms_;
    SceneComponents<VisibilityPortal> scenePortals_;
    std::vector<VisibilityRoom*> activeRooms_;
    std::vector<VisibilityPortal*> activePortals_;
    std::vector<Bounds> rooms_;
    std::vector<Portal> portals_;
    std::vector<Sight> sights_;  // one per room, then the outside
    // Kept between frames so that each Update reuses their memory.
    std::vector<std::pair<const VisibilityRoom*, int>> index_;  // each active room's index, sorted by room
    std::vector<char> onPath_;  // rooms on the walk's current path, then the outside
    bool everything_ = true;
    int steps_ = 0;
};

}  // namespace morva
