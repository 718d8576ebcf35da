// The engine visits only the components whose class has a per-frame hook, in
// the order a walk over every object would meet them, and skips sleepers.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/CameraMatrices.h"
#include "engine/EngineFixture.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneCulling.h"

namespace {

using Journal = std::vector<std::string>;

struct Ticker : Component {
    Journal* journal;
    std::string id;
    Ticker(Journal* j, std::string i) : journal(j), id(std::move(i)) {}
    void Update() override { journal->push_back(id); }
};
// Inherits its Update from Ticker: still has the hook.
struct LateTicker : Ticker {
    using Ticker::Ticker;
};
struct Quiet : Component {};
// Wakes only when asked.
struct Sleeper : Component {
    int updates = 0;
    void Awake() override { SetUpdateAsleep(true); }
    void Update() override {
        ++updates;
        SetUpdateAsleep(true);
    }
    void Poke() { SetUpdateAsleep(false); }
};

struct HookFixture : EngineFixture {};

}  // namespace

TEST_F(HookFixture, HooksComeFromTheClassThatDeclaresThem) {
    EXPECT_EQ(HooksOf<Quiet>(), 0);
    EXPECT_EQ(HooksOf<Ticker>(), Component::UpdateHook);
    EXPECT_EQ(HooksOf<LateTicker>(), Component::UpdateHook);
    struct All : Component {
        void Update() override {}
        void FixedUpdate() override {}
        void OnGUI() override {}
    };
    EXPECT_EQ(HooksOf<All>(),
              Component::UpdateHook | Component::FixedUpdateHook | Component::GuiHook);
}

TEST_F(HookFixture, UpdatesRunInObjectOrderThenAttachOrder) {
    // "b" gets a component after "c" was made: it still runs before "c".
    GameObject& a = scene().CreateObject("a");
    GameObject& b = scene().CreateObject("b");
    GameObject& c = scene().CreateObject("c");
    a.AddComponent<Ticker>(&journal, "a1");
    c.AddComponent<LateTicker>(&journal, "c1");
    b.AddComponent<Quiet>();
    engine.Frame(0.01);
    b.AddComponent<Ticker>(&journal, "b1");
    a.AddComponent<Ticker>(&journal, "a2");
    journal.clear();
    engine.Frame(0.01);
    EXPECT_EQ(journal, (Journal{"a1", "a2", "b1", "c1"}));
}

TEST_F(HookFixture, SkipsDisabledInactiveAndDestroyedAndForgetsFreedOnes) {
    GameObject& parent = scene().CreateObject("parent");
    GameObject& child = scene().CreateObject("child", &parent);
    child.AddComponent<Ticker>(&journal, "child");
    auto& off = scene().CreateObject("off").AddComponent<Ticker>(&journal, "off");
    GameObject& doomed = scene().CreateObject("doomed");
    doomed.AddComponent<Ticker>(&journal, "doomed");
    scene().CreateObject("kept").AddComponent<Ticker>(&journal, "kept");
    engine.Frame(0.01);

    parent.SetActive(false);
    off.SetEnabled(false);
    scene().Destroy(doomed);
    journal.clear();
    engine.Frame(0.01);  // "doomed" is skipped, then freed at the frame's end
    engine.Frame(0.01);
    EXPECT_EQ(journal, (Journal{"kept", "kept"}));

    parent.SetActive(true);
    journal.clear();
    engine.Frame(0.01);
    EXPECT_EQ(journal, (Journal{"child", "kept"}));
}

TEST_F(HookFixture, ComponentsMadeDuringAPassStartNextFrame) {
    struct Spawner : Component {
        Journal* journal;
        explicit Spawner(Journal* j) : journal(j) {}
        void Update() override {
            if (journal->empty()) scene().CreateObject("new").AddComponent<Ticker>(journal, "new");
            journal->push_back("spawner");
        }
    };
    scene().CreateObject("s").AddComponent<Spawner>(&journal);
    engine.Frame(0.01);
    engine.Frame(0.01);
    EXPECT_EQ(journal, (Journal{"spawner", "spawner", "new"}));
}

TEST_F(HookFixture, SleepersAreSkippedUntilWoken) {
    auto& sleeper = scene().CreateObject("s").AddComponent<Sleeper>();
    for (int i = 0; i < 3; ++i) engine.Frame(0.01);
    EXPECT_EQ(sleeper.updates, 0);
    // Woken twice in one frame: the list holds it once.
    sleeper.Poke();
    sleeper.Poke();
    engine.Frame(0.01);
    engine.Frame(0.01);
    EXPECT_EQ(sleeper.updates, 1);
    sleeper.Poke();
    engine.Frame(0.01);
    EXPECT_EQ(sleeper.updates, 2);
}

TEST_F(HookFixture, MainCameraIsTheFirstTaggedEnabledOne) {
    GameObject& other = scene().CreateObject("other");
    other.AddComponent<Camera>();
    GameObject& first = scene().CreateObject("first");
    first.SetTag("MainCamera");
    auto& off = first.AddComponent<Camera>();
    GameObject& second = scene().CreateObject("second");
    second.SetTag("MainCamera");
    auto& on = second.AddComponent<Camera>();
    EXPECT_EQ(FindMainCamera(scene()), &off);
    off.SetEnabled(false);
    EXPECT_EQ(FindMainCamera(scene()), &on);
    second.SetActive(false);
    EXPECT_EQ(FindMainCamera(scene()), nullptr);
}

namespace {
// A camera at the origin looking along +z and one unit-cube mesh renderer.
struct CullFixture : HookFixture {
    CameraView view;
    MeshRenderer* drawer = nullptr;
    MeshFilter* filter = nullptr;
    void SetUp() override {
        HookFixture::SetUp();
        GameObject& cam = scene().CreateObject("cam");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        view = ComputeCameraView(*FindMainCamera(scene()), {100, 100});
        GameObject& o = scene().CreateObject("box");
        filter = &o.AddComponent<MeshFilter>();
        drawer = &o.AddComponent<MeshRenderer>();
        drawer->isStatic = true;
        SetMesh({0, 0, 10});
    }
    void SetMesh(glm::vec3 at) {
        filter->mesh = std::make_unique<Mesh>();
        std::vector<glm::vec3> corners{at - 0.5f, at + 0.5f};
        filter->mesh->SetVertices(corners);
        drawer->RefreshBounds();
    }
    size_t Seen() {
        std::vector<DrawItem> items;
        SceneCulling().Collect(scene(), view, items);
        return items.size();
    }
};
}  // namespace

TEST_F(CullFixture, StaticBoxesFollowRefreshBoundsAndRenderersThatGo) {
    EXPECT_EQ(Seen(), 1u);
    SetMesh({0, 0, -10});  // behind the camera
    EXPECT_EQ(Seen(), 0u);
    SetMesh({0, 0, 20});
    EXPECT_EQ(Seen(), 1u);
    drawer->SetEnabled(false);
    EXPECT_EQ(Seen(), 0u);
    drawer->SetEnabled(true);
    // A second renderer arriving keeps the first one's box.
    GameObject& more = scene().CreateObject("more");
    more.AddComponent<MeshFilter>().mesh = std::make_unique<Mesh>();
    more.AddComponent<MeshRenderer>();
    EXPECT_EQ(Seen(), 1u);
    scene().Destroy(drawer->gameObject());
    EXPECT_EQ(Seen(), 0u);
    engine.Frame(0.01);
    EXPECT_EQ(Seen(), 0u);
}

TEST_F(CullFixture, MovingRenderersAreMeasuredEveryFrame) {
    drawer->isStatic = false;
    drawer->RefreshBounds();
    EXPECT_EQ(Seen(), 1u);
    drawer->transform().localPosition = {0, 0, -20};
    EXPECT_EQ(Seen(), 0u);
    drawer->transform().localPosition = {0, 0, 0};
    EXPECT_EQ(Seen(), 1u);
}

TEST_F(HookFixture, FindWithHookLooksAmongThoseComponentsOnly) {
    struct Panel : Component {
        void OnGUI() override {}
    };
    EXPECT_EQ(scene().FindWithHook<Panel>(Component::GuiHook), nullptr);
    GameObject& hidden = scene().CreateObject("hidden");
    hidden.AddComponent<Panel>();
    hidden.SetActive(false);
    auto& shown = scene().CreateObject("shown").AddComponent<Panel>();
    EXPECT_EQ(scene().FindWithHook<Panel>(Component::GuiHook), &shown);
    EXPECT_EQ(scene().FindWithHook<Panel>(Component::UpdateHook), nullptr);
}

namespace {
struct Listed : Component {
    static constexpr bool FOUND_BY_TYPE = true;
};
struct ListedBelow : Listed {};
// What a walk over every active object finds.
template <class T>
std::vector<T*> WalkFind(const Scene& scene) {
    std::vector<T*> out;
    for (auto& o : scene.objects())
        if (o->activeInHierarchy())
            for (T* c : o->GetComponents<T>()) out.push_back(c);
    return out;
}
}  // namespace

// Classes kept in their own list are found as the walk finds them, in its
// order, through components added to old objects, children of hidden
// parents, destroyed objects (pending and freed) and derived classes.
TEST_F(HookFixture, TypesKeptInAListAreFoundAsAWalkFindsThem) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        auto roll = [&](int n) { return int(random() % unsigned(n)); };
        std::vector<GameObject*> made;
        for (int step = 0; step < 120; ++step) {
            GameObject* some = made.empty() ? nullptr : made[size_t(roll(int(made.size())))];
            switch (roll(7)) {
                case 0:
                case 1: {
                    GameObject* parent = roll(3) == 0 ? some : nullptr;
                    made.push_back(&scene().CreateObject("o", parent));
                    break;
                }
                case 2:
                    if (some) some->AddComponent<Listed>();
                    break;
                case 3:
                    if (some) some->AddComponent<ListedBelow>();
                    break;
                case 4:
                    if (some) some->AddComponent<Quiet>();
                    break;
                case 5:
                    if (some) some->SetActive(roll(2) == 0);
                    break;
                case 6:
                    if (some && roll(2) == 0) scene().Destroy(*some);
                    if (roll(3) == 0) {
                        scene().FlushDestroyed();
                        std::erase_if(made, [&](GameObject* o) {
                            return std::none_of(scene().objects().begin(), scene().objects().end(),
                                                [&](auto& kept) { return kept.get() == o; });
                        });
                    }
                    break;
            }
            ASSERT_EQ(scene().FindObjectsOfType<Listed>(), WalkFind<Listed>(scene()))
                << "seed " << seed << " step " << step;
            ASSERT_EQ(scene().FindObjectsOfType<ListedBelow>(), WalkFind<ListedBelow>(scene()));
            const std::vector<Listed*> all = WalkFind<Listed>(scene());
            ASSERT_EQ(scene().FindObjectOfType<Listed>(), all.empty() ? nullptr : all.front());
        }
        for (GameObject* o : made) scene().Destroy(*o);
        scene().FlushDestroyed();
    }
}

namespace {
// Counts the visibility calls its object gets.
struct Watcher : Component {
    int shown = 0, hidden = 0;
    void OnBecameVisible() override { ++shown; }
    void OnBecameInvisible() override { ++hidden; }
};
}  // namespace

// Each update tells a renderer once when it comes into view and once when
// it leaves; staying in or out says nothing, and one culling's marks never
// count for another's.
TEST_F(CullFixture, VisibilityCallsComeOnceOnEachChange) {
    Watcher& watcher = drawer->gameObject().AddComponent<Watcher>();
    SceneCulling culling, other;
    std::vector<DrawItem> items;
    struct Step {
        glm::vec3 at;
        int shown, hidden;  // totals after the update
    } steps[] = {
        {{0, 0, 10}, 1, 0},   // comes into view
        {{0, 0, 12}, 1, 0},   // stays in
        {{0, 0, -10}, 1, 1},  // behind the camera
        {{0, 0, -12}, 1, 1},  // stays out
        {{0, 0, 10}, 2, 1},   // back
    };
    for (const Step& step : steps) {
        SetMesh(step.at);
        culling.Update(scene(), &view, items);
        // A second culling seeing it every time marks the same renderer.
        SetMesh({0, 0, 10});
        other.Update(scene(), &view, items);
        SetMesh(step.at);
        const int byOther = 1;  // its first update
        EXPECT_EQ(watcher.shown - byOther, step.shown) << step.at.z;
        EXPECT_EQ(watcher.hidden, step.hidden) << step.at.z;
    }
    // Without a view everything in view leaves.
    culling.Update(scene(), nullptr, items);
    EXPECT_EQ(watcher.hidden, 2);
    EXPECT_EQ(culling.visibleCount(), 0u);
}
