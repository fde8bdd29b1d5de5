// The screwed-on plates: each screw undone with the screwdriver goes 0.8 s
// later, and 1.0 s after the last one the plate's own body falls free and
// opens what it covered. `skruvplatta` has two screws, `skruvplattaOutside`
// (outside the house) four.
#pragma once

#include <array>

#include "engine/core/registry.h"
#include "engine/core/routine.h"

namespace morva {

class ScrewPlateBase : public Behaviour {
public:
    static constexpr float kScrewSeconds = 0.8f;  // a screw undone goes after this
    static constexpr float kFallSeconds = 1.0f;   // the plate falls this long after the last screw

    bool skruvBorta = false;  // every screw is out: the plate is falling

    void Update() override;
    // Starts the wait after which screw `n` (1-based) goes.
    void StartScrewBort(int n);

    static void Reflect(TypeBuilder<ScrewPlateBase>& t) { t.Field("skruvBorta", &ScrewPlateBase::skruvBorta); }

protected:
    explicit ScrewPlateBase(int screws) : screws_(screws) {}
    virtual bool& Flag(int n) = 0;
    virtual Ref<GameObject>& Screw(int n) = 0;

private:
    Routine ScrewBort(int n);
    Routine plattaFaller();
    int screws_;
};

class skruvplatta : public ScrewPlateBase {
public:
    skruvplatta() : ScrewPlateBase(2) {}
    Ref<GameObject> Screw1, Screw2;
    bool skruv1 = false, skruv2 = false;  // the screw has been undone

    void Screw1Bort() { StartScrewBort(1); }
    void Screw2Bort() { StartScrewBort(2); }

    static void Reflect(TypeBuilder<skruvplatta>& t);

protected:
    bool& Flag(int n) override { return n == 1 ? skruv1 : skruv2; }
    Ref<GameObject>& Screw(int n) override { return n == 1 ? Screw1 : Screw2; }
};

class skruvplattaOutside : public ScrewPlateBase {
public:
    skruvplattaOutside() : ScrewPlateBase(4) {}
    Ref<GameObject> Screw1, Screw2, Screw3, Screw4;
    bool skruv1 = false, skruv2 = false, skruv3 = false, skruv4 = false;

    void Screw1Bort() { StartScrewBort(1); }
    void Screw2Bort() { StartScrewBort(2); }
    void Screw3Bort() { StartScrewBort(3); }
    void Screw4Bort() { StartScrewBort(4); }

    static void Reflect(TypeBuilder<skruvplattaOutside>& t);

protected:
    bool& Flag(int n) override {
        std::array<bool*, 4> f = {&skruv1, &skruv2, &skruv3, &skruv4};
        return *f[n - 1];
    }
    Ref<GameObject>& Screw(int n) override {
        std::array<Ref<GameObject>*, 4> s = {&Screw1, &Screw2, &Screw3, &Screw4};
        return *s[n - 1];
    }
};

}  // namespace morva
