#include "engine/ui/ui.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/immediate.h"
#include "engine/ui/rect_transform.h"

namespace morva {

namespace {

enum DeliverKind { kDown, kDrag, kUp, kClick };

bool HandlesPointers(Component& c) {
    return dynamic_cast<PointerDownHandler*>(&c) || dynamic_cast<PointerUpHandler*>(&c) ||
           dynamic_cast<PointerClickHandler*>(&c) || dynamic_cast<DragHandler*>(&c);
}

bool Catches(GameObject& o, Vec2 p) {
    RectTransform* rect = o.GetComponent<RectTransform>();
    for (auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->CatchesTouches() && rect && rect->Contains(p)) return true;
        if (auto* t = dynamic_cast<TouchCatcher*>(c.get()); t && t->CatchesTouchAt(p)) return true;
    }
    return false;
}

}  // namespace

// Every canvas's tree as the hierarchy holds it, searched again only when the world's structure changes (a
// component added or removed, an object moved to another parent or destroyed): the house has thousands of
// objects and the interface is drawn and hit-tested every frame. What can change without that (objects
// switched on or off, components enabled, objects marked for destroy, canvases' sort order, whether touch
// controls are shown) is read fresh each time from the kept trees, which hold the interface's objects only.
struct Ui::Layout {
    struct Entry {
        GameObject* object;
        TouchControl* touch;  // its touch control, whose tree hides with the controls
        uint32_t subtreeEnd;  // the entry after its last descendant
        uint32_t firstGraphic, graphicsEnd;
    };
    struct Tree {
        Canvas* canvas;  // a canvas with no canvas above it
        uint32_t begin, end;
    };
    uint64_t version = 0;
    std::vector<Entry> entries;  // each tree depth first, parents before children, siblings in order
    std::vector<Graphic*> graphics;
    std::vector<Tree> trees;
    std::vector<Canvas*> canvasScratch;
    std::vector<const Tree*> shown;  // this frame's trees, in draw order
    std::vector<uint32_t> objects;   // this frame's entries, in draw order
    std::vector<Graphic*> drawOrder;

    void Rebuild(World& world) {
        version = world.structureVersion();
        entries.clear();
        graphics.clear();
        trees.clear();
        for (GameObject* root : world.Roots()) {
            root->GetComponentsInChildren<Canvas>(canvasScratch, true);
            for (Canvas* c : canvasScratch) {
                GameObject* parent = c->gameObject().parent();
                if (parent && parent->GetComponentInParent<Canvas>()) continue;  // drawn within the canvas above
                const auto begin = static_cast<uint32_t>(entries.size());
                Add(c->gameObject());
                trees.push_back({c, begin, static_cast<uint32_t>(entries.size())});
            }
        }
    }

    void Add(GameObject& o) {
        const size_t at = entries.size();
        const auto first = static_cast<uint32_t>(graphics.size());
        for (Graphic* g : o.GetComponents<Graphic>()) graphics.push_back(g);
        entries.push_back({&o, o.GetComponent<TouchControl>(), 0, first, static_cast<uint32_t>(graphics.size())});
        for (GameObject* child : o.children()) Add(*child);
        entries[at].subtreeEnd = static_cast<uint32_t>(entries.size());
    }
};

Ui::Ui(World& world)
    : world_(world),
      gui_(std::make_unique<std::vector<GuiCommand>>()),
      guiState_(std::make_unique<GuiState>()),
      layout_(std::make_unique<Layout>()) {
    world_.GetModule<Input>().SetControlLocator([this](std::string_view name) -> std::optional<Vec2> {
        GameObject* o = world_.Find(name);
        if (!o) return std::nullopt;
        if (auto* r = o->GetComponent<RectTransform>()) return r->ScreenRect().center();
        if (auto* t = o->GetComponent<TouchArea>()) return t->ScreenRect().center();
        return std::nullopt;
    });
}

// Modules are destroyed together with the world, so Input never calls the locator after this.
Ui::~Ui() = default;

std::vector<GuiCommand>& Ui::guiCommands() { return *gui_; }
Ui::GuiState& Ui::guiState() { return *guiState_; }

void Ui::InputPhase() {
    gui_->clear();
    guiState_->nextId = 0;
    Input& input = world_.GetModule<Input>();
    if (guiState_->activeFinger >= 0 && !input.FindTouch(guiState_->activeFinger)) guiState_->activeId = guiState_->activeFinger = -1;
    Route();
    polling_ = shortcuts_;
    for (KeyShortcut* shortcut : polling_)
        if (shortcut->isActiveAndEnabled()) world_.Guard(*shortcut, "a key shortcut", [&] { shortcut->Poll(); });
}

void Ui::AddShortcut(KeyShortcut& shortcut) {
    if (std::find(shortcuts_.begin(), shortcuts_.end(), &shortcut) != shortcuts_.end()) return;
    // Scene order: older objects first, as a scan of the scene would find them.
    auto at = std::upper_bound(shortcuts_.begin(), shortcuts_.end(), shortcut.gameObject().id(),
                               [](uint64_t id, const KeyShortcut* s) { return id < s->gameObject().id(); });
    shortcuts_.insert(at, &shortcut);
}

void Ui::RemoveShortcut(KeyShortcut& shortcut) { std::erase(shortcuts_, &shortcut); }

void Ui::LatePhase(float) {
    for (Spring& s : springs_)
        if (s.element && s.element->isActiveAndEnabled()) s.spring->SpringBack(world_.unscaledDeltaTime());
    std::erase_if(springs_, [](const Spring& s) {
        return !s.element || !s.element->isActiveAndEnabled() || !s.spring->isSpringing();
    });
    fadeScratch_.assign(fades_.begin(), fades_.end());  // a fade that ends may start another
    for (auto& ref : fadeScratch_)
        if (Graphic* g = ref.get()) g->AdvanceFade(world_.deltaTime(), world_.unscaledDeltaTime());
    fadeScratch_.clear();
    std::erase_if(fades_, [](const Ref<Graphic>& g) { return !g || !g->isFading(); });
}

void Ui::WatchSpring(Component& element, SpringsBack& spring) {
    for (const Spring& s : springs_)
        if (s.element.get() == &element) return;
    springs_.push_back({&element, &spring});
}

void Ui::WatchFade(Graphic& graphic) {
    for (auto& g : fades_)
        if (g.get() == &graphic) return;
    fades_.push_back(&graphic);
}

void Ui::CollectDrawOrder() const {
    Layout& l = *layout_;
    if (l.version != world_.structureVersion()) l.Rebuild(world_);
    l.shown.clear();
    for (const Layout::Tree& t : l.trees)
        if (t.canvas->isActiveAndEnabled()) l.shown.push_back(&t);
    // By sort order, then the older canvas first (a handful of canvases: sorted in place, stable).
    auto before = [](const Layout::Tree* a, const Layout::Tree* b) {
        if (a->canvas->sortOrder != b->canvas->sortOrder) return a->canvas->sortOrder < b->canvas->sortOrder;
        return a->canvas->gameObject().id() < b->canvas->gameObject().id();
    };
    for (size_t i = 1; i < l.shown.size(); ++i)
        for (size_t j = i; j > 0 && before(l.shown[j], l.shown[j - 1]); --j) std::swap(l.shown[j], l.shown[j - 1]);
    l.objects.clear();
    const bool touchShown = world_.GetModule<Input>().touchControlsShown();
    for (const Layout::Tree* t : l.shown) {
        for (uint32_t i = t->begin; i < t->end;) {
            const Layout::Entry& e = l.entries[i];
            const bool hidden = !e.object->activeInHierarchy() || e.object->markedForDestroy() ||
                                (!touchShown && e.touch && e.touch->isActiveAndEnabled());
            if (hidden) {
                i = e.subtreeEnd;  // with everything under it
                continue;
            }
            l.objects.push_back(i++);
        }
    }
}

const std::vector<Graphic*>& Ui::DrawOrder() const {
    CollectDrawOrder();
    Layout& l = *layout_;
    l.drawOrder.clear();
    for (uint32_t i : l.objects) {
        const Layout::Entry& e = l.entries[i];
        for (uint32_t g = e.firstGraphic; g < e.graphicsEnd; ++g)
            if (l.graphics[g]->isActiveAndEnabled()) l.drawOrder.push_back(l.graphics[g]);
    }
    return l.drawOrder;
}

GameObject* Ui::HitTest(Vec2 p) const {
    CollectDrawOrder();
    const Layout& l = *layout_;
    // An open drop-down list sits above everything else.
    for (auto it = l.objects.rbegin(); it != l.objects.rend(); ++it) {
        GameObject* o = l.entries[*it].object;
        if (auto* d = o->GetComponent<Dropdown>(); d && d->isExpanded() && d->isActiveAndEnabled()) return o;
    }
    for (auto it = l.objects.rbegin(); it != l.objects.rend(); ++it)
        if (GameObject* o = l.entries[*it].object; Catches(*o, p)) return o;
    return nullptr;
}

GameObject* Ui::HandlerFor(GameObject* hit) const {
    for (GameObject* o = hit; o; o = o->parent())
        for (auto& c : o->components())
            if (c->isActiveAndEnabled() && HandlesPointers(*c)) return o;
    return hit;  // it blocks the touch without acting on it
}

bool Ui::IsFingerOnUi(int fingerId) const { return FingerOwner(fingerId) != nullptr; }

GameObject* Ui::FingerOwner(int fingerId) const {
    for (const Press& p : presses_)
        if (p.finger == fingerId) return p.owner.get();
    return nullptr;
}

void Ui::ReleaseFingersOf(const GameObject& object) {
    std::erase_if(presses_, [&](const Press& p) { return p.owner.get() == &object; });
}

void Ui::Deliver(GameObject& owner, int kind, const PointerEvent& e) {
    if (!owner.activeInHierarchy() || owner.markedForDestroy()) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : owner.components()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || !owner.activeInHierarchy()) continue;
        world_.Guard(*c, "pointer event", [&] {
            switch (kind) {
                case kDown: if (auto* h = dynamic_cast<PointerDownHandler*>(c)) h->OnPointerDown(e); break;
                case kDrag: if (auto* h = dynamic_cast<DragHandler*>(c)) h->OnDrag(e); break;
                case kUp: if (auto* h = dynamic_cast<PointerUpHandler*>(c)) h->OnPointerUp(e); break;
                case kClick: if (auto* h = dynamic_cast<PointerClickHandler*>(c)) h->OnPointerClick(e); break;
            }
        });
    }
}

void Ui::Route() {
    Input& input = world_.GetModule<Input>();
    const std::vector<Touch> touches = input.touches();  // handlers may feed input
    for (const Touch& t : touches) {
        PointerEvent e{t.fingerId, t.position, t.deltaPosition, t.startPosition, t.tapCount};
        auto press = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.finger == t.fingerId; });
        if (t.phase == TouchPhase::Began) {
            if (press != presses_.end()) presses_.erase(press);
            GameObject* hit = HitTest(t.position);
            if (!hit) continue;  // not on the interface: the world's to use
            GameObject* owner = HandlerFor(hit);
            presses_.push_back({t.fingerId, owner, t.position});
            Deliver(*owner, kDown, e);
            continue;
        }
        if (press == presses_.end()) continue;
        Ref<GameObject> owner = press->owner;
        e.pressPosition = press->pressPosition;
        GameObject* o = owner.get();
        if (t.phase == TouchPhase::Moved) {
            if (o) Deliver(*o, kDrag, e);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            presses_.erase(press);
            if (!o) continue;
            Deliver(*o, kUp, e);
            if (t.phase == TouchPhase::Ended && owner.get() && HandlerFor(HitTest(t.position)) == owner.get())
                Deliver(*owner.get(), kClick, e);
        }
    }
    // Fingers that vanished without an end, and owners that were destroyed.
    std::erase_if(presses_, [&](const Press& p) { return !p.owner || !input.FindTouch(p.finger); });
}

}  // namespace morva
