// The carriable items of the house and the on-screen texts that go with them.
// Each item has a hand model (shown under the view while it is held), a
// template (the loose copy a drop puts in the world) and a have-flag on the
// inventory, the only record of what the player holds. The lists are written
// once here and expand into the scripts' fields and tables.
#pragma once

namespace morva {

// X(handModel, template, haveFlag), in the order a drop tests the flags.
#define MORVA_CARRIED_ITEMS(X)                                     \
    X(avbitare, newAvbitare, haveAvbitare)                         \
    X(hammare, newHammare, haveHammare)                            \
    X(vas, newvas, havevas)                                        \
    X(safeKey, newsafeKey, havesafeKey)                            \
    X(exitKey, newexitKey, haveexitKey)                            \
    X(hanglockKey, newhanglockKey, havehanglockKey)                \
    X(padlockCode, newpadlockCode, havepadlockCode)                \
    X(armborst, newarmborst, havearmborst)                         \
    X(weaponKey, newweaponKey, haveweaponKey)                      \
    X(screwdriver, newscrewdriver, havescrewdriver)                \
    X(planka, newplanka, haveplanka)                               \
    X(battery, newbattery, havebattery)                            \
    X(tb1, newtb1, havetb1)                                        \
    X(tb2, newtb2, havetb2)                                        \
    X(tb3, newtb3, havetb3)                                        \
    X(tb4, newtb4, havetb4)                                        \
    X(vas2, newvas2, havevas2)                                     \
    X(playhouseKey, newplayhouseKey, haveplayhouseKey)             \
    X(melon, newmelon, havemelon)                                  \
    X(teddy, newteddy, haveteddy)                                  \
    X(kugg1, newkugg1, havekugg1)                                  \
    X(kugg2, newkugg2, havekugg2)                                  \
    X(message, newmessage, havemessage)                            \
    X(brunnsvev, newbrunnsvev, havebrunnsvev)                      \
    X(oldShotgun, newoldShotgun, haveoldShotgun)                   \
    X(gunDel1, newgunDel1, havegunDel1)                            \
    X(gunDel2, newgunDel2, havegunDel2)                            \
    X(gunDel3, newgunDel3, havegunDel3)                            \
    X(carKey, newcarKey, havecarKey)                               \
    X(topplock, newtopplock, havetopplock)                         \
    X(carbattery, newcarbattery, havecarbattery)                   \
    X(gascan, newgascan, havegascan)                               \
    X(wrench, newwrench, havewrench)                               \
    X(sparkplug, newsparkplug, havesparkplug)                      \
    X(meat, newmeat, havemeat)                                     \
    X(specialkey, newspecialkey, havespecialkey)                   \
    X(book, newbook, havebook)                                     \
    X(pepperspray, newpepperspray, havepepperspray)                \
    X(remote, newremote, haveremote)                               \
    X(birdSeed, newbirdSeed, havebirdSeed)                         \
    X(freezeTrap, newfreezeTrap, havefreezeTrap)

// One carriable item, named after its hand model.
enum class Item {
#define MORVA_ITEM_ENUM(hand, tmpl, flag) hand,
    MORVA_CARRIED_ITEMS(MORVA_ITEM_ENUM)
#undef MORVA_ITEM_ENUM
        Count
};
constexpr int kItemCount = static_cast<int>(Item::Count);

// X(text): the names shown while an item or target is aimed at, in the order
// they are hidden (after the pick-up button and the aiming ring).
#define MORVA_NAME_TEXTS(X)                                                                                   \
    X(hangLockKeyText) X(hammerText) X(safeKeyText) X(AvbitarTongText) X(HusnyckelText) X(padlockCodeText)   \
    X(CrossbowText) X(TranquilizerDartText) X(weaponKeyText) X(screwdriverText) X(plankText) X(batteryText)   \
    X(tavelbitText) X(playhouseKeyText) X(melonText) X(teddyText) X(cogwheelText) X(winchhandleText)         \
    X(PartOfShotgunText) X(ShotgunText) X(AmmoText) X(carKeyText) X(EnginePartText) X(SparkPlugText)         \
    X(GasolineCanText) X(CarBatteryText) X(WrenchText) X(MeatText) X(specialKeyText) X(bookText)            \
    X(peppersprayText) X(RemoteControlText) X(BirdSeedText) X(emptyBowlText) X(freezeTrapText)

// X(text): the hints that name a missing item or a puzzle, in the order they are hidden.
#define MORVA_HINT_TEXTS(X)                                                                                     \
    X(NeedhangLockKeyText) X(NeedhammerText) X(NeedsafeKeyText) X(NeedAvbitarTongText) X(NeedHusnyckelText)    \
    X(NeedpadlockCodeText) X(NeedCrossbowText) X(CantopenDoorYetText) X(NeedweaponKeyText)                     \
    X(NeedscrewdriverText) X(NeedbatteryText) X(missinTavelbitarText) X(NeedplayhouseKeyText)                  \
    X(cutThingsHereText) X(SomethingMissingHereText) X(somethingInsideMelonText) X(NeedWinchhandleText)        \
    X(NeedFindSwitchText) X(NeedShotgunText) X(ShotgunLoadedText) X(NeedcarKeyText) X(NeedCarBatteryText)      \
    X(NeedGasolineText) X(NeedEnginePartText) X(NeedWrenchText) X(NeedSparkPlugText) X(emptyPlateText)         \
    X(NeedSpecialKeyText) X(NeedRemoteControlText) X(MaybePutSomethingHereText) X(MaybeUsePlanksText)

}  // namespace morva
