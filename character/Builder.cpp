#include "character/Builder.h"
#include "light/WorldEdit.h"

#include <cmath>
#include <string>

#include "character/BlockCharacterCollision.h"
#include "character/CharacterCollider.h"
#include "character/MapRayIntersection.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "world/BlockSet.h"
#include "world/Map.h"

void Builder::Awake() {
    if (cursorTemplate.build) {
        GameObject& copy = scene().Instantiate(cursorTemplate, transform().position(),
                                               glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        copy.SetActive(false);  // shown once something is pointed at
        cursor = copy.ref();
    }
    if (Camera* camera = gameObject().GetComponentInChildren<Camera>(true))
        cameraTrans = camera->gameObject().ref();
    characterCollider = gameObject().GetComponent<CharacterCollider>();
    if (Map* m = scene().FindObjectOfType<Map>()) map = m->ref<Map>();
}

void Builder::Start() {
    // A first right click builds something, not nothing.
    if (!selectedBlock)
        if (Map* m = map.get()) selectedBlock = FirstPlaceable(m->GetBlockSet());
}

const Block* Builder::FirstPlaceable(const BlockSet* set) {
    if (!set) return nullptr;
    for (int i = 0; i < set->GetCount(); ++i)
        if (const Block* b = set->GetBlock(i); b && b->GetKind() != Block::Kind::Fluid) return b;
    return nullptr;
}

bool Builder::Acts(int button, Repeat& r) {
    const Input& input = engine().input;
    const double now = engine().time.time;
    if (input.GetWorldClick(button)) {
        r = {true, now + REPEAT_SECONDS};
        return true;
    }
    if (!input.GetMouseButton(button)) r.held = false;
    if (!r.held || now < r.next) return false;
    // A steady pace whatever the frame rate; a long frame acts once, not in a burst.
    r.next += REPEAT_SECONDS;
    if (r.next <= now) r.next = now + REPEAT_SECONDS;
    return true;
}

BlockDirection Builder::GetDirection(glm::vec3 dir) {
    // The y part is ignored: (0.6, 0.7, -0.5) gives X_PLUS, since 0.6 beats 0.5.
    if (std::abs(dir.z) >= std::abs(dir.x))
        return dir.z < 0 ? BlockDirection::Z_MINUS : BlockDirection::Z_PLUS;
    return dir.x < 0 ? BlockDirection::X_MINUS : BlockDirection::X_PLUS;
}

std::optional<MapRayHit> Builder::GetCursorHit() const {
    const GameObject* camera = cameraTrans.get();
    const Map* m = map.get();
    if (!camera || !m) return std::nullopt;
    const Ray ray{camera->transform().position(), camera->transform().forward()};
    return MapRayIntersection::Hit(*m, ray, REACH);
}

std::optional<Vector3i> Builder::GetCursor(bool inside) const {
    const std::optional<MapRayHit> hit = GetCursorHit();
    if (!hit) return std::nullopt;
    return hit->Cell(inside);
}

void Builder::LogLight(const char* sunLabel, bool inside) {
    const std::optional<Vector3i> c = GetCursor(inside);
    const Map* m = map.get();
    if (!c || !m) return;
    engine().log.Debug(std::string(sunLabel) + std::to_string(m->GetSunLightmap().GetLight(*c)) +
                       "  Light " + std::to_string(m->GetLightmap().GetLight(c->x, c->y, c->z)));
}

void Builder::Update() {
    const Input& input = engine().input;
    if (input.GetKeyDown(Key::LeftControl)) LogLight("Sun  ", false);
    if (input.GetKeyDown(Key::RightControl)) LogLight("Sun ", true);

    // While paused the pointer is free for the pause panel: a click on its
    // buttons must not dig or build behind it. Nor may any click on the UI.
    Map* m = !engine().time.IsPaused() ? map.get() : nullptr;
    if (m && Acts(0, dig_)) {
        const std::optional<Vector3i> c = GetCursor(true);
        if (c && c->y > Map::FLOOR_Y) {
            SetBlockAndRecompute(*m, BlockData(), *c);
            engine().audio.Play(Sound::Dig);
        }
    }
    if (m && Acts(1, place_)) {
        const std::optional<Vector3i> c = GetCursor(false);
        // A block touching the player's capsule would trap it.
        if (c && characterCollider &&
            !BlockCharacterCollision::GetContactBlockCharacter(
                scene().LocalCell(c->x, c->y, c->z), transform().position(), *characterCollider)) {
            const BlockDirection dir =
                GetDirection(-transform().forward());  // front faces the player
            SetBlockAndRecompute(*m, BlockData(selectedBlock, dir), *c);
            if (selectedBlock) engine().audio.Play(Sound::Place);
        }
    }

    // After the edits, so the cursor shows this frame's world.
    if (GameObject* shown = cursor.get()) {
        const std::optional<Vector3i> c = GetCursor(true);
        shown->SetActive(c.has_value());
        if (c) shown->transform().SetPosition(scene().LocalCell(c->x, c->y, c->z));
    }
}
