#pragma once
#include <memory>
#include <span>

#include <glm/glm.hpp>

class GameObject;
class Mesh;

// Low-poly models made of coloured boxes: the creatures, balls and spells
// are drawn from these, so the game ships no model files.
struct BoxPart {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    glm::vec4 color{1.0f};
};

// `inward`: faces wind to be seen from inside the boxes.
std::unique_ptr<Mesh> BuildBoxMesh(std::span<const BoxPart> parts, bool inward = false);
// A mesh holder and drawer on `o` with the boxes; "Unlit" ignores face shading.
void AddBoxModel(GameObject& o, std::span<const BoxPart> parts, bool unlit = false);
// An outline round a model of `parts`, on a new child "Outline" of `o`: the
// boxes grown by `margin` and seen from inside (an inverted hull), so only
// a rim of `color` shows past the model's edges. One more draw, no shadow.
void AddBoxOutline(GameObject& o, std::span<const BoxPart> parts, glm::vec4 color, float margin);
