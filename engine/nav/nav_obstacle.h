// A box that keeps agents out: while `carving` is on it cuts its shape out
// of the navmesh (within a step), following its object as a clip swings it,
// as an open door leaf does. With carving off, or the component disabled, it
// leaves the navmesh whole (a closed door is walked up to and opened).
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/registry.h"

namespace morva {

struct ObstacleSlot;

class NavMeshObstacle : public Component {
public:
    // Cuts a hole in the navmesh while true.
    bool carving = false;
    // Box size and offset in the object's local space (metres before scale).
    Vec3 size = Vec3::One();
    Vec3 center;

    static void Reflect(TypeBuilder<NavMeshObstacle>& t) {
        t.Field("carving", &NavMeshObstacle::carving).Field("size", &NavMeshObstacle::size).Field("center", &NavMeshObstacle::center);
    }

    // Switches the cut-out (the same as writing `carving`).
    void SetCarving(bool on) { carving = on; }
    // True once the navmesh has the cut-out in place (carving on and processed).
    bool isCarved() const;

protected:
    void EngineEnable() override;
    void EngineDisable() override;

private:
    friend class Navigation;
    ObstacleSlot* slot_ = nullptr;
};

}  // namespace morva
