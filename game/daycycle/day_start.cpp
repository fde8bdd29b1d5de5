/*
 * Runs the mornings of the game, from the first wake-up to the choice of an ending. Start plays
 * WakeUpDay1, which sets up the house for the chosen mode; later mornings come from newDay, which
 * endDay starts after a capture. Both follow the same path: title in and out on black, the bed
 * clip while the black fades, the player switched on, then the controls and Morva's script.
 * daysCounter decides which morning plays, and fadeTextSpeed is shared by the title and joystick
 * fades, so its value must be set before each one. Update and the advert counter work apart from
 * these sequences.
 */
#include "game/daycycle/day_start.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/common/scene_refs.h"
#include "game/common/settings_keys.h"
#include "game/daycycle/game_over.h"
#include "game/daycycle/scene_holders.h"
#include "game/enemy/morva_controller.h"
#include "game/enemy/perception.h"
#include "game/enemy/weapon_reactions.h"
#include "game/player/footsteps.h"
#include "game/player/fps_controller.h"
#include "game/player/sound_effects.h"

namespace morva {

namespace {

// How far the player's camera draws on a fresh morning, in metres, with the
// darker fog on and off (raising either shows more of the house beyond the fog).
constexpr float kFarClipInFog = 18.0f;
// OutOfBed has already run when WakeUpDay1 picks one of these two, so the player's camera takes it
// up as he stands.
constexpr float kFarClipClear = 35.0f;
// The practice-mode advertising counter counts one a call: at the request
// count an advert is asked for (raising it asks later), and past the show
// count it starts again and shows the advert if one has loaded (raising it
// shows adverts less often).
constexpr int kAdRequestCount = 80;
// The test is "greater than", so the counter restarts on call 101: request on call 80, show on
// call 101, then from 0 again. The gap of 21 calls gives the advert time to load.
constexpr int kAdShowCount = 100;

using GroupMember = Ref<GameObject> startNewDay::*;
// Group n sits at index n - 1. The groups differ in size (7, 5, 6, 7 and 7 places), and
// SwitchOnGroup walks whatever it finds, so a place can be added with a field, its line in Reflect
// and an entry here.
const std::vector<std::vector<GroupMember>> kPlacementGroups = {
        {&startNewDay::OP1, &startNewDay::OP1_2, &startNewDay::OP1_3, &startNewDay::OP1_4, &startNewDay::OP1_5, &startNewDay::OP1_6, &startNewDay::OP1_7},
        {&startNewDay::OP2, &startNewDay::OP2_2, &startNewDay::OP2_3, &startNewDay::OP2_4, &startNewDay::OP2_5},
        {&startNewDay::OP3, &startNewDay::OP3_2, &startNewDay::OP3_3, &startNewDay::OP3_4, &startNewDay::OP3_5, &startNewDay::OP3_6},
        {&startNewDay::OP4, &startNewDay::OP4_2, &startNewDay::OP4_3, &startNewDay::OP4_4, &startNewDay::OP4_5, &startNewDay::OP4_6, &startNewDay::OP4_7},
        {&startNewDay::OP5, &startNewDay::OP5_2, &startNewDay::OP5_3, &startNewDay::OP5_4, &startNewDay::OP5_5, &startNewDay::OP5_6, &startNewDay::OP5_7}
};
}  // namespace

// The first day runs as a timed sequence of this script; no later day passes through here.
void startNewDay::Start() { StartRoutine(WakeUpDay1()); }

// ---------------------------------------------------------------- set-up

void startNewDay::SetUpHouse() {
    Log::Info("Start new Day");
    // Practice-mode calls from before the start do not count towards an advert.
    AdsTimer = 0;
    FindAdsManager(ads);
    SetUpDifficulty();
    // Hands the stored look sensitivity to its holder before the player can move.
    if (auto* holder = ComponentOf<saveSensitivityData>(savedValue, *this)) holder->sliderValue = StoredSensitivity();
    PlaceItemGroup();
    // A counter that is still 0 becomes 1, so the first newDay raises it to 2 and plays the second
    // morning. A value set beforehand is kept.
    if (daysCounter == 0) daysCounter = 1;
    // Either setting alone is enough for fog.
    world().renderSettings().fog = GetSetting(keys::fogOnExtreme) == 1 || GetSetting(keys::fogOnOff) == 1;
}

void startNewDay::SetUpDifficulty() {
    // With no mode stored, the floor, picture and message objects stay as the scene has them and
    // no picture piece is placed.
    const std::optional<Mode> mode = StoredMode();
    if (!mode) return;
    switch (*mode) {
        case Mode::Normal:
            SetActive(KnarrandeGolv, true, *this);
            SetActive(tavla, true, *this);
            PlacePicturePiece();
            break;
        case Mode::Easy:
            SetActive(KnarrandeGolv, false, *this);
            SetActive(tavla, true, *this);
            PlacePicturePiece();
            break;
        // Hard and Extreme place no picture piece here, which matches newDay giving both modes the
        // last-day title on day 5.
        case Mode::Hard:
            SetActive(KnarrandeGolv, true, *this);
            break;
        case Mode::Extreme:
            SetActive(KnarrandeGolvExtreme, true, *this);
            // The Extreme floor takes the place of the ordinary one, so the two are not on
            // together.
            SetActive(KnarrandeGolv, false, *this);
            break;
        case Mode::Practice:
            SetActive(KnarrandeGolv, true, *this);
            SetActive(tavla, true, *this);
            SetActive(MorvaMessage, true, *this);
            PlacePicturePiece();
            break;
    }
}

void startNewDay::PlacePicturePiece() {
    int place = RandomRange(1, 3);
    // The number drawn is also kept in a field, as a float.
    RandomNRTavelbitar = static_cast<float>(place);
    // The three tests exclude each other, so one draw switches on at most one place.
    if (place == 1) SetActive(tavelBitPlace1, true, *this);
    if (place == 2) SetActive(tavelBitPlace2, true, *this);
    if (place == 3) SetActive(tavelBitPlace3, true, *this);
}

void startNewDay::PlaceItemGroup() {
    // The first game draws a group at random and later games step through them in order. If the
    // draw is 3, group 3 is switched on and 3 is stored; the next game reads 3, uses it again and
    // stores 4.
    int stored = GetSetting(keys::randomNR);
    // A value outside 0..5 (a damaged store) would leave every later game
    // without items, so it counts as unset.
    if (stored < 1 || stored > 5) {
        int group = RandomRange(1, 5);
        // Set for a fresh draw alone; a group read from the store leaves RandomNR as it was.
        RandomNR = static_cast<float>(group);
        SwitchOnGroup(group);
        SetSetting(keys::randomNR, group);
        return;
    }
    SwitchOnGroup(stored);
    // After group 5 comes group 1, so the stored number stays within 1..5.
    SetSetting(keys::randomNR, stored == 5 ? 1 : stored + 1);
}

// The group must be 1..5, as it is used as an index without a test; PlaceItemGroup checks the
// stored value first. The other groups are not switched off here.
void startNewDay::SwitchOnGroup(int group) {
    for (GroupMember member : kPlacementGroups[group - 1]) SetActive(this->*member, true, *this);
}

// ---------------------------------------------------------------- fades

Routine startNewDay::Fade(Ref<Graphic> image, float start, float end) {
    // Progress t grows by frame time times fadeTextSpeed, so speed 1 takes one second and speed 3
    // a third of one. The image is passed by value, so the sequence holds its own reference across
    // frames.
    float t = 0;
    while (t < 1) {
        // The alpha is set before t grows and the loop ends at 1, so the last alpha lies just
        // short of end. Callers settle the final state themselves, by switching the title off or
        // setting the stick's alpha to 1. With no image the fade still takes its time.
        if (Graphic* i = image.get()) i->SetAlpha(LerpF(start, end, t));
        co_await NextFrame();
        // The speed is read anew each frame, so a change during a fade takes effect at once.
        t += Time::deltaTime() * fadeTextSpeed;
    }
}

// These wrappers hand back Fade's sequence for a fixed image. Their third parameter has no name
// and no effect; the duration comes from fadeTextSpeed.
Routine startNewDay::FadeText1(float start, float end, float) { return Fade(day1, start, end); }
Routine startNewDay::FadeText2(float start, float end, float) { return Fade(day2, start, end); }
Routine startNewDay::FadeText3(float start, float end, float) { return Fade(day3, start, end); }
Routine startNewDay::FadeText4(float start, float end, float) { return Fade(day4, start, end); }
Routine startNewDay::FadeText5(float start, float end, float) { return Fade(day5, start, end); }
Routine startNewDay::FadeText5LD(float start, float end, float) { return Fade(day5LastDay, start, end); }
Routine startNewDay::FadeText6(float start, float end, float) { return Fade(day6, start, end); }
// Fades the stick alone; the ring keeps its alpha until the caller sets it.
Routine startNewDay::FadeJoy(float start, float end, float) { return Fade(joystickTexture, start, end); }

// Any number outside 1..6 gives the last-day title, and newDay passes 0 on purpose to get it. The
// same holds for TitleText, so image and text must be asked for with the same number.
Ref<Graphic>& startNewDay::TitleImage(int day) {
    switch (day) {
        case 1: return day1;
        case 2: return day2;
        case 3: return day3;
        case 4: return day4;
        case 5: return day5;
        case 6: return day6;
        default: return day5LastDay;
    }
}

Ref<GameObject>& startNewDay::TitleText(int day) {
    switch (day) {
        case 1: return day1Text;
        case 2: return day2Text;
        case 3: return day3Text;
        case 4: return day4Text;
        case 5: return day5Text;
        case 6: return day6Text;
        default: return day5LastDayText;
    }
}

// ---------------------------------------------------------------- day 1

// Black screen, the day title, the room fading in, the player getting up.
Routine startNewDay::WakeUpDay1() {
    // The house is set up before the first wait, so its objects change while the screen is still
    // black.
    SetUpHouse();
    co_await Wait(5.0f);
    PlayTitleSting();
    // fadeTextSpeed is not set before this first fade-in, so it runs at the value the field starts
    // with.
    co_await FadeText1(0, 1, 1);
    co_await Wait(2.0f);
    fadeTextSpeed = 1;
    SetAmbienceFadeUp();
    co_await FadeText1(1, 0, 1);
    SetActive(day1Text, false, *this);
    // The blackness is lifted further down, after the clip has started, so the view is already
    // moving when it appears.
    if (auto* anim = ComponentOf<Animation>(animationHolder, *this)) anim->CrossFade("PlayerInBed");
    SetActive(kliverUrBedLjud, true, *this);
    // The result of NightmareOn goes straight in as the state, so these objects are also switched
    // off when it is false.
    SetActive(bloodHanging, NightmareOn(), *this);
    SetActive(rats, NightmareOn(), *this);
    // Here 0 means music on; any other value leaves both music holders as they are.
    if (GetSetting(keys::musikOnOff) == 0) {
        if (NightmareOn())
            SetActive(musicHolderNightmare, true, *this);
        else
            SetActive(musicHolder, true, *this);
    }
    // Black clears over 6 s of the 11 s wait, leaving 5 s of clear view before control passes from
    // the bed to the player.
    if (Image* black = Present(blackScreenTexture, *this)) black->CrossFadeAlpha(0, 6);
    co_await Wait(11.0f);
    OutOfBed();
    // Only fogOnOff shortens the view to 18 m. With fogOnExtreme alone there is fog but the camera
    // draws to 35 m.
    if (auto* cam = ComponentOf<Camera>(clipPlaneHolder, *this))
        cam->farClipPlane = GetSetting(keys::fogOnOff) == 1 ? kFarClipInFog : kFarClipClear;
    // The stick rises to half strength in one second, as fadeTextSpeed is still 1, and then jumps
    // to full together with the ring.
    co_await ShowTheStick();
    if (Image* stick = joystickTexture.get()) stick->SetAlpha(1);
    if (Image* ring = joystickRingTexture.get()) ring->SetAlpha(1);
    SetActive(crouchButton, true, *this);
    SetActive(optionButton, true, *this);
    // Morva's script is switched on after the stick is up, so she does not act before the player
    // can.
    if (auto* enemy = ComponentOf<EnemyAIMorva>(Morva, *this)) enemy->SetEnabled(true);
    SetActive(mittPrick, true, *this);
    SetActive(kliverUrBedLjud, false, *this);
    // Asks for an advert now so that it can be loaded by the time EndDay wants to show one.
    AdRequest();
}

// ---------------------------------------------------------------- later days

Routine startNewDay::TitleIn(int day) {
    // The title comes in within a third of a second and, through TitleOut, leaves within a full
    // one.
    fadeTextSpeed = 3;
    PlayTitleSting();
    co_await Fade(TitleImage(day), 0, 1);
}

Routine startNewDay::TitleOut(int day) {
    // The 1 set here also serves the joystick fade that follows later in the same morning, so
    // ShowTheStick depends on TitleOut having run.
    fadeTextSpeed = 1;
    SetAmbienceFadeUp();
    co_await Fade(TitleImage(day), 1, 0);
}

// Puts a teddy that was left about the house back at its home place. It does nothing once
// veylaAppeard is set or when no object named "Teddy(Clone)" is found.
Routine startNewDay::TeddyReturn() {
    if (veylaAppeard) co_return;
    GameObject* left = Find("Teddy(Clone)");
    if (!left) co_return;
    Destroy(left);
    GameObject* home = TeddyPos.get();
    // Without a home place the copy lands at the origin with no rotation. Without the Teddy
    // reference the old one is still gone and no copy is made.
    if (GameObject* proto = Present(Teddy, *this))
        Instantiate(*proto, home ? home->transform().position() : Vec3(),
                    home ? home->transform().rotation() : Quat());
    // The pause lets the destroyed teddy disappear, so the search below finds the new copy.
    // Renamed to "Teddy", that copy is not matched by the search on the next morning.
    co_await Wait(0.5f);
    if (GameObject* back = Find("Teddy(Clone)")) back->SetName("Teddy");
}

Routine startNewDay::InBed(const char* clip, bool bloody) {
    if (auto* anim = ComponentOf<Animation>(animationHolder, *this)) {
        // Undoes the speed of -50 that PlayBackToBed left on "PlayerInBed"; without it a morning
        // using that clip, such as day 5, would play backwards. It is set whichever clip is asked
        // for.
        anim->CrossFade(clip);
        anim->SetSpeed("PlayerInBed", 1);
    }
    SetActive(kliverUrBedLjud, true, *this);
    // newDay asks for the blood on days 4 and 6, and nothing in this function takes it away again.
    if (bloody) {
        SetActive(bloodscreenDay4, true, *this);
        SetActive(bloodOnBed, true, *this);
    }
    if (Image* black = Present(blackScreenTexture, *this)) black->CrossFadeAlpha(0, 6);
    // As on day 1, the black is gone after 6 s and the remaining 5 s show the player getting up.
    co_await Wait(11.0f);
}

void startNewDay::OutOfBed() {
    // The bed goes off before the player comes on, so the two are not active together.
    SetActive(playerInBed, false, *this);
    SetActive(Player, true, *this);
}

Routine startNewDay::ShowTheStick() {
    SetActive(joystick, true, *this);
    co_await FadeJoy(0, 0.5f, 1);
}

// Days 2 and 3 call the two steps separately, because they set the day flags between them, before
// the stick appears.
Routine startNewDay::GetUp() {
    OutOfBed();
    co_await ShowTheStick();
}

// Gives back what EndDay and PutBack took away: stick and ring at full alpha, the buttons,
// mittPrick and Morva's script. It belongs at the end of a morning, after ShowTheStick.
void startNewDay::EnableBlock() {
    if (Image* stick = joystickTexture.get()) stick->SetAlpha(1);
    if (Image* ring = joystickRingTexture.get()) ring->SetAlpha(1);
    SetActive(crouchButton, true, *this);
    SetActive(optionButton, true, *this);
    SetActive(allBedButtons, true, *this);
    auto* enemy = ComponentOf<EnemyAIMorva>(Morva, *this);
    // Reverses the SetEnabled(false) of endDay::StopMorva.
    if (enemy) enemy->SetEnabled(true);
    auto* eye = ComponentOf<EnemyEye>(MorvaEye, *this);
    auto* eyeColour = ComponentOf<MeshRenderer>(MorvaEyeColor, *this);
    // With a controller the reset goes through it, eye included; without one the static function
    // resets the eye alone, so her eye starts fresh in both cases.
    if (enemy) enemy->ResetForNewDay(eye, eyeColour);
    else EnemyAIMorva::ResetEyeForNewDay(eye, eyeColour);
    SetActive(mittPrick, true, *this);
    SetActive(kliverUrBedLjud, false, *this);
}

void startNewDay::AdRequest() {
    // No manager means no advert and no error.
    if (AdsManager* manager = ads.get()) manager->RequestInterstitial();
}

// Undoes a pause of sound and game time. newDay calls it at the end of days 3 and 5.
void startNewDay::Resume() {
    world().GetModule<AudioSystem>().SetPaused(false);
    world().SetTimeScale(1);
}

void startNewDay::PlayTitleSting() {
    if (auto* sting = ComponentOf<SoundEffectsPlayerInBed>(soundHolder, *this)) sting->startTextSound();
}

void startNewDay::SetAmbienceFadeUp() {
    if (auto* ambience = ComponentOf<backgroundSound>(soundHolder2, *this)) ambience->fadeUp = true;
}

// The walk controller and the footsteps hold separate copies of the flags, so both are set here.
// Day 2 passes true, false and day 3 false, true; days 4 to 6 do not call this, so day 3's values
// stand.
void startNewDay::SetDayFlags(bool dayTwo, bool dayThree) {
    if (auto* controller = ComponentOf<FPSControllerNEW>(Player, *this)) {
        controller->day2 = dayTwo;
        controller->day3 = dayThree;
    }
    if (auto* steps = ComponentOf<Footsteps>(playerCam, *this)) {
        steps->day2 = dayTwo;
        steps->day3 = dayThree;
    }
}

// The title of a later day with the teddy's return between its fade-in and fade-out.
Routine startNewDay::TitleWithTeddy(int day) {
    // The teddy is exchanged while the title stands on the black screen, so the swap is not seen.
    co_await TitleIn(day);
    co_await Wait(2.0f);
    co_await TeddyReturn();
    co_await TitleOut(day);
    SetActive(TitleText(day), false, *this);
}

Routine startNewDay::newDay() {
    // The counter goes up first, so the branches below test the day that is beginning, not the one
    // that ended.
    daysCounter += 1;
    if (daysCounter == 2) {
        co_await TitleWithTeddy(2);
        co_await InBed("PlayerInBed2", false);
        OutOfBed();
        SetActive(haveToLeaveText, true, *this);
        SetDayFlags(true, false);
        co_await ShowTheStick();
        EnableBlock();
        AdRequest();
    } else if (daysCounter == 3) {
        co_await TitleWithTeddy(3);
        // The door is locked by its tag while the screen is still black; practice mode leaves it
        // as it is.
        if (!IsMode(Mode::Practice))
            if (GameObject* door = Present(doorRoom2, *this)) door->SetTag("innerdoorLocked");
        co_await InBed("PlayerInBed3", false);
        OutOfBed();
        SetDayFlags(false, true);
        co_await ShowTheStick();
        EnableBlock();
        Resume();
        AdRequest();
    } else if (daysCounter == 4) {
        co_await TitleWithTeddy(4);
        co_await InBed("PlayerInBed2", true);
        co_await GetUp();
        EnableBlock();
        AdRequest();
    } else if (daysCounter == 5) {
        // Picture pieces are checked again when the counter reaches 6, so a player who sees the
        // last-day title but completes the picture during day 5 still gets a sixth day, in any
        // mode.
        bool lastDay = IsMode(Mode::Hard) || IsMode(Mode::Extreme) || !AllPicturePieces();
        int title = lastDay ? 0 : 5;  // 0 picks the last-day title
        co_await TitleIn(title);
        co_await Wait(2.0f);
        co_await TitleOut(title);
        SetActive(TitleText(title), false, *this);
        // On this day the teddy returns after the title has gone, but still before InBed lifts the
        // black.
        co_await TeddyReturn();
        co_await InBed("PlayerInBed", false);
        co_await GetUp();
        EnableBlock();
        Resume();
        AdRequest();
    } else if (daysCounter == 6 && AllPicturePieces()) {
        // Day 6 asks for no advert, and EndDay shows none when it ends.
        co_await TitleWithTeddy(6);
        co_await InBed("PlayerInBed2", true);
        co_await GetUp();
        EnableBlock();
    } else if (daysCounter == 6 || daysCounter == 7) {
        // Reached with 6 when the picture is not complete, and with 7 after the extra day.
        GameOver();
    }
}

void startNewDay::GameOver() {
    // Without playerDead nothing happens and the stored ending does not move on.
    auto* dead = ComponentOf<playerDead>(gameController, *this);
    if (!dead) return;
    if (IsMode(Mode::Practice)) {
        // Practice has its own ending and leaves the stored turn untouched. The sequence is
        // started on playerDead, so it belongs to that script and not to this one.
        dead->StartRoutine(dead->gameOverNoMorva());
        return;
    }
    // The endings take turns across games: 0 plays startEndScene4, 1 startEndScene3, 2
    // startEndScene2 and 3 startEndScene, then 0 again.
    int next = GetSetting(keys::DiffGOsceneData);
    // A value outside 0..3 would leave the screen black for good, so it counts as 0.
    if (next < 0 || next > 3) next = 0;
    switch (next) {
        case 0:
            // The next turn is stored before the scene starts, so closing the game during the
            // ending does not repeat it.
            SetSetting(keys::DiffGOsceneData, 1);
            dead->startEndScene4();
            break;
        case 1:
            SetSetting(keys::DiffGOsceneData, 2);
            dead->StartRoutine(dead->startEndScene3());
            break;
        case 2:
            SetSetting(keys::DiffGOsceneData, 3);
            dead->StartRoutine(dead->startEndScene2());
            break;
        case 3:
            SetSetting(keys::DiffGOsceneData, 0);
            dead->StartRoutine(dead->startEndScene());
            break;
    }
}

// ---------------------------------------------------------------- every frame

void startNewDay::Update() {
    // The flag is tested first, so the message is switched on once and the pieces are no longer
    // checked after that.
    if (allaTavelbitarOnPlace || !AllPicturePieces()) return;
    allaTavelbitarOnPlace = true;
    if (auto* message = ComponentOf<MorvaGoneText>(playerGetExtraDay, *this)) message->textOnOff = true;
}

void startNewDay::AdsTimerVoid() {
    AdsTimer += 1;
    Log::Info(std::to_string(AdsTimer));
    // An exact match, so one round of the counter makes one request.
    if (AdsTimer == kAdRequestCount) AdRequest();
    if (AdsTimer > kAdShowCount) {
        // The counter restarts whether or not an advert was ready, so a missed one is not tried
        // again until the next round.
        AdsTimer = 0;
        if (ShowInterstitialIfLoaded(ads)) Log::Info("Ads in Practice Mode");
    }
}

void startNewDay::AdsTimerReset() { AdsTimer = 0; }

// The names of the placement fields here match those in kPlacementGroups, 32 in all.
void startNewDay::Reflect(TypeBuilder<startNewDay>& t) {
    t.Field("fadeTextSpeed", &startNewDay::fadeTextSpeed)
        .Field("blackScreenTexture", &startNewDay::blackScreenTexture)
        .Field("bloodOnBed", &startNewDay::bloodOnBed)
        .Field("bloodscreenDay4", &startNewDay::bloodscreenDay4)
        .Field("day1", &startNewDay::day1)
        .Field("day2", &startNewDay::day2)
        .Field("day3", &startNewDay::day3)
        .Field("day4", &startNewDay::day4)
        .Field("day5", &startNewDay::day5)
        .Field("day6", &startNewDay::day6)
        .Field("day5LastDay", &startNewDay::day5LastDay)
        .Field("day1Text", &startNewDay::day1Text)
        .Field("day2Text", &startNewDay::day2Text)
        .Field("day3Text", &startNewDay::day3Text)
        .Field("day4Text", &startNewDay::day4Text)
        .Field("day5Text", &startNewDay::day5Text)
        .Field("day6Text", &startNewDay::day6Text)
        .Field("day5LastDayText", &startNewDay::day5LastDayText)
        .Field("animationHolder", &startNewDay::animationHolder)
        .Field("playerInBed", &startNewDay::playerInBed)
        .Field("Player", &startNewDay::Player)
        .Field("playerCam", &startNewDay::playerCam)
        .Field("clipPlaneHolder", &startNewDay::clipPlaneHolder)
        .Field("joystick", &startNewDay::joystick)
        .Field("joystickTexture", &startNewDay::joystickTexture)
        .Field("joystickRingTexture", &startNewDay::joystickRingTexture)
        .Field("crouchButton", &startNewDay::crouchButton)
        .Field("optionButton", &startNewDay::optionButton)
        .Field("allBedButtons", &startNewDay::allBedButtons)
        .Field("mittPrick", &startNewDay::mittPrick)
        .Field("Morva", &startNewDay::Morva)
        .Field("MorvaEye", &startNewDay::MorvaEye)
        .Field("MorvaEyeColor", &startNewDay::MorvaEyeColor)
        .Field("daysCounter", &startNewDay::daysCounter)
        .Field("doorRoom2", &startNewDay::doorRoom2)
        .Field("gameController", &startNewDay::gameController)
        .Field("soundHolder", &startNewDay::soundHolder)
        .Field("soundHolder2", &startNewDay::soundHolder2)
        .Field("musicHolder", &startNewDay::musicHolder)
        .Field("musicHolderNightmare", &startNewDay::musicHolderNightmare)
        .Field("kliverUrBedLjud", &startNewDay::kliverUrBedLjud)
        .Field("haveToLeaveText", &startNewDay::haveToLeaveText)
        .Field("KnarrandeGolv", &startNewDay::KnarrandeGolv)
        .Field("KnarrandeGolvExtreme", &startNewDay::KnarrandeGolvExtreme)
        .Field("savedValue", &startNewDay::savedValue)
        .Field("RandomNR", &startNewDay::RandomNR)
            .Field("OP1", &startNewDay::OP1)
            .Field("OP1_2", &startNewDay::OP1_2)
            .Field("OP1_3", &startNewDay::OP1_3)
            .Field("OP1_4", &startNewDay::OP1_4)
            .Field("OP1_5", &startNewDay::OP1_5)
            .Field("OP1_6", &startNewDay::OP1_6)
            .Field("OP1_7", &startNewDay::OP1_7)
            .Field("OP2", &startNewDay::OP2)
            .Field("OP2_2", &startNewDay::OP2_2)
            .Field("OP2_3", &startNewDay::OP2_3)
            .Field("OP2_4", &startNewDay::OP2_4)
            .Field("OP2_5", &startNewDay::OP2_5)
            .Field("OP3", &startNewDay::OP3)
            .Field("OP3_2", &startNewDay::OP3_2)
            .Field("OP3_3", &startNewDay::OP3_3)
            .Field("OP3_4", &startNewDay::OP3_4)
            .Field("OP3_5", &startNewDay::OP3_5)
            .Field("OP3_6", &startNewDay::OP3_6)
            .Field("OP4", &startNewDay::OP4)
            .Field("OP4_2", &startNewDay::OP4_2)
            .Field("OP4_3", &startNewDay::OP4_3)
            .Field("OP4_4", &startNewDay::OP4_4)
            .Field("OP4_5", &startNewDay::OP4_5)
            .Field("OP4_6", &startNewDay::OP4_6)
            .Field("OP4_7", &startNewDay::OP4_7)
            .Field("OP5", &startNewDay::OP5)
            .Field("OP5_2", &startNewDay::OP5_2)
            .Field("OP5_3", &startNewDay::OP5_3)
            .Field("OP5_4", &startNewDay::OP5_4)
            .Field("OP5_5", &startNewDay::OP5_5)
            .Field("OP5_6", &startNewDay::OP5_6)
            .Field("OP5_7", &startNewDay::OP5_7)
        .Field("RandomNRTavelbitar", &startNewDay::RandomNRTavelbitar)
        .Field("tavla", &startNewDay::tavla)
        .Field("tavelBitPlace1", &startNewDay::tavelBitPlace1)
        .Field("tavelBitPlace2", &startNewDay::tavelBitPlace2)
        .Field("tavelBitPlace3", &startNewDay::tavelBitPlace3)
        .Field("tavelbit1", &startNewDay::tavelbit1)
        .Field("tavelbit2", &startNewDay::tavelbit2)
        .Field("tavelbit3", &startNewDay::tavelbit3)
        .Field("tavelbit4", &startNewDay::tavelbit4)
        .Field("allaTavelbitarOnPlace", &startNewDay::allaTavelbitarOnPlace)
        .Field("playerGetExtraDay", &startNewDay::playerGetExtraDay)
        .Field("Teddy", &startNewDay::Teddy)
        .Field("TeddyPos", &startNewDay::TeddyPos)
        .Field("veylaAppeard", &startNewDay::veylaAppeard)
        .Field("veylaMomAppeard", &startNewDay::veylaMomAppeard)
        .Field("MorvaMessage", &startNewDay::MorvaMessage)
        .Field("bloodHanging", &startNewDay::bloodHanging)
        .Field("rats", &startNewDay::rats)
        .Field("ads", &startNewDay::ads)
        .Field("AdsTimer", &startNewDay::AdsTimer);
}

MORVA_REGISTER(startNewDay, Behaviour)

}  // namespace morva
