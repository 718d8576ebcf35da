#include "creatures/CreatureSpawner.h"

#include <algorithm>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "creatures/AnimalAI.h"
#include "creatures/BallThrower.h"
#include "creatures/CompanionAI.h"
#include "creatures/CreatureMath.h"
#include "creatures/GameState.h"
#include "creatures/SavedGameKey.h"
#include "engine/Backend.h"
#include "engine/Camera.h"
#include "engine/CameraMatrices.h"
#include "engine/Engine.h"
#include "generation/LoadState.h"
#include "generation/WorldGenerator.h"
#include "horizon/Horizon.h"
#include "world/ChunkCoords.h"
#include "world/Map.h"

namespace {
// The first levels of the table run up from 1; above, bands of ten.
constexpr int LOW_LEVELS = 7;
constexpr int LOW_SPREAD = 2;
constexpr int FIRST_BAND_MIN = 7, FIRST_BAND_MAX = 14;
constexpr int BAND = 10;
constexpr int TOP_BAND_MIN = 45;
// The picture's shape without a backend to ask.
constexpr glm::vec2 DEFAULT_SCREEN{1280, 720};

float DistanceXZ(glm::vec2 a, const glm::vec3& b) { return glm::length(glm::vec2(b.x, b.z) - a); }
}  // namespace

void CreatureSpawner::Start() {
    map = scene().FindObjectOfType<Map>();
    streamer_ = scene().FindObjectOfType<WorldGenerator>();
    if (Horizon* h = scene().FindObjectOfType<Horizon>()) horizon_ = h->ref<Horizon>();
    if (GameObject* p = scene().FindWithTag(Tag::Player)) player_ = p->ref();
    if (GameObject* c = scene().FindWithTag(Tag::MainCamera)) camera_ = c->ref();
    StartCoroutine(SpawnAll());
}

Routine CreatureSpawner::SpawnAll() {
    co_await WaitForSeconds{START_WAIT};
    co_await WaitUntil{[this] { return LoadState::Ended(scene()); }};
    SpawnBalls();
    for (size_t i = 0; i < vexlings.size(); ++i) {
        Pending p{Pending::Slot, int(i), {}};
        if (!TrySpawn(p)) pending_.push_back(std::move(p));
    }
    // The rest of the player's surroundings in the same frame, from the
    // same draws whatever the frame length.
    started_ = true;
    KeepAroundPlayer();
}

void CreatureSpawner::SpawnBalls() {
    for (int i = 0; i < BALLS_AROUND; ++i) {
        Pending p{Pending::Ball, 0, {}};
        if (!TrySpawn(p)) pending_.push_back(std::move(p));
    }
}

void CreatureSpawner::RespawnKind(std::string_view tag) {
    if (!FindWildKind(tag)) {
        DrawPoint(CREATURE_HALF_WIDTH);  // the draw happens whatever the tag
        return;
    }
    Pending p{Pending::Respawn, 0, std::string(tag)};
    if (!TrySpawn(p)) pending_.push_back(std::move(p));
}

void CreatureSpawner::Update() {
    if (started_) {
        topUpSeconds_ += engine().time.deltaTime;
        if (topUpSeconds_ >= TOP_UP_SECONDS) {
            topUpSeconds_ = 0;
            KeepAroundPlayer();
        }
    }
    if (pending_.empty()) return;
    std::vector<Pending> waiting;
    for (Pending& p : std::exchange(pending_, {}))
        if (!TrySpawn(p)) waiting.push_back(std::move(p));
    for (Pending& p : pending_) waiting.push_back(std::move(p));  // added meanwhile
    pending_ = std::move(waiting);
}

int CreatureSpawner::PendingOf(Pending::Kind kind) const {
    int n = 0;
    for (const Pending& p : pending_)
        if ((p.kind == Pending::Ball) == (kind == Pending::Ball)) ++n;
    return n;
}

void CreatureSpawner::KeepAroundPlayer() {
    const glm::vec2 at = DrawCentre();
    // Taken away before the ground under them is unloaded, where they would
    // fall out and come back as respawns.
    const float removeAt = RemoveDistance();
    const GameObject* companion = game().companion_object.get();
    const CompanionAI* companionAi = companion ? companion->GetComponent<CompanionAI>() : nullptr;
    const GameObject* enemy = companionAi ? companionAi->GetEnemy() : nullptr;

    int wild = 0, all = 0;
    std::vector<std::pair<float, GameObject*>> trailing;  // removable, beyond KEEP_RADIUS
    for (AnimalAI* ai : scene().FindObjectsOfType<AnimalAI>()) {
        GameObject& o = ai->gameObject();
        if (o.destroyPending()) continue;
        ++all;
        const float d = DistanceXZ(at, o.transform().position());
        if (d <= KEEP_RADIUS)
            ++wild;
        else if (!ai->fighting && &o != enemy)  // a battle far out stays
            trailing.push_back({d, &o});
    }
    // The farthest go first: all beyond removeAt, and more while there are
    // too many.
    std::sort(trailing.begin(), trailing.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [d, o] : trailing) {
        if (d <= removeAt && all <= WILD_MOST) break;
        scene().Destroy(*o);
        ++removed_;
        --all;
    }
    for (int n = WILD_AROUND - wild - PendingOf(Pending::Slot); n > 0; --n) {
        Pending p{Pending::Slot, nextSlot_, {}};
        nextSlot_ = (nextSlot_ + 1) % int(vexlings.size());
        if (!TrySpawn(p)) pending_.push_back(std::move(p));
    }

    int balls = 0;
    for (Balls* pickup : scene().FindObjectsOfType<Balls>()) {
        GameObject& o = pickup->gameObject();
        if (o.destroyPending()) continue;
        const float d = DistanceXZ(at, o.transform().position());
        if (d > removeAt)
            scene().Destroy(o);
        else if (d <= KEEP_RADIUS)
            ++balls;
    }
    for (int n = BALLS_AROUND - balls - PendingOf(Pending::Ball); n > 0; --n) {
        Pending p{Pending::Ball, 0, {}};
        if (!TrySpawn(p)) pending_.push_back(std::move(p));
    }
}

float CreatureSpawner::RemoveDistance() const {
    // Nearer than this the ground stays loaded: nothing falls out of it.
    if (!streamer_) return REMOVE_DISTANCE;
    return std::min(REMOVE_DISTANCE, float((streamer_->viewDistance + 1) * CHUNK_SIZE));
}

float CreatureSpawner::TopUpHalfWidth() const {
    if (!streamer_) return CREATURE_HALF_WIDTH;
    const float beyondFog = WorldGenerator::FogDistance(streamer_->viewDistance) + CHUNK_SIZE;
    return std::min(std::max(beyondFog, CREATURE_HALF_WIDTH), RemoveDistance() - REMOVE_MARGIN);
}

bool CreatureSpawner::TrySpawn(const Pending& p) {
    if (!camera_)  // made after the spawner started
        if (GameObject* c = scene().FindWithTag(Tag::MainCamera)) camera_ = c->ref();
    // The first spawning fills the start square; later ones reach past the
    // fog, so that a walking player meets creatures ahead.
    const float h = p.kind == Pending::Ball ? BALLS_HALF_WIDTH
                    : started_              ? TopUpHalfWidth()
                                            : CREATURE_HALF_WIDTH;
    const std::optional<glm::vec3> at = AcceptedPoint(h);
    if (!at) return false;
    switch (p.kind) {
        case Pending::Ball:
            if (balls.build) scene().Instantiate(balls, *at, glm::quat(1, 0, 0, 0));
            break;
        case Pending::Slot:
            if (vexlings[size_t(p.slot)].build) SpawnCreature(vexlings[size_t(p.slot)], *at);
            break;
        case Pending::Respawn: {
            const WildKind* kind = FindWildKind(p.tag);
            int slot = kind->slot;
            if (kind->otherSlot >= 0 && engine().random.Range(0, 2) == 1) slot = kind->otherSlot;
            const Template& tpl = vexlings[size_t(slot)];
            if (tpl.build) SpawnCreature(tpl, *at);
            break;
        }
    }
    return true;
}

glm::vec2 CreatureSpawner::DrawCentre() const {
    if (const GameObject* p = player_.get()) {
        const glm::vec3 at = p->transform().position();
        return {at.x, at.z};
    }
    return centre;
}

glm::vec2 CreatureSpawner::ViewDirection() const {
    const GameObject* eye = camera_.get();
    if (!eye) return glm::vec2(0.0f);
    const glm::vec3 f = eye->transform().forward();
    const glm::vec2 flat(f.x, f.z);
    const float length = glm::length(flat);
    // Looking straight up or down shows only the player's own spot: none.
    return length > 1e-3f ? flat / length : glm::vec2(0.0f);
}

bool CreatureSpawner::InView(glm::vec2 point, float y) const {
    if (!camera_) return false;
    // Far terrain is drawn past the fog, out to its horizon (the far plane
    // eases out to it once it shows): what is in the picture is seen there,
    // and beside the picture ahead is left for the walk to meet.
    if (const Horizon* h = horizon_.get(); h && h->radius > 0 && streamer_) {
        float reach = float(h->radius);
        if (const Camera* c = camera_.get()->GetComponent<Camera>())
            reach = std::max(reach, c->farClip);
        return InPicture(point, y, reach);
    }
    const glm::vec2 eye = DrawCentre(), to = point - eye;
    // Without a streamer there is no fog: what is ahead is seen. Nearer
    // than the fog the whole half ahead counts, as the player may turn.
    if (streamer_ && glm::length(to) > WorldGenerator::FogDistance(streamer_->viewDistance))
        return false;
    const glm::vec2 view = ViewDirection();
    return view != glm::vec2(0.0f) && glm::dot(to, view) >= 0;
}

bool CreatureSpawner::InPicture(glm::vec2 point, float y, float reach) const {
    const Camera* camera = camera_.get()->GetComponent<Camera>();
    if (!camera) return false;
    // Made once a frame: a spawn may draw hundreds of places.
    const int64_t frame = engine().time.frameCount;
    if (!picture_ || picture_->frame != frame || picture_->reach != reach) {
        const Backend* backend = engine().backend();
        const glm::vec2 screen = backend ? glm::vec2(backend->screenSize()) : DEFAULT_SCREEN;
        // The camera's own view, drawn out to `reach`.
        CameraView view = ComputeCameraView(*camera, screen);
        const float aspect = view.screen.x / view.screen.y;
        view.projection =
            glm::perspectiveLH_NO(glm::radians(FittedVerticalFov(camera->fieldOfView, aspect)),
                                  aspect, camera->nearClip, reach);
        picture_ = Picture{frame, reach, Frustum::FromMatrix(view.projection * view.view)};
    }
    return picture_->frustum.IntersectsBox(
        glm::vec3(point.x - BODY_MARGIN, y, point.y - BODY_MARGIN),
        glm::vec3(point.x + BODY_MARGIN, y + BODY_HEIGHT, point.y + BODY_MARGIN));
}

bool CreatureSpawner::OnBuiltGround(glm::vec2 point) const {
    if (!streamer_) return true;
    const glm::ivec3 o = scene().origin();
    return streamer_->IsColumnReady(ChunkOf(o.x + creature::Trunc(point.x)),
                                    ChunkOf(o.z + creature::Trunc(point.y)));
}

std::optional<glm::vec3> CreatureSpawner::DrawPoint(float h) {
    Random& random = engine().random;
    const glm::vec2 c = DrawCentre();
    float x = c.x + random.Range(-h, h);
    float z = c.y + random.Range(-h, h);
    lastDrawnPoint = glm::vec3(x, DRAW_HEIGHT, z);
    if (!map) return std::nullopt;
    const glm::ivec3 o = scene().origin();  // the draw is local; the map's cells the world's
    const int bx = o.x + creature::Trunc(x), bz = o.z + creature::Trunc(z);
    int top = map->GetMaxY(bx, bz);
    if (top < MIN_TOP) return std::nullopt;
    // Ground, not a pond or the sea: a creature in water hops on for ever.
    if (!map->GetBlock(bx, top, bz).IsSolid()) return std::nullopt;
    const float feet = float(top - o.y) + 0.5f;
    if (!OnBuiltGround({x, z}) || InView({x, z}, feet)) return std::nullopt;
    // Later draws keep to the circle: the square's corners lie past where
    // creatures are taken away.
    if (started_ && glm::length(glm::vec2(x, z) - c) > h) return std::nullopt;
    return glm::vec3(x, feet, z);
}

std::optional<glm::vec3> CreatureSpawner::AcceptedPoint(float h) {
    for (int i = 0; i < DRAWS_PER_FRAME; ++i)
        if (auto p = DrawPoint(h)) return p;
    return std::nullopt;
}

void CreatureSpawner::SpawnCreature(const Template& tpl, const glm::vec3& at) {
    GameObject& o = scene().Instantiate(tpl, at, glm::quat(1, 0, 0, 0));
    if (auto* ai = o.GetComponent<AnimalAI>()) {
        const LevelRange levels = SpawnLevels(FollowedLevel());
        ai->random_lvl = engine().random.Range(levels.min, levels.max + 1);
    }
    ++spawned_;
}

int CreatureSpawner::FollowedLevel() const {
    if (game().companion_object) return game().level;
    const SavedKeys& keys = engine().keys;
    int level = 1;
    for (const CompanionKind& kind : COMPANION_KINDS)
        if (kind.unlockKey.empty() || ReadSavedKey(keys, kind.unlockKey) != 0)
            level = ReadSavedKey(keys, kind.levelKey);
    return level;
}

CreatureSpawner::LevelRange CreatureSpawner::SpawnLevels(int level) {
    level = std::clamp(level, 1, SavedRange::MAX_LEVEL);
    if (level <= LOW_LEVELS) return {1, level + LOW_SPREAD};
    if (level <= FIRST_BAND_MAX) return {FIRST_BAND_MIN, FIRST_BAND_MAX};
    if (level >= TOP_BAND_MIN) return {TOP_BAND_MIN, SavedRange::MAX_LEVEL};
    // 15-24, 25-34, 35-44.
    const int low = FIRST_BAND_MAX + 1 + (level - FIRST_BAND_MAX - 1) / BAND * BAND;
    return {low, low + BAND - 1};
}
