/*
 * Builds small scenes, steps the engine by whole frames and checks which component callbacks run,
 * in which order, and when objects appear and vanish. A Probe writes "id:callback" lines into a
 * vector that lives outside the scene, so the record can still be read after its object is gone.
 * Adding a component to an active object wakes and enables it at once, while Start waits for the
 * next frame. Removal and a scene switch asked for during a frame wait until that frame ends.
 * Other tests cover look-ups, templates and messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "engine/EngineFixture.h"
#include "support/QuietConfig.h"

namespace {
// Records every callback it receives into a shared journal.
struct Probe : Component {
    // Not owned: the vector must outlive the probe, because each logged callback, OnDestroy
    // included, pushes through this pointer.
    std::vector<std::string>* journal;
    std::string id;
    Probe(std::vector<std::string>* j, std::string i) : journal(j), id(std::move(i)) {}
    void Log(const char* what) { journal->push_back(id + ":" + what); }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void OnDisable() override { Log("OnDisable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void OnGUI() override { Log("OnGUI"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

}  // namespace

TEST_F(EngineFixture, CreationEnablesAndStartsBeforeFirstUpdate) {
    GameObject& o = scene().CreateObject("a");
    o.AddComponent<Probe>(&journal, "a");
    // Awake and OnEnable have run inside AddComponent, with no frame needed.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    engine.Frame(0.01);
    engine.Frame(0.01);
    // The second frame adds only Update and OnGUI, which shows that Start runs once.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update",
                                                 "a:OnGUI", "a:Update", "a:OnGUI"}));
}

TEST_F(EngineFixture, BuildWakesTogetherSoAwakeFindsLaterObjects) {
    struct Finder : Component {
        GameObject* found = nullptr;
        void Awake() override { found = scene().FindWithTag("Player"); }
    };
    Finder* finder = nullptr;
    // Build holds back Awake until the lambda has returned. The finder is created before the
    // player exists, so an Awake run straight from AddComponent would find nothing.
    scene().Build([&] {
        finder = &scene().CreateObject("finder").AddComponent<Finder>();
        scene().CreateObject("player").SetTag("Player");
    });
    ASSERT_NE(finder->found, nullptr);
    EXPECT_EQ(finder->found->name(), "player");
}

TEST_F(EngineFixture, RemovalTakesEffectAtEndOfFrame) {
    struct Remover : Component {
        GameObject* victim = nullptr;
        bool sawVictimAfterDestroy = false;
        void Update() override {
            if (!victim) return;
            // Destroy hides the object from Find at once, but its memory and components stay valid
            // until the frame ends, so code later in the same frame may still use the pointer.
            scene().Destroy(*victim);
            sawVictimAfterDestroy =
                scene().Find("victim") == nullptr && victim->GetComponent<Probe>() != nullptr;
        }
    };
    GameObject& victim = scene().CreateObject("victim");
    victim.AddComponent<Probe>(&journal, "v");
    // The Ref turns false once the object is gone. The plain reference `victim` dangles from then
    // on, so only the Ref may be asked after the frame.
    Ref<GameObject> ref = victim.ref();
    auto& remover = scene().CreateObject("remover").AddComponent<Remover>();
    remover.victim = &victim;
    engine.Frame(0.01);
    // Still readable inside the frame, gone after it, and its callbacks ran once.
    EXPECT_TRUE(remover.sawVictimAfterDestroy);
    EXPECT_FALSE(ref);
    EXPECT_EQ(journal.back(), "v:OnDestroy");
    // Without this the remover's Update would call Destroy through a dangling pointer in the next
    // frame.
    remover.victim = nullptr;
    engine.Frame(0.01);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "v:OnDestroy"), 1);
}

TEST_F(EngineFixture, DisabledAndInactiveGetNoPerFrameCalls) {
    GameObject& parent = scene().CreateObject("parent");
    GameObject& child = scene().CreateObject("child", &parent);
    auto& p = child.AddComponent<Probe>(&journal, "c");
    auto& q = scene().CreateObject("q").AddComponent<Probe>(&journal, "q");
    q.SetEnabled(false);
    parent.SetActive(false);
    // Switching off the parent changes the child's effective state but leaves its own flag set, so
    // the child comes back with the parent.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    engine.Frame(0.01);
    // Drops the lines logged while creating and switching off, so that whatever appears next comes
    // from the frame alone.
    journal.clear();
    engine.Frame(0.01);
    EXPECT_TRUE(journal.empty());
    parent.SetActive(true);
    q.SetEnabled(true);
    engine.Frame(0.01);
    // Both probes were switched off before their first frame, so Start is still owed to them. The
    // phases run across the whole scene: both Starts, then both Updates, then both OnGUI calls.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:OnEnable", "q:OnEnable", "c:Start", "q:Start",
                                                 "c:Update", "q:Update", "c:OnGUI", "q:OnGUI"}));
    EXPECT_TRUE(p.isActiveAndEnabled());
}

TEST_F(EngineFixture, InactiveObjectIsWokenWhenFirstActivated) {
    GameObject* o = nullptr;
    scene().Build([&] {
        o = &scene().CreateObject("late");
        // The object must be inactive before Build returns, or the probe would be woken there with
        // the rest.
        o->SetActive(false);
        o->AddComponent<Probe>(&journal, "l");
    });
    EXPECT_TRUE(journal.empty());
    // The overdue Awake and then OnEnable run inside this call, not in a later frame.
    o->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"l:Awake", "l:OnEnable"}));
}

TEST_F(EngineFixture, ComponentLookUpsByTypeAndTag) {
    struct A : Component {};
    struct B : Component {};
    GameObject& root = scene().CreateObject("root");
    GameObject& mid = scene().CreateObject("mid", &root);
    GameObject& leaf = scene().CreateObject("leaf", &mid);
    auto& a = root.AddComponent<A>();
    auto& b = leaf.AddComponent<B>();
    leaf.SetTag("Hand");
    EXPECT_EQ(root.GetComponentInChildren<B>(), &b);
    EXPECT_EQ(leaf.GetComponentInParent<A>(), &a);
    // The parent of mid holds an A, yet the result is null: GetComponent looks at its own object
    // only.
    EXPECT_EQ(mid.GetComponent<A>(), nullptr);
    EXPECT_EQ(scene().FindObjectOfType<B>(), &b);
    EXPECT_EQ(scene().FindWithTag("Hand"), &leaf);
    // This takes leaf out of the active hierarchy too, so default look-ups skip it; passing true
    // includes inactive objects.
    mid.SetActive(false);
    EXPECT_EQ(scene().FindWithTag("Hand"), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<B>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<B>(true), &b);
}

TEST_F(EngineFixture, TemplatesSpawnFreshCopiesAtAPose) {
    // The builder runs for each Instantiate, so each copy gets a lid of its own.
    Template tpl{"Crate", [](GameObject& root) {
                     root.SetTag("Respawn");
                     root.scene().CreateObject("lid", &root).transform().localPosition = {0, 1, 0};
                 }};
    // glm::quat takes w first, so this is the identity rotation.
    GameObject& a = scene().Instantiate(tpl, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    GameObject& b = scene().Instantiate(tpl, {0, 0, 7},
                                        glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    EXPECT_NE(&a, &b);
    EXPECT_EQ(scene().CountWithTag("Respawn"), 2u);
    // The lid's offset (0, 1, 0) lies on the axis b is turned about, so the quarter turn leaves it
    // alone and the lid ends at (0, 1, 7).
    glm::vec3 lid = b.transform().children()[0]->position();
    EXPECT_NEAR(lid.y, 1.0f, 1e-5);
    EXPECT_NEAR(lid.z, 7.0f, 1e-5);
    EXPECT_NEAR(a.transform().children()[0]->position().x, 5.0f, 1e-5);
}

TEST_F(EngineFixture, MessagesReachOnlyComponentsThatHandleThem) {
    struct Pausable : Component {
        int pauses = 0, resumes = 0;
        bool OnMessage(std::string_view name) override {
            // The comma operator counts first and then yields true, which marks the message as
            // handled. SendMessage returns how many components did so; Deaf adds nothing.
            if (name == "OnPause") return ++pauses, true;
            if (name == "OnResume") return ++resumes, true;
            return false;
        }
    };
    struct Deaf : Component {};
    GameObject& o = scene().CreateObject("o");
    auto& p = o.AddComponent<Pausable>();
    o.AddComponent<Deaf>();
    EXPECT_EQ(o.SendMessage("OnPause"), 1);
    EXPECT_EQ(o.SendMessage("OnResume"), 1);
    EXPECT_EQ(o.SendMessage("OnSomethingElse"), 0);
    EXPECT_EQ(p.pauses, 1);
    EXPECT_EQ(p.resumes, 1);
}

TEST_F(EngineFixture, SceneSwitchAtEndOfFrameKeepsSurvivors) {
    int builds = 0;
    engine.RegisterScene("First", [&](Scene& s) { s.CreateObject("first-only"); });
    engine.RegisterScene("Game", [&](Scene& s) {
        ++builds;
        s.CreateObject("game-only");
    });
    engine.LoadScene("First");  // outside a frame: at once
    EXPECT_EQ(scene().name(), "First");
    GameObject& keeper = scene().CreateObject("ads");
    scene().CreateObject("ads-child", &keeper);
    // Marking the root is enough: its child survives the switch with it.
    scene().DontDestroyOnLoad(keeper);

    struct Switcher : Component {
        bool* oldSceneDuringFrame;
        explicit Switcher(bool* out) : oldSceneDuringFrame(out) {}
        void Update() override {
            // Called inside a frame, this only records the request, so the old scene can still be
            // searched on the next line.
            engine().LoadScene("Game");
            *oldSceneDuringFrame = scene().name() == "First" && scene().Find("first-only");
        }
    };
    bool oldSceneDuringFrame = false;
    scene().CreateObject("switcher").AddComponent<Switcher>(&oldSceneDuringFrame);
    engine.Frame(0.01);
    EXPECT_TRUE(oldSceneDuringFrame);
    EXPECT_EQ(scene().name(), "Game");
    EXPECT_EQ(builds, 1);
    EXPECT_NE(scene().Find("ads"), nullptr);
    EXPECT_NE(scene().Find("ads-child"), nullptr);
    EXPECT_NE(scene().Find("game-only"), nullptr);
    EXPECT_EQ(scene().Find("first-only"), nullptr);
    // The switcher went with the old scene, so it cannot ask for another load.
    EXPECT_EQ(scene().Find("switcher"), nullptr);
    EXPECT_THROW(engine.LoadScene("Nope"), std::invalid_argument);
}

TEST(EngineWithoutBackend, RunsEverythingButTheGui) {
    // Declared before the engine and so destroyed after it, which keeps the probe's pointer valid
    // while the engine shuts down.
    std::vector<std::string> journal;
    Engine engine{QuietConfig()};
    // A step this long is not reached by a 0.01 s frame, so no FixedUpdate enters the journal.
    engine.time.fixedDeltaTime = 1000;
    engine.scene().CreateObject("a").AddComponent<Probe>(&journal, "a");
    engine.Frame(0.01);
    // The same first frame as with a backend, less the OnGUI call.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update"}));
}
