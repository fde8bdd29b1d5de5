// A walker on the navmesh (Morva, the follower, the rats): it is given a
// destination, plans a path and moves its object along it in the fixed step,
// before the physics. Its velocity is exactly the zero vector while it
// stands, so "moving" can be tested as velocity != zero. It turns its object
// towards its motion only while moving; a script's own turn sticks while it stands.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/registry.h"

namespace morva {

struct AgentSlot;

enum class NavMeshPathStatus { Complete, Partial, Invalid };

class NavMeshAgent : public Component {
public:
    // Metres per second; 0 stops the agent where it is.
    float speed = 3.5f;
    // Degrees per second it turns towards its motion.
    float angularSpeed = 360;
    // Metres per second squared.
    float acceleration = 8;
    // It stops this many metres short of its destination, measured along the
    // whole path: it arrives only where the complete path ends, never at the
    // end of a search still under way.
    float stoppingDistance = 0;
    float radius = 0.35f;
    float height = 2;
    // Height of the object's origin above the navmesh surface, metres.
    float baseOffset = 0;
    bool updateRotation = true;

    static void Reflect(TypeBuilder<NavMeshAgent>& t) {
        t.Field("speed", &NavMeshAgent::speed)
            .Field("angularSpeed", &NavMeshAgent::angularSpeed)
            .Field("acceleration", &NavMeshAgent::acceleration)
            .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
            .Field("radius", &NavMeshAgent::radius)
            .Field("height", &NavMeshAgent::height)
            .Field("baseOffset", &NavMeshAgent::baseOffset)
            .Field("updateRotation", &NavMeshAgent::updateRotation);
    }

    // Sends the agent to the navigable point nearest `target`. Sending the same point
    // every step does not restart it. False (and the old path kept) when no navigable point is near.
    bool SetDestination(Vec3 target);
    // Where it is going (the projected point), or its own position when it has no destination.
    Vec3 destination() const;
    // Metres per second; exactly zero while standing.
    Vec3 velocity() const;
    // Metres left along the path (0 once arrived or without a destination).
    float remainingDistance() const;
    // True while it has somewhere to go; pathStatus tells whether the path reaches it.
    bool hasPath() const;
    // Partial once the search for the current destination has ended short of it; a
    // destination whose search has not ended yet counts as reached by its path.
    NavMeshPathStatus pathStatus() const;
    // Puts the agent at the navigable point nearest `position` at once, clearing its path.
    bool Warp(Vec3 position);
    // Forgets the destination; the agent stops.
    void ResetPath();
    // Pauses along the path (true) or resumes (false).
    bool isStopped() const { return stopped_; }
    void SetIsStopped(bool stopped) { stopped_ = stopped; }
    // True while the agent stands on the navmesh.
    bool isOnNavMesh() const;

protected:
    void EngineEnable() override;
    void EngineDisable() override;

private:
    friend class Navigation;
    AgentSlot* slot_ = nullptr;
    bool stopped_ = false;
};

}  // namespace morva
