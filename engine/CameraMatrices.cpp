/*
 * Turns a camera into matrices, and uses such matrices to cull boxes and place points on the
 * screen. ComputeCameraView combines the camera's placement with the fitted angle from
 * FittedVerticalFov; its viewProjection serves WorldToScreen and can be split into planes by
 * Frustum::FromMatrix. WorldBounds yields the axis-aligned boxes that the frustum tests take.
 */
#include "engine/CameraMatrices.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Scene.h"
#include "engine/Tags.h"

Frustum Frustum::FromMatrix(const glm::mat4& m) {
    // Rows of the clip matrix; glm stores columns.
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Frustum f;
    // Inside means -w <= x, y, z <= w in clip space, so each sum or difference of rows is one
    // plane. The near plane r3 + r2 relies on the -1 to 1 depth of perspectiveLH_NO; a 0 to 1
    // projection would need r2 alone.
    f.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& p : f.planes) p /= glm::length(glm::vec3(p));
    return f;
}

// Rejects a box only when it lies wholly outside one plane, so a box near a frustum corner may
// pass though it is out of view.
bool Frustum::IntersectsBox(const glm::vec3& min, const glm::vec3& max) const {
    for (const auto& p : planes) {
        // The box corner furthest along the plane's normal.
        glm::vec3 c(p.x >= 0 ? max.x : min.x, p.y >= 0 ? max.y : min.y, p.z >= 0 ? max.z : min.z);
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < 0) return false;
    }
    return true;
}

bool Frustum::ContainsBox(const glm::vec3& min, const glm::vec3& max) const {
    for (const auto& p : planes) {
        // The box corner furthest against the plane's normal.
        glm::vec3 c(p.x >= 0 ? min.x : max.x, p.y >= 0 ? min.y : max.y, p.z >= 0 ? min.z : max.z);
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < 0) return false;
    }
    return true;
}

Camera* FindMainCamera(const Scene& scene) {
    // The scene's camera list is in scene order, so the first match is the
    // one a search by tag would find, without visiting every object.
    for (Component* c : scene.Cameras()) {
        GameObject& o = c->gameObject();
        if (c->enabled() && o.CompareTag(Tag::MainCamera) && !o.destroyPending() &&
            o.activeInHierarchy())
            return static_cast<Camera*>(c);
    }
    return nullptr;
}

float FittedVerticalFov(float fieldOfView, float aspect) {
    // Written as a negated test so that a NaN aspect also returns the plain setting.
    if (!(aspect > 0) || aspect >= 1) return fieldOfView;
    const float across = glm::radians(fieldOfView);
    // With 70 degrees and aspect 0.5, tan(35°) / 0.5 is about 1.40, which gives about 109 degrees.
    // The outer max below keeps a setting already above the cap from being narrowed.
    const float vertical = glm::degrees(2.0f * std::atan(std::tan(across / 2) / aspect));
    return std::max(fieldOfView, std::min(vertical, MAX_FITTED_FOV));
}

CameraView ComputeCameraView(const Camera& camera, glm::vec2 screen) {
    const Transform& t = camera.transform();
    CameraView v;
    v.position = t.position() + camera.drawOffset;
    // At least one pixel each way, so the aspect division below never meets a zero height.
    v.screen = glm::max(screen, glm::vec2(1.0f));
    glm::mat4 world = glm::translate(glm::mat4(1.0f), v.position) * glm::mat4_cast(t.rotation());
    v.view = glm::inverse(world);
    v.projection = glm::perspectiveLH_NO(
        glm::radians(FittedVerticalFov(camera.fieldOfView, v.screen.x / v.screen.y)),
        v.screen.x / v.screen.y, camera.nearClip, camera.farClip);
    v.viewProjection = v.projection * v.view;
    return v;
}

std::optional<glm::vec2> WorldToScreen(const CameraView& view, const glm::vec3& world) {
    glm::vec4 clip = view.viewProjection * glm::vec4(world, 1.0f);
    // w is the depth in front of the eye; dividing by zero or a negative depth would give a huge
    // or mirrored position.
    if (clip.w <= 1e-6f) return std::nullopt;
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::vec2((ndc.x * 0.5f + 0.5f) * view.screen.x, (0.5f - ndc.y * 0.5f) * view.screen.y);
}

void WorldBounds(const Mesh& mesh, const glm::mat4& model, glm::vec3& min, glm::vec3& max) {
    glm::vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    glm::vec3 center = glm::vec3(model * glm::vec4((lo + hi) * 0.5f, 1.0f));
    glm::vec3 half = (hi - lo) * 0.5f;
    // Extents of a turned box: |M| times the half sizes.
    glm::vec3 extent(0.0f);
    // model[j][i] is row i, column j. A box with half sizes of 1 turned 45 degrees about y reaches
    // 0.71 + 0.71 = 1.41 along x and z.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) extent[i] += std::abs(model[j][i]) * half[j];
    min = center - extent;
    max = center + extent;
}
