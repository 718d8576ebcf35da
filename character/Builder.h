#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "character/MapRayIntersection.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "world/CubeFace.h"
#include "world/Vector3i.h"

class Block;
class BlockSet;
class CharacterCollider;
class Map;

// Points at blocks along the camera's view: the primary button removes the
// pointed block, the secondary places the selected block in front of the
// pointed face (never into the player), and a cursor object sits on the
// pointed block. The two Control keys log the light at the pointed cells.
class Builder : public Component {
public:
    static constexpr float REACH = 10.0f;
    // A held button digs or places again at this pace, after its first press.
    static constexpr double REPEAT_SECONDS = 0.25;

    Template cursorTemplate;      // scene data: what the cursor looks like
    Ref<GameObject> cursor;       // the copy made at creation, moved and shown by the builder
    Ref<GameObject> cameraTrans;  // the camera among the object's children
    CharacterCollider* characterCollider = nullptr;  // on the same object
    Ref<Map> map;
    const Block* selectedBlock = nullptr;  // none: placing writes an empty cell

    void Awake() override;
    void Start() override;
    void Update() override;

    // The first block of `set` that can be placed (not a fluid); none in an empty set.
    static const Block* FirstPlaceable(const BlockSet* set);

    void SetSelectedBlock(const Block* block) { selectedBlock = block; }
    const Block* GetSelectedBlock() const { return selectedBlock; }
    // Where the view meets the map within reach.
    std::optional<MapRayHit> GetCursorHit() const;
    // The pointed cell: the hit block's own with `inside`, else the one in front of the hit face.
    std::optional<Vector3i> GetCursor(bool inside) const;
    // The horizontal direction nearest `dir`; ties go to z.
    static BlockDirection GetDirection(glm::vec3 dir);

private:
    // A button's repeat: pressed on the world, held, and when it acts again.
    struct Repeat {
        bool held = false;
        double next = 0;
    };
    bool Acts(int button, Repeat& r);
    void LogLight(const char* sunLabel, bool inside);
    Repeat dig_, place_;
};
