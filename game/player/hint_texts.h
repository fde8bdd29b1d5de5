// The game's passing texts and counters: a hint that sinks a little each frame
// and goes after 3.0 s, a text that removes itself after 3.0 s, the one-time
// "you need to get out" volume, and the book and key counters on the screen.
#pragma once

#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/ui/graphics.h"

namespace morva {

// A text that sinks while it shows and switches itself off after `timer`
// seconds, back at its start height. It sinks a fixed step per frame, not per
// second, so a slower frame rate sinks it less.
class TextInactivate : public Behaviour {
public:
    bool travelDown = false;  // sinking now; other scripts set it (with the object on) to show the text again
    float timer = 3.0f;       // seconds left to show

    static constexpr float kStartHeight = 14.15f;
    static constexpr float kSinkPerFrame = 0.001f;
    static constexpr float kShowSeconds = 3.0f;

    void Start() override;
    void Update() override;

    static void Reflect(TypeBuilder<TextInactivate>& t) {
        t.Field("travelDown", &TextInactivate::travelDown).Field("timer", &TextInactivate::timer);
    }

protected:
    virtual float StartHeight() const { return kStartHeight; }
};

// The same sinking text, starting a little higher.
class TextInactive2 : public TextInactivate {
public:
    static constexpr float kStartHeight = 14.27f;

protected:
    float StartHeight() const override { return kStartHeight; }
};

// A text that removes its own object 3.0 s after it first shows.
class DestroyText : public Behaviour {
public:
    static constexpr float kSeconds = 3.0f;

    void Start() override;

    static void Reflect(TypeBuilder<DestroyText>&) {}

private:
    Routine DestroyLater();
};

// A volume that tells the player, once, that they need to get out.
class NeedToGetOuttrigger : public Behaviour {
public:
    Ref<GameObject> needToGetOutText;  // carries TextInactivate

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<NeedToGetOuttrigger>& t) {
        t.Field("needToGetOutText", &NeedToGetOuttrigger::needToGetOutText);
    }
};

// The books found, "N / 8", and the sign shown once when all eight are found.
class CountBooks : public Behaviour {
public:
    int books = 0;
    Ref<Text> bookText;
    bool findAllBooks = false;         // the sign has been shown
    Ref<GameObject> allaBooksSkylt;    // the sign, with TextInactivate

    static constexpr int kAllBooks = 8;

    void Update() override;
    // One more book found.
    void countUpBooks();

    static void Reflect(TypeBuilder<CountBooks>& t) {
        t.Field("books", &CountBooks::books)
            .Field("bookText", &CountBooks::bookText)
            .Field("findAllBooks", &CountBooks::findAllBooks)
            .Field("allaBooksSkylt", &CountBooks::allaBooksSkylt)
            .Method("countUpBooks", &CountBooks::countUpBooks);
    }
};

// The keys held, as a number on the screen.
class CountKeys : public Behaviour {
public:
    int keys = 0;
    Ref<GameObject> keyCounterParent;  // its text (on it or under it) shows the count

    void Update() override;
    // One key more, one key fewer.
    void countUpkeys();
    void countDownkeys();

    static void Reflect(TypeBuilder<CountKeys>& t) {
        t.Field("keys", &CountKeys::keys)
            .Field("keyCounterParent", &CountKeys::keyCounterParent)
            .Method("countUpkeys", &CountKeys::countUpkeys)
            .Method("countDownkeys", &CountKeys::countDownkeys);
    }

private:
    Ref<Text> text_;  // the text under keyCounterParent, looked up once it is there
};

}  // namespace morva
