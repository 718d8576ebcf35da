#pragma once
#include <array>
#include <optional>

#include <glm/glm.hpp>

class Camera;
class Mesh;
class Scene;

// View and projection of a camera in the game's left-handed axes: the camera
// looks along its +z, x right, y up, so depth grows with view z.
struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec2 screen{1.0f};
};

// Six planes (a, b, c, d) with inside where a·x + b·y + c·z + d >= 0.
struct Frustum {
    std::array<glm::vec4, 6> planes{};
    static Frustum FromMatrix(const glm::mat4& viewProjection);
    bool IntersectsBox(const glm::vec3& min, const glm::vec3& max) const;
    // Wholly inside: then so is every box within it (IntersectsBox holds for
    // each, the sums being the same, rounded alike).
    bool ContainsBox(const glm::vec3& min, const glm::vec3& max) const;
};

// The active camera on the object tagged "MainCamera", or none.
Camera* FindMainCamera(const Scene& scene);
// The vertical angle drawn for a camera whose setting is `fieldOfView`
// (vertical, degrees) on a screen `aspect` = width / height: in portrait it
// widens so that the same angle still shows across, up to MAX_FITTED_FOV.
inline constexpr float MAX_FITTED_FOV = 120.0f;
float FittedVerticalFov(float fieldOfView, float aspect);
CameraView ComputeCameraView(const Camera& camera, glm::vec2 screen);
// Pixels from the top left, or none behind the camera.
std::optional<glm::vec2> WorldToScreen(const CameraView& view, const glm::vec3& world);
// World box around a mesh's local bounds under `model`.
void WorldBounds(const Mesh& mesh, const glm::mat4& model, glm::vec3& min, glm::vec3& max);
