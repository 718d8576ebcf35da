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

std::unique_ptr<Mesh> BuildBoxMesh(std::span<const BoxPart> parts);
// A mesh holder and drawer on `o` with the boxes; "Unlit" ignores face shading.
void AddBoxModel(GameObject& o, std::span<const BoxPart> parts, bool unlit = false);
