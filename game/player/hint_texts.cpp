/*
 * Runs the passing hint texts and the two on-screen counters. A sinking text is driven by
 * travelDown: Update counts its timer down and lowers it, then resets it and switches its object
 * off. Restart is how the get-out volume and the book counter bring such a text back. The counters
 * rewrite their text from a plain number each frame, so the count methods need not touch the
 * screen.
 */
#include "game/player/hint_texts.h"

#include <string>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/ui/rect_transform.h"
#include "game/common/scene_refs.h"

namespace morva {
namespace {

// A text's height in its parent: on the screen the offset from its anchor, in the world its local y.
float LocalHeight(GameObject& o) {
    if (auto* r = o.GetComponent<RectTransform>()) return r->anchoredPosition.y;
    return o.transform().localPosition().y;
}

void SetLocalHeight(GameObject& o, float y) {
    if (auto* r = o.GetComponent<RectTransform>()) {
        r->anchoredPosition.y = y;
        return;
    }
    Vec3 p = o.transform().localPosition();
    p.y = y;
    o.transform().SetLocalPosition(p);
}

// Shows a sinking text again from the top of its run.
void Restart(const Ref<GameObject>& text, const Behaviour& owner) {
    // Neither the timer nor the height is set here. A finished run has already put both back, and
    // a text still sinking carries on with the time it has left.
    if (!SetActive(text, true, owner)) return;
    if (auto* sink = ComponentOf<TextInactivate>(text, owner)) sink->travelDown = true;
}

}  // namespace

void TextInactivate::Start() {
    SetLocalHeight(gameObject(), StartHeight());
    travelDown = true;
}

void TextInactivate::Update() {
    if (!travelDown) return;
    timer -= Time::deltaTime();
    SetLocalHeight(gameObject(), LocalHeight(gameObject()) - kSinkPerFrame);
    if (timer < 0) {
        travelDown = false;
        // Timer and height go back before the object is switched off, so that setting travelDown
        // and showing the object is enough for another full run.
        timer = kShowSeconds;
        SetLocalHeight(gameObject(), StartHeight());
        gameObject().SetActive(false);
    }
}

void DestroyText::Start() { StartRoutine(DestroyLater()); }

Routine DestroyText::DestroyLater() {
    co_await Wait(kSeconds);
    Destroy(&gameObject());
}

void NeedToGetOuttrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    Restart(needToGetOutText, *this);
    Destroy(&gameObject());  // the hint is given once
}

void CountBooks::Update() {
    if (Text* text = Present(bookText, *this)) text->SetText(std::to_string(books) + " / 8");
    // findAllBooks latches here; without it the sign would be restarted on each frame that the
    // count stays at 8.
    if (books == kAllBooks && !findAllBooks) {
        findAllBooks = true;
        Restart(allaBooksSkylt, *this);
    }
}

void CountBooks::countUpBooks() { ++books; }

void CountKeys::Update() {
    GameObject* parent = Present(keyCounterParent, *this);
    if (!parent) return;
    // Looked up while text_ is empty, so a text that turns up later is still found, and once found
    // it is kept.
    if (!text_) text_ = Ref<Text>(parent->GetComponentInChildren<Text>(true));
    if (Text* text = text_.get())
        text->SetText(std::to_string(keys));
    else
        Log::WarnOnce("keyCounterParent \"" + parent->Path() + "\" has no text to show the keys");
}

void CountKeys::countUpkeys() { ++keys; }
void CountKeys::countDownkeys() { --keys; }

MORVA_REGISTER(TextInactivate, Behaviour)
MORVA_REGISTER(TextInactive2, TextInactivate)
MORVA_REGISTER(DestroyText, Behaviour)
MORVA_REGISTER(NeedToGetOuttrigger, Behaviour)
MORVA_REGISTER(CountBooks, Behaviour)
MORVA_REGISTER(CountKeys, Behaviour)

}  // namespace morva
