// Things that lie at one of a few places, drawn once when the day's house
// starts: a key (three places), the crowbar (three) and the can (four). The
// candidates not drawn keep the state the scene gives them (switched off).
#pragma once

#include "engine/core/registry.h"

namespace morva {

class RandomKeyPlace : public Behaviour {
public:
    Ref<GameObject> keyPlace1, keyPlace2, keyPlace3;
    int number = 0;  // the place drawn, 1..3

    void Start() override;

    static void Reflect(TypeBuilder<RandomKeyPlace>& t) {
        t.Field("keyPlace1", &RandomKeyPlace::keyPlace1)
            .Field("keyPlace2", &RandomKeyPlace::keyPlace2)
            .Field("keyPlace3", &RandomKeyPlace::keyPlace3)
            .Field("number", &RandomKeyPlace::number);
    }
};

class RandomKofotPlace : public Behaviour {
public:
    Ref<GameObject> kofotPlace1, kofotPlace2, kofotPlace3;
    int number = 0;  // the place drawn, 1..3

    void Start() override;

    static void Reflect(TypeBuilder<RandomKofotPlace>& t) {
        t.Field("kofotPlace1", &RandomKofotPlace::kofotPlace1)
            .Field("kofotPlace2", &RandomKofotPlace::kofotPlace2)
            .Field("kofotPlace3", &RandomKofotPlace::kofotPlace3)
            .Field("number", &RandomKofotPlace::number);
    }
};

class RandomDunkPlace : public Behaviour {
public:
    Ref<GameObject> dunkPlace1, dunkPlace2, dunkPlace3, dunkPlace4;
    int number = 0;  // the place drawn, 1..4

    void Start() override;

    static void Reflect(TypeBuilder<RandomDunkPlace>& t) {
        t.Field("dunkPlace1", &RandomDunkPlace::dunkPlace1)
            .Field("dunkPlace2", &RandomDunkPlace::dunkPlace2)
            .Field("dunkPlace3", &RandomDunkPlace::dunkPlace3)
            .Field("dunkPlace4", &RandomDunkPlace::dunkPlace4)
            .Field("number", &RandomDunkPlace::number);
    }
};

}  // namespace morva
