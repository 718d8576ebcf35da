/*
 * Holds the recipes for wild creatures, companions and balls. A template pairs a name with a
 * function that fills in an empty root object when the template is used, so making one builds
 * nothing. Wild creatures and companions share the same box body, walking parts and bars, and
 * differ by looks and by the attack parts chosen from their tag. Those parts are handed as refs to
 * the creature's AI component, which sits on the root. The root itself stays unscaled: the model
 * child carries the scale, and whatever else hangs from the root multiplies its sizes and offsets
 * where it should grow too.
 */
#include "scenes/CreatureTemplates.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "character/CharacterCollider.h"
#include "character/CharacterMotor.h"
#include "character/MapRayIntersection.h"
#include "character/WorldHold.h"
#include "creatures/AnimalAI.h"
#include "creatures/BallThrower.h"
#include "creatures/CompanionAI.h"
#include "creatures/GameState.h"
#include "creatures/RestPose.h"
#include "creatures/SpellBolt.h"
#include "creatures/Visible.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "scenes/BoxModel.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"
#include "world/LightProbe.h"
#include "world/Map.h"

namespace {

// Swings its object while an integer parameter of the Animator on it is 1:
// a lunge for "Attack", a chop for "Ruki". Back at rest when it drops to 0.
class ParamPose : public Component {
public:
    std::string parameter;
    float lunge = 0.25f;     // forward, blocks
    float swingDeg = 35.0f;  // about x

    // The rest pose is read here once, so the object must be placed before Start runs. Moving it
    // later has no lasting effect, as the next swing starts from this pose and ends on it.
    void Start() override {
        restPos_ = transform().localPosition;
        restRot_ = transform().localRotation;
    }
    void Update() override {
        auto* a = gameObject().GetComponent<Animator>();
        if (!a) return;
        if (a->GetInteger(parameter) == 1) {
            // The phase advances 9 radians a second, so a full swing takes about 0.7 seconds and
            // repeats while the parameter stays 1.
            phase_ += float(engine().time.deltaTime) * 9.0f;
            float s = std::sin(phase_);
            // Only the positive half of the sine moves the object forward, so it never slides
            // behind its rest position, while the rotation below swings both ways. At the peak,
            // about 0.17 seconds in, a default pose is 0.25 forward and turned by 35 degrees.
            transform().localPosition = restPos_ + glm::vec3(0, 0, lunge * std::max(s, 0.0f));
            transform().localRotation = restRot_ * EulerDegrees(swingDeg * s, 0, 0);
        } else if (phase_ != 0) {
            // The phase doubles as the mark that a swing took place. Clearing it restores the pose
            // once and then leaves the transform alone, and the next swing starts from rest.
            phase_ = 0;
            transform().localPosition = restPos_;
            transform().localRotation = restRot_;
        }
    }

private:
    glm::vec3 restPos_{0.0f};
    glm::quat restRot_{1, 0, 0, 0};
    float phase_ = 0;
};

// Hides a creature's level text beyond reading distance, so far creatures
// do not crowd the screen with numbers, and behind terrain: the text is
// drawn over the world, so without this it would show through a hill. (The
// hit-point bar is a model in the world and the depth test hides it.)
class NearLabel : public Component {
public:
    static constexpr float RANGE = 32;
    static constexpr float GROW_FROM = 8, GROW_TO = 16, FAR_SCALE = 1.5f;
    static constexpr glm::vec2 BASE_SIZE{60, 22};
    // Looked up once. Without a map the terrain test is skipped and distance alone decides.
    void Start() override { map_ = scene().FindObjectOfType<Map>(); }
    void Update() override {
        auto* text = gameObject().GetComponent<UiText>();
        GameObject* camera = scene().FindWithTag(Tag::MainCamera);
        if (!text || !camera) return;
        const glm::vec3 eye = camera->transform().position();
        const glm::vec3 to = transform().position() - eye;
        const float d = glm::length(to);
        // Half as large again by the middle distance, so a far level stays readable.
        const float grow = std::clamp((d - GROW_FROM) / (GROW_TO - GROW_FROM), 0.0f, 1.0f);
        // At 12 blocks grow is 0.5 and the scale 1.25, which makes the rectangle 75 by 27.5. From
        // 16 blocks on it stays at 1.5, or 90 by 33. The rectangle grows with the text so that the
        // text still fits.
        text->scale = 1.0f + (FAR_SCALE - 1.0f) * grow;
        if (auto* rect = gameObject().GetComponent<UiRect>()) rect->size = BASE_SIZE * text->scale;
        bool shown = d <= RANGE;
        // The terrain test runs only for labels in range, and its ray stops at the label, so
        // ground behind the creature does not hide it. The check on d avoids dividing by zero when
        // the camera is exactly at the label.
        if (shown && map_ && d > 0)
            shown = !MapRayIntersection::SolidDistance(*map_, Ray{eye, to / d}, d);
        // Switches the text component and not the object: this component sits on the same object
        // and has to keep running to show the text again.
        if (text->enabled() != shown) text->SetEnabled(shown);
    }

private:
    const Map* map_ = nullptr;
};

// A rim in the kind's accent colour round every creature, so a grey one
// on grey stone still stands out (model units, about 2 px at 17 blocks).
constexpr float OUTLINE_MARGIN = 0.06f;

// The scale applies to the colliders, the walking parts and the bar heights as well as to the
// model, so changing it changes how a creature plays and not just how it looks.
struct Look {
    glm::vec4 body, accent;
    float scale;
};

// Reads 0xRRGGBB with full alpha: 0xe8582a gives 232, 88 and 42 over 255, about {0.91, 0.35,
// 0.16}.
glm::vec4 Rgb(int hex) {
    return {float((hex >> 16) & 255) / 255.0f, float((hex >> 8) & 255) / 255.0f,
            float(hex & 255) / 255.0f, 1.0f};
}

Look WildLook(std::string_view tag) {
    if (tag == "Aero") return {Rgb(0x9fd8f5), Rgb(0xffffff), 0.9f};
    if (tag == "Shadrel") return {Rgb(0x4a3566), Rgb(0xb03af0), 1.0f};
    if (tag == "Brawlo") return {Rgb(0x8a5a32), Rgb(0xe0b080), 1.25f};
    if (tag == "Pukich") return {Rgb(0x6fae3a), Rgb(0xf2e04a), 0.9f};
    if (tag == "Waterblue") return {Rgb(0x2f6fd6), Rgb(0x8fe3ff), 1.0f};
    // Any tag not matched above also ends here, so a misspelt one shows up as a Nibbor look and
    // not as an error.
    return {Rgb(0x8e8e8e), Rgb(0xd8c0a0), 0.8f};  // Nibbor
}

Look CompanionLook(std::string_view tag) {
    if (tag == "Zibbit") return {Rgb(0xf5d53a), Rgb(0x5a3a10), 0.8f};
    if (tag == "Flarnet") return {Rgb(0xe8582a), Rgb(0xffc040), 0.85f};
    if (tag == "Leafro") return {Rgb(0x4fb34a), Rgb(0x1f6a2a), 0.85f};
    if (tag == "Drizzop") return {Rgb(0x3ac6d8), Rgb(0x1a4f9a), 0.85f};
    if (tag == "Mirri") return {Rgb(0xf29ac8), Rgb(0xffffff), 0.8f};
    if (tag == "Gobbun") return {Rgb(0x9a8a3a), Rgb(0x4a3a1a), 0.9f};
    // The fallback for unmatched tags as well, as with the wild looks.
    return {Rgb(0x8a5ae0), Rgb(0xf0e0ff), 0.8f};  // Wobbet
}

// Body, head, eyes and ears; `extra` crowns grow with the form.
std::vector<BoxPart> CreatureBoxes(const Look& look, int crowns) {
    const glm::vec4 white{1, 1, 1, 1}, black{0.05f, 0.05f, 0.08f, 1};
    // In model units, standing on y = 0 and facing +z. The pupils' front lies at 0.435 and the
    // whites' at 0.42, so the pupils are not swallowed by the whites.
    std::vector<BoxPart> parts = {
        {{0, 0.3f, 0}, {0.8f, 0.6f, 0.9f}, look.body},
        {{0, 0.78f, 0.12f}, {0.6f, 0.45f, 0.55f}, look.body},
        {{0, 0.35f, 0.46f}, {0.5f, 0.3f, 0.04f}, look.accent},
        {{-0.15f, 0.84f, 0.4f}, {0.14f, 0.14f, 0.04f}, white},
        {{0.15f, 0.84f, 0.4f}, {0.14f, 0.14f, 0.04f}, white},
        {{-0.15f, 0.83f, 0.42f}, {0.07f, 0.08f, 0.03f}, black},
        {{0.15f, 0.83f, 0.42f}, {0.07f, 0.08f, 0.03f}, black},
        {{-0.22f, 1.08f, 0.05f}, {0.1f, 0.2f, 0.1f}, look.accent},
        {{0.22f, 1.08f, 0.05f}, {0.1f, 0.2f, 0.1f}, look.accent},
    };
    // Each crown is narrower than the one beneath it: the fourth is 0.1 wide and 0.12 deep. A
    // fifth would have no width and a sixth a negative one, so four is the limit, which Flarnet's
    // last form reaches.
    for (int i = 0; i < crowns; ++i)
        parts.push_back({{0, 1.1f + 0.12f * float(i), 0.1f},
                         {0.4f - 0.1f * float(i), 0.1f, 0.3f - 0.06f * float(i)},
                         look.accent});
    return parts;
}

GameObject& Child(GameObject& parent, const char* name, glm::vec3 local) {
    GameObject& o = parent.scene().CreateObject(name, &parent);
    o.transform().localPosition = local;
    return o;
}

Collider& AddBox(GameObject& o, glm::vec3 center, glm::vec3 size, bool trigger) {
    Collider& c = o.AddComponent<Collider>();
    c.center = center;
    c.size = size;
    c.isTrigger = trigger;
    return c;
}

void AddWalker(GameObject& root, float scale) {
    // These sizes are multiplied by the scale because the components sit on the unscaled root.
    CharacterCollider& cc = root.AddComponent<CharacterCollider>();
    cc.height = 1.0f * scale;
    cc.radius = 0.4f * scale;
    root.AddComponent<CharacterMotor>();
    root.AddComponent<WorldHold>();
    root.AddComponent<LightProbe>().height = 0.6f * scale;
}

// A bar of width 1 above the head: a dark frame and a fill whose local x
// scale is the fraction, pinned at the end the player sees on the left once
// the bar faces him.
struct Bar {
    // Plain pointers for use during the build; the creature components are given refs instead.
    GameObject* bar;
    GameObject* fill;
};
Bar AddBar(GameObject& parent, const char* name, float y, glm::vec4 fillColor) {
    GameObject& bar = Child(parent, name, {0, y, 0});
    const BoxPart frame[] = {{{0, 0, 0}, {1.04f, 0.14f, 0.03f}, {0.05f, 0.05f, 0.05f, 1}}};
    AddBoxModel(bar, frame, true);
    // The fill's origin is the pinned end and its box extends from there to -1. At an x scale of
    // 0.25 it covers 0.25 to 0.5 of the bar's -0.5 to 0.5. The z of 0.02 brings its front to
    // 0.035, clear of the frame's 0.015.
    GameObject& fill = Child(bar, "Fill", {0.5f, 0, 0.02f});  // on the side that faces the player
    const BoxPart inner[] = {{{-0.5f, 0, 0}, {1.0f, 0.1f, 0.03f}, fillColor}};
    AddBoxModel(fill, inner, true);
    return {&bar, &fill};
}

GameObject& AddLevelText(GameObject& bar) {
    // A child of the bar, so the level is hidden and shown with it.
    GameObject& o = Child(bar, "Level", {0, 0.22f, 0});
    UiRect& r = o.AddComponent<UiRect>();
    r.followWorld = true;
    r.size = NearLabel::BASE_SIZE;
    UiText& t = o.AddComponent<UiText>();
    t.color = {1.0f, 0.95f, 0.5f, 1.0f};
    o.AddComponent<NearLabel>();
    return o;
}

GameObject& AddSpell(GameObject& owner, glm::vec3 at, glm::vec4 color, bool flies) {
    GameObject& spell = Child(owner, "Spell", at);
    const BoxPart orb[] = {{{0, 0, 0}, {0.3f, 0.3f, 0.3f}, color},
                           {{0, 0, 0}, {0.45f, 0.12f, 0.12f}, color},
                           {{0, 0, 0}, {0.12f, 0.45f, 0.12f}, color}};
    AddBoxModel(spell, orb, true);
    // Only a flying spell gets a collider and a bolt component that knows its owner. The other
    // kind is just a shape shown at the caster.
    if (flies) {
        Collider& c = spell.AddComponent<Collider>();
        c.shape = Collider::Shape::Sphere;
        c.radius = 0.25f;
        c.isTrigger = true;
        spell.AddComponent<SpellBolt>().ownerObject = owner.ref();
    }
    // Starts hidden; the ref given to the owner's AI is the handle for showing it.
    spell.SetActive(false);
    return spell;
}

void BuildWild(GameObject& root, std::string_view tag) {
    const Look look = WildLook(tag);
    // The tag must belong to a known wild kind, as the result is dereferenced below without a
    // check.
    const WildKind* kind = FindWildKind(tag);
    const float s = look.scale;
    root.SetTag(std::string(tag));
    AddWalker(root, s);
    AddBox(root, {0, 0.5f * s, 0}, glm::vec3(0.9f, 1.1f, 0.9f) * s, false);  // for the battle ray
    // A second, wider collider on the same root. As a trigger it blocks nothing; for a Brawlo it
    // is 2.6 * 1.25 = 3.25 across, reaching about 1.6 from the centre.
    AddBox(root, {0, 0.5f * s, 0}, glm::vec3(2.6f, 1.6f, 2.6f) * s, true);   // melee area
    AnimalAI& ai = root.AddComponent<AnimalAI>();

    GameObject& model = Child(root, "Model", {0, 0, 0});
    model.transform().localScale = glm::vec3(s);
    const std::vector<BoxPart> boxes = CreatureBoxes(look, tag == "Brawlo" ? 1 : 0);
    AddBoxModel(model, boxes);
    AddBoxOutline(model, boxes, look.accent, OUTLINE_MARGIN);
    model.AddComponent<Visible>();
    model.AddComponent<RestPose>();
    ai.bodyRoot = model.ref();
    // A wild creature attacks in one of two ways: the body lunges, or a spell flies. Only the
    // lunging kind gets the Animator and pose on its body, so animatedBody and aero_spell are
    // never both set here.
    if (!kind->flyingSpell) {
        model.AddComponent<Animator>();
        model.AddComponent<ParamPose>().parameter = "Attack";
        ai.animatedBody = model.ref();
    } else {
        ai.aero_spell = AddSpell(root, {0, 0.7f * s, 0.6f}, look.accent, true).ref();
    }
    if (tag == "Waterblue") {
        // Hangs from the model and so takes its scale without multiplying by s. The box is raised
        // 0.15 above the fin's origin, which makes it swing about its base.
        GameObject& fin = Child(model, "Fin", {0, 0.75f, -0.3f});
        const BoxPart finBox[] = {{{0, 0.15f, 0}, {0.08f, 0.4f, 0.35f}, look.accent}};
        AddBoxModel(fin, finBox);
        fin.AddComponent<Animator>();
        ParamPose& pose = fin.AddComponent<ParamPose>();
        pose.parameter = "Attack";
        // The fin only swings; the forward movement comes from its own pose's lunge and is not
        // wanted here.
        pose.lunge = 0;
        ai.waterblueFin = fin.ref();
    }
    if (tag == "Pukich") {
        const glm::vec3 spots[4] = {
            {-0.45f, 0.5f, 0}, {0.45f, 0.5f, 0}, {0, 1.0f, -0.35f}, {0, 0.2f, -0.5f}};
        for (int i = 0; i < 4; ++i) {
            GameObject& g = Child(model, "Gazik", spots[i]);
            const BoxPart puff[] = {{{0, 0, 0}, {0.25f, 0.25f, 0.25f}, look.accent}};
            AddBoxModel(g, puff, true);
            // The puffs start hidden, and the AI holds one ref for each of the four spots.
            g.SetActive(false);
            ai.gasPuffs[size_t(i)] = g.ref();
        }
    }
    // Hung from the root, not the model, so the bar does not lurch with the body's attack. The
    // height of 1.55 clears the ears, whose tops are at 1.18 before scaling.
    Bar bar = AddBar(root, "Bar", 1.55f * s, {0.9f, 0.15f, 0.1f, 1});
    ai.bar = bar.bar->ref();
    ai.barHP = bar.fill->ref();
    ai.text_lvl = AddLevelText(*bar.bar).ref();
    bar.bar->SetActive(false);
}

// Together with HasSpell this gives every companion at least one attack part. Flarnet and Drizzop
// have both, Leafro and Gobbun hands only, Zibbit and Wobbet a spell only, and Mirri trades her
// hands for a spell in her last form.
bool HasHands(std::string_view tag, bool lastForm) {
    return tag == "Flarnet" || tag == "Drizzop" || tag == "Leafro" || tag == "Gobbun" ||
           (tag == "Mirri" && !lastForm);
}
bool HasSpell(std::string_view tag, bool lastForm) {
    return tag == "Flarnet" || tag == "Drizzop" || tag == "Zibbit" || tag == "Wobbet" ||
           (tag == "Mirri" && lastForm);
}

}  // namespace

std::vector<BoxPart> CompanionModelBoxes(std::string_view tag, int form) {
    // Two crowns per form: none on the first, two on the second, four on Flarnet's third. The
    // bag's pictures use the same boxes as the companion itself, so the two cannot drift apart.
    return CreatureBoxes(CompanionLook(tag), form * 2);
}

namespace {

void BuildCompanion(GameObject& root, std::string_view tag, int form) {
    const CompanionKind* kind = FindCompanionKind(tag);
    const Look look = CompanionLook(tag);
    const int forms = CompanionFormCount(tag);
    const bool last = form + 1 >= forms;
    // Each form is a quarter of the base size larger: Flarnet goes from 0.85 to about 1.06 and
    // then 1.275.
    const float s = look.scale * (1.0f + 0.25f * float(form));
    root.SetTag(std::string(tag));
    AddWalker(root, s);
    AddBox(root, {0, 0.5f * s, 0}, glm::vec3(0.8f, 1.0f, 0.8f) * s, false);
    CompanionAI& vp = root.AddComponent<CompanionAI>();
    // Only the recipe for the next form is stored, so building one form does not build those after
    // it. The last form leaves evolve as it was.
    if (!last) vp.evolve = CompanionTemplate(tag, form + 1);

    GameObject& model = Child(root, "Model", {0, 0, 0});
    model.transform().localScale = glm::vec3(s);
    const std::vector<BoxPart> boxes = CompanionModelBoxes(tag, form);
    AddBoxModel(model, boxes);
    AddBoxOutline(model, boxes, look.accent, OUTLINE_MARGIN);

    if (HasHands(tag, last)) {
        GameObject& hands = Child(model, "Hands", {0, 0.45f, 0.2f});
        const BoxPart arms[] = {{{-0.5f, 0, 0.1f}, {0.16f, 0.16f, 0.45f}, look.accent},
                                {{0.5f, 0, 0.1f}, {0.16f, 0.16f, 0.45f}, look.accent}};
        AddBoxModel(hands, arms);
        hands.AddComponent<Animator>();
        ParamPose& pose = hands.AddComponent<ParamPose>();
        pose.parameter = "Ruki";
        // A wider chop than the default swing, with the default lunge kept.
        pose.swingDeg = 60;
        vp.handsModel = hands.ref();
    }
    if (HasSpell(tag, last))
        vp.spellObject =
            AddSpell(root, {0, 0.8f * s, 0.7f * s}, look.accent, kind->spellFlies).ref();
    if (tag == "Drizzop") {
        GameObject& mist = Child(root, "Mist", {0, 0.1f, 0});
        const BoxPart ring[] = {{{0, 0, 0}, {1.6f, 0.05f, 1.6f}, {0.6f, 0.9f, 1.0f, 1}}};
        AddBoxModel(mist, ring, true);
        vp.drizzopMist = mist.ref();
    }
    GameObject& glow = Child(root, "LevelUp", {0, 0, 0});
    const glm::vec4 gold{1.0f, 0.85f, 0.2f, 1};
    // Four sparks keep fixed places around the companion whatever its size, while the large one
    // moves up with the scale to stay over the head.
    const BoxPart sparks[] = {{{0.7f, 0.4f, 0}, {0.15f, 0.15f, 0.15f}, gold},
                              {{-0.7f, 0.8f, 0}, {0.15f, 0.15f, 0.15f}, gold},
                              {{0, 1.2f, 0.7f}, {0.15f, 0.15f, 0.15f}, gold},
                              {{0, 0.6f, -0.7f}, {0.15f, 0.15f, 0.15f}, gold},
                              {{0, 1.6f * s, 0}, {0.3f, 0.3f, 0.3f}, gold}};
    AddBoxModel(glow, sparks, true);
    vp.level_up = glow.ref();

    Bar hp = AddBar(root, "Bar", 1.45f * s, {0.2f, 0.85f, 0.2f, 1});
    vp.bar = hp.bar->ref();
    vp.barHP = hp.fill->ref();
    // The frames are 0.14 high and shrink to 0.084 with the 0.6 scale below, so a step of 0.1
    // leaves a thin gap between the two bars.
    Bar exp = AddBar(root, "BarExp", 1.45f * s - 0.1f, {0.25f, 0.5f, 1.0f, 1});
    vp.bar_exp = exp.bar->ref();
    vp.bar_exp1 = exp.fill->ref();
    // Smaller than a wild one's: the companion stands close to the view.
    hp.bar->transform().localScale = exp.bar->transform().localScale = glm::vec3(0.6f);
}

}  // namespace

Template WildCreatureTemplate(std::string_view tag) {
    // The builder runs later, when the characters behind the view may be gone, so it captures a
    // string of its own.
    std::string name(tag);
    return {name, [name](GameObject& root) { BuildWild(root, name); }};
}

std::array<Template, 14> WildSlotTemplates() {
    std::array<Template, 14> slots;
    for (const WildKind& kind : WILD_KINDS) {
        // A kind fills two neighbouring slots from each of its starting slots, and a negative
        // start means it has none. A start of 4 fills 4 and 5, so the highest usable start is 12.
        // Where kinds overlap, the later one wins.
        for (int slot : {kind.slot, kind.otherSlot}) {
            if (slot < 0) continue;
            slots[size_t(slot)] = WildCreatureTemplate(kind.tag);
            slots[size_t(slot) + 1] = WildCreatureTemplate(kind.tag);
        }
    }
    return slots;
}

// The form count that the bag, the templates and the evolve chain all rely on. A kind with more
// forms also needs names for them in CompanionTemplate.
int CompanionFormCount(std::string_view tag) { return tag == "Flarnet" ? 3 : 2; }

// The form must be from 0 to the form count minus 1, as Flarnet's names are indexed unchecked. The
// name differs by form, "Leafro" and "Leafro Evolved", but the builder tags the root with the
// plain kind for every form.
Template CompanionTemplate(std::string_view tag, int form) {
    static const char* FLARNET_FORMS[] = {"Flarnet", "Flarnox", "Flarnet Final"};
    std::string name(tag);
    if (tag == "Flarnet")
        name = FLARNET_FORMS[form];
    else if (form > 0)
        name += " Evolved";
    std::string kind(tag);
    return {name, [kind, form](GameObject& root) { BuildCompanion(root, kind, form); }};
}

Template BallPickupTemplate() {
    return {"BallPickup", [](GameObject& root) {
                GameObject& model = Child(root, "Model", {0, 0.3f, 0});
                const BoxPart ball[] = {{{0, 0.12f, 0}, {0.5f, 0.25f, 0.5f}, Rgb(0xe03030)},
                                        {{0, -0.12f, 0}, {0.5f, 0.25f, 0.5f}, Rgb(0xf4f4f4)},
                                        {{0, 0, 0.26f}, {0.14f, 0.14f, 0.04f}, Rgb(0x202020)}};
                AddBoxModel(model, ball);
                // The trigger is 1.2 on each side against a ball 0.5 wide, so coming close is
                // enough to touch it.
                AddBox(root, {0, 0.4f, 0}, {1.2f, 1.2f, 1.2f}, true);
                root.AddComponent<Balls>();
                root.AddComponent<LightProbe>();
            }};
}

Template ThrownBallTemplate() {
    return {"KaptoBall", [](GameObject& root) {
                root.SetTag(std::string(Tag::KaptoBall));
                const BoxPart ball[] = {{{0, 0.06f, 0}, {0.25f, 0.12f, 0.25f}, Rgb(0xe03030)},
                                        {{0, -0.06f, 0}, {0.25f, 0.12f, 0.25f}, Rgb(0xf4f4f4)}};
                // The boxes sit on the root itself, so the model moves and turns with the body.
                AddBoxModel(root, ball);
                Collider& c = root.AddComponent<Collider>();
                c.shape = Collider::Shape::Sphere;
                c.radius = 0.2f;
                // The ball senses what it touches instead of bouncing off it, while the rigid body
                // below gives it a falling arc. The radius of 0.2 is a little more than the ball's
                // half width of 0.125, which makes hits more forgiving.
                c.isTrigger = true;
                Rigidbody& body = root.AddComponent<Rigidbody>();
                body.useGravity = true;
                body.mass = 1;
                root.AddComponent<ThrownBall>();
            }};
}
