// The start of every day: the set-up of the house for the chosen mode when
// the game scene starts, the day-1 wake-up, and `newDay`, which the day end
// runs for days 2 to 7 (the last day hands over to the game over).
#pragma once

#include <vector>

#include "engine/core/registry.h"
#include "engine/ui/graphics.h"
#include "game/frontend/ads_schedule.h"

namespace morva {

class startNewDay : public Behaviour {
public:
    // Speed factor of every fade of this script; the sequences set 3 or 1.
    float fadeTextSpeed = 1;
    Ref<Image> blackScreenTexture;
    Ref<GameObject> bloodOnBed;
    Ref<GameObject> bloodscreenDay4;
    Ref<Graphic> day1, day2, day3, day4, day5, day6, day5LastDay;  // the day titles
    Ref<GameObject> day1Text, day2Text, day3Text, day4Text, day5Text, day6Text, day5LastDayText;
    Ref<GameObject> animationHolder;
    Ref<GameObject> playerInBed;
    Ref<GameObject> Player;
    Ref<GameObject> playerCam;
    Ref<GameObject> clipPlaneHolder;
    Ref<GameObject> joystick;
    Ref<Image> joystickTexture;
    Ref<Image> joystickRingTexture;
    Ref<GameObject> crouchButton;
    Ref<GameObject> optionButton;
    Ref<GameObject> allBedButtons;
    Ref<GameObject> mittPrick;
    Ref<GameObject> Morva;
    Ref<GameObject> MorvaEye;
    Ref<GameObject> MorvaEyeColor;
    // The current day, 1 to 7.
    float daysCounter = 0;
    Ref<GameObject> doorRoom2;
    Ref<GameObject> gameController;
    Ref<GameObject> soundHolder;
    Ref<GameObject> soundHolder2;
    Ref<GameObject> musicHolder;
    Ref<GameObject> musicHolderNightmare;
    Ref<GameObject> kliverUrBedLjud;
    Ref<GameObject> haveToLeaveText;
    Ref<GameObject> KnarrandeGolv;
    Ref<GameObject> KnarrandeGolvExtreme;
    Ref<GameObject> savedValue;
    float RandomNR = 0;
    // The five placement groups.
    Ref<GameObject> OP1;
    Ref<GameObject> OP1_2;
    Ref<GameObject> OP1_3;
    Ref<GameObject> OP1_4;
    Ref<GameObject> OP1_5;
    Ref<GameObject> OP1_6;
    Ref<GameObject> OP1_7;
    Ref<GameObject> OP2;
    Ref<GameObject> OP2_2;
    Ref<GameObject> OP2_3;
    Ref<GameObject> OP2_4;
    Ref<GameObject> OP2_5;
    Ref<GameObject> OP3;
    Ref<GameObject> OP3_2;
    Ref<GameObject> OP3_3;
    Ref<GameObject> OP3_4;
    Ref<GameObject> OP3_5;
    Ref<GameObject> OP3_6;
    Ref<GameObject> OP4;
    Ref<GameObject> OP4_2;
    Ref<GameObject> OP4_3;
    Ref<GameObject> OP4_4;
    Ref<GameObject> OP4_5;
    Ref<GameObject> OP4_6;
    Ref<GameObject> OP4_7;
    Ref<GameObject> OP5;
    Ref<GameObject> OP5_2;
    Ref<GameObject> OP5_3;
    Ref<GameObject> OP5_4;
    Ref<GameObject> OP5_5;
    Ref<GameObject> OP5_6;
    Ref<GameObject> OP5_7;
    float RandomNRTavelbitar = 0;
    Ref<GameObject> tavla;
    Ref<GameObject> tavelBitPlace1, tavelBitPlace2, tavelBitPlace3;
    bool tavelbit1 = false, tavelbit2 = false, tavelbit3 = false, tavelbit4 = false;
    bool allaTavelbitarOnPlace = false;
    Ref<GameObject> playerGetExtraDay;
    Ref<GameObject> Teddy;     // the teddy template
    Ref<GameObject> TeddyPos;  // where the teddy returns each morning
    bool veylaAppeard = false;
    bool veylaMomAppeard = false;
    Ref<GameObject> MorvaMessage;
    Ref<GameObject> bloodHanging;
    Ref<GameObject> rats;
    Ref<AdsManager> ads;
    int AdsTimer = 0;

    void Start() override;
    // The extra-day check.
    void Update() override;

    // Days 2 to 7; the day end runs it as its own timed sequence.
    Routine newDay();

    // Fades of the day titles and the stick image; callers wait for them.
    Routine FadeText1(float start, float end, float duration);
    Routine FadeText2(float start, float end, float duration);
    Routine FadeText3(float start, float end, float duration);
    Routine FadeText4(float start, float end, float duration);
    Routine FadeText5(float start, float end, float duration);
    Routine FadeText5LD(float start, float end, float duration);
    Routine FadeText6(float start, float end, float duration);
    Routine FadeJoy(float start, float end, float duration);

    // Practice-mode advertising counter.
    void AdsTimerVoid();
    void AdsTimerReset();

    static void Reflect(TypeBuilder<startNewDay>& t);

private:
    Routine WakeUpDay1();
    void SetUpHouse();
    void SetUpDifficulty();
    void PlacePicturePiece();
    void PlaceItemGroup();
    void SwitchOnGroup(int group);
    Routine Fade(Ref<Graphic> image, float start, float end);
    // Building blocks of the later days.
    Routine TitleIn(int day);
    Routine TitleOut(int day);
    Routine TeddyReturn();
    Routine TitleWithTeddy(int day);
    Routine InBed(const char* clip, bool bloody);
    // The bed's view gives way to the player's body.
    void OutOfBed();
    // The movement stick shows and fades in (1 s).
    Routine ShowTheStick();
    // Out of bed, then the stick.
    Routine GetUp();
    void EnableBlock();
    void AdRequest();
    void Resume();
    void PlayTitleSting();
    void SetAmbienceFadeUp();
    void SetDayFlags(bool dayTwo, bool dayThree);
    void GameOver();
    bool AllPicturePieces() const { return tavelbit1 && tavelbit2 && tavelbit3 && tavelbit4; }
    Ref<Graphic>& TitleImage(int day);
    Ref<GameObject>& TitleText(int day);
};

}  // namespace morva
