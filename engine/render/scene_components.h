// Every component of one type in a world, kept between frames: the renderer
// asks for the lamps, renderers, particle systems and cameras every frame, and
// scanning every object of the house for them each time costs more than the
// draws. The list is searched again only when the world's structure changes
// (a component added or removed, an object moved to another parent or
// destroyed) or a listed component is gone; which of them are active and
// enabled is read fresh every time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace morva {

template <class T>
class SceneComponents {
public:
    // Those of `world` that are active and enabled, in the world's order (as World::FindComponents), into `out`.
    void Active(World& world, std::vector<T*>& out) {
        if (&world != world_ || world.structureVersion() != version_) Refresh(world);
        if (Collect(out)) return;
        Refresh(world);  // one was gone without the world saying so (the world itself went): search again
        Collect(out);
    }

private:
    // False when a listed component is gone.
    bool Collect(std::vector<T*>& out) const {
        out.clear();
        bool complete = true;
        for (const Ref<T>& ref : all_) {
            T* c = ref.get();
            if (!c) complete = false;
            else if (c->isActiveAndEnabled()) out.push_back(c);
        }
        return complete;
    }

    void Refresh(World& world) {
        world_ = &world;
        version_ = world.structureVersion();
        found_.clear();
        for (GameObject* root : world.Roots()) {
            root->GetComponentsInChildren<T>(inRoot_, true);
            found_.insert(found_.end(), inRoot_.begin(), inRoot_.end());
        }
        // Objects in the order they were made, as the world keeps them.
        std::stable_sort(found_.begin(), found_.end(),
                         [](T* a, T* b) { return a->gameObject().id() < b->gameObject().id(); });
        all_.assign(found_.begin(), found_.end());
    }

    const World* world_ = nullptr;
    uint64_t version_ = 0;
    std::vector<Ref<T>> all_;
    std::vector<T*> found_, inRoot_;
};

}  // namespace morva
