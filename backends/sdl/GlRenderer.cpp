#include "backends/sdl/GlRenderer.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5_webgl.h>
// WEBGL_multi_draw's entry point (emscripten's own header for it is WebGL 1's).
extern "C" void glMultiDrawElementsWEBGL(GLenum mode, const GLsizei* counts, GLenum type,
                                         const void* const* offsets, GLsizei drawcount);
#endif

#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"

namespace {

// Fog closes at the camera's far clip, which the world streamer sets to the
// edge of the columns it keeps built around the player.
constexpr float FOG_START_FRACTION = 0.45f;
// Under water the view closes in a few blocks, in the water's own colour.
constexpr glm::vec2 WATER_FOG{1.0f, 14.0f};
constexpr glm::vec3 WATER_COLOR{0.06f, 0.22f, 0.36f};

void SetSky(const SkyUniforms& u, const Camera& camera) {
    glUniform1i(u.underwater, camera.underwater ? 1 : 0);
    glUniform3f(u.waterColor, WATER_COLOR.x, WATER_COLOR.y, WATER_COLOR.z);
    glUniform1i(u.hasSky, camera.skyZenith ? 1 : 0);
    const glm::vec4 zenith = camera.skyZenith.value_or(camera.backgroundColor);
    glUniform3f(u.horizon, camera.backgroundColor.x, camera.backgroundColor.y,
                camera.backgroundColor.z);
    glUniform3f(u.zenith, zenith.x, zenith.y, zenith.z);
    const glm::vec3 sun = glm::normalize(camera.sunDirection);
    glUniform3f(u.sunDir, sun.x, sun.y, sun.z);
}

// Whether this context can multi-draw: desktop GL has it in core, OpenGL
// ES 3 not at all, WebGL 2 as an extension that must be asked for.
bool HasMultiDraw(bool gles) {
#ifdef __EMSCRIPTEN__
    (void)gles;
    return emscripten_webgl_enable_WEBGL_multi_draw(emscripten_webgl_get_current_context());
#else
    return !gles;
#endif
}

void MultiDrawElements(const GLsizei* counts, const void* const* offsets, GLsizei ranges) {
#ifdef __EMSCRIPTEN__
    glMultiDrawElementsWEBGL(GL_TRIANGLES, counts, GL_UNSIGNED_INT, offsets, ranges);
#else
    glMultiDrawElements(GL_TRIANGLES, counts, GL_UNSIGNED_INT, offsets, ranges);
#endif
}

int ModeOf(const Material& m) {
    if (m.shader == "Block") return SceneProgram::Block;
    if (m.shader == "Unlit") return SceneProgram::Unlit;
    return SceneProgram::Lit;
}

}  // namespace

GlRenderer::GlRenderer(bool gles, bool regions, bool multiDraw)
    : useRegions_(regions), multiDraw_(regions && multiDraw && HasMultiDraw(gles)) {
    program_.Build(gles);
    sky_.Build(gles);
    glGenVertexArrays(1, &skyVao_);  // the sky's triangle needs no buffers, but core GL a VAO
    // A float mesh leaves the chunk layout's integer inputs disabled, so the
    // shader reads their current values, which start out as floats. WebGL
    // refuses such a draw outright; integer values make every layout match.
    glVertexAttribI4ui(PACKED_LOCATION, 0, 0, 0, 0);
    glVertexAttribI4ui(PACKED_UV_LOCATION, 0, 0, 0, 0);
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint8_t pixel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlRenderer::~GlRenderer() {
    glDeleteTextures(1, &white_);
    glDeleteProgram(program_.program);
    glDeleteProgram(sky_.program);
    glDeleteVertexArrays(1, &skyVao_);
}

GLuint GlRenderer::TextureId(const Texture& texture) {
    GLuint id = SyncTexture(texture, context_);
    return id ? id : white_;
}

void GlRenderer::Clear(glm::vec4 color, glm::ivec2 size) {
    glViewport(0, 0, size.x, size.y);
    glClearColor(color.x, color.y, color.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    stats_ = {};
}

void GlRenderer::Draw(Scene& scene, glm::ivec2 size, bool notify) {
    // Changed meshes go up at once, in view or not, so chunk meshes drop
    // their CPU copies.
    int uploads = 0;
    for (const Ref<MeshRenderer>& r : scene.TakeUploads())
        if (r)
            if (MeshFilter* filter = r->filter(); filter && filter->mesh) {
                if (useRegions_ && GlRegions::Takes(*r, *filter->mesh))
                    regions_.Sync(*r, *filter->mesh, uploads, uploads);
                else
                    SyncMesh(*filter->mesh, context_, uploads, uploads);
            }
    Camera* camera = FindMainCamera(scene);
    glm::vec4 sky = camera ? camera->backgroundColor : glm::vec4(0, 0, 0, 1);
    const bool underwater = camera && camera->underwater;
    Clear(underwater ? glm::vec4(WATER_COLOR, 1.0f) : sky, size);
    std::optional<CameraView> view;
    if (camera) view = ComputeCameraView(*camera, glm::vec2(size));
    if (notify)
        culling_.Update(scene, view ? &*view : nullptr, items_);
    else if (view)
        culling_.Collect(scene, *view, items_);
    else
        items_.clear();
    if (!view) return;
    stats_.visibleRenderers = int(items_.size());

    opaque_.clear();
    cutout_.clear();
    blended_.clear();
    auto add = [&](const DrawCmd& d) {
        switch (d.material->blend) {
            case Material::Blend::Opaque:
                opaque_.push_back(d);
                break;
            case Material::Blend::AlphaTest:
                cutout_.push_back(d);
                break;
            case Material::Blend::Transparent:
                blended_.push_back(d);
                break;
        }
    };
    for (const DrawItem& item : items_) {
        if (useRegions_ && GlRegions::Takes(*item.renderer, *item.mesh)) {
            regions_.Sync(*item.renderer, *item.mesh, stats_.colorUploads, stats_.geometryUploads,
                          &item);
            continue;
        }
        const GlMeshData* gpu =
            SyncMesh(*item.mesh, context_, stats_.colorUploads, stats_.geometryUploads);
        if (!gpu) continue;
        const auto& materials = item.renderer->materials;
        const GLsizei indexBytes =
            gpu->indexType == GL_UNSIGNED_SHORT ? sizeof(GLushort) : sizeof(GLuint);
        for (int i = 0; i < int(gpu->subMeshes.size()); ++i) {
            const auto& sub = gpu->subMeshes[size_t(i)];
            if (sub.count == 0) continue;
            if (i >= int(materials.size()) || !materials[size_t(i)]) continue;
            add({materials[size_t(i)].get(), &item.model, &item.renderer->light, gpu->vao,
                 gpu->packed ? 1 : 0, gpu->indexType, sub.offset * indexBytes, sub.count,
                 item.distance});
        }
    }
    regionDraws_.clear();
    regions_.TakeDraws(view->position, multiDraw_, regionDraws_);
    static const glm::vec2 NO_LIGHT{0.0f, 1.0f};  // chunk meshes carry their light
    const GLsizei* counts = regions_.rangeCounts().data();
    const void* const* offsets = regions_.rangeOffsets().data();
    for (const GlRegions::Draw& d : regionDraws_)
        add({d.material, d.model, &NO_LIGHT, d.vao, 2, GL_UNSIGNED_INT,
             GLsizei(uintptr_t(offsets[d.firstRange])), d.indices, d.distance,
             counts + d.firstRange, offsets + d.firstRange, GLsizei(d.ranges)});
    // Opaque near to far by material, so fewer state changes and early depth
    // rejects; blended far to near.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawCmd& a, const DrawCmd& b) {
        return a.material != b.material ? a.material < b.material : a.distance < b.distance;
    });
    std::stable_sort(blended_.begin(), blended_.end(),
                     [](const DrawCmd& a, const DrawCmd& b) { return a.distance > b.distance; });

    // Under water the sky pass draws the water's gradient instead.
    if (camera->skyZenith || underwater) DrawSky(*camera, *view);

    glUseProgram(program_.program);
    // Around the camera: the view turns, the models move by minus its place.
    drawOrigin_ = view->position;
    const glm::mat4 around = view->projection * glm::mat4(glm::mat3(view->view));
    glUniformMatrix4fv(program_.viewProj, 1, GL_FALSE, glm::value_ptr(around));
    glUniform3f(program_.camera, 0.0f, 0.0f, 0.0f);
    glUniform3f(program_.fogColor, sky.x, sky.y, sky.z);
    SetSky(program_.sky, *camera);
    float fogEnd = camera->farClip;
    if (underwater)
        glUniform2f(program_.fogRange, WATER_FOG.x, std::min(WATER_FOG.y, fogEnd));
    else
        glUniform2f(program_.fogRange, fogEnd * FOG_START_FRACTION, fogEnd);
    glUniform1f(program_.daylight, 1.0f);
    glUniform1i(program_.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Front faces wind clockwise in the game's left-handed axes.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawList(opaque_, 0);
    // Leaves, glass and plants: see-through, seen from both sides.
    glDisable(GL_CULL_FACE);
    DrawList(cutout_, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawList(blended_, 2);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlRenderer::DrawSky(const Camera& camera, const CameraView& view) {
    glUseProgram(sky_.program);
    const glm::mat4 inverse = glm::inverse(view.viewProjection);
    glUniformMatrix4fv(sky_.invViewProj, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(sky_.camera, 1, glm::value_ptr(view.position));
    SetSky(sky_.sky, camera);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawList(const std::vector<DrawCmd>& draws, int blend) {
    glUniform1f(program_.alphaCut, blend == 1 ? 0.5f : (blend == 2 ? 0.004f : -1.0f));
    const Material* bound = nullptr;
    const glm::mat4* placed = nullptr;
    GLuint vao = 0;
    for (const DrawCmd& d : draws) {
        if (d.material != bound) {
            bound = d.material;
            glBindTexture(GL_TEXTURE_2D,
                          bound->mainTexture ? TextureId(*bound->mainTexture) : white_);
            glUniform4fv(program_.tint, 1, glm::value_ptr(bound->color));
            glUniform1i(program_.mode, ModeOf(*bound));
        }
        if (d.model != placed || d.vao != vao) {
            placed = d.model;
            vao = d.vao;
            glm::mat4 model = *d.model;
            // Near-equal floats subtract exactly: a chunk far out lands near 0.
            model[3] -= glm::vec4(drawOrigin_, 0.0f);
            glUniformMatrix4fv(program_.model, 1, GL_FALSE, glm::value_ptr(model));
            glUniform2fv(program_.objectLight, 1, glm::value_ptr(*d.light));
            glUniform1i(program_.packed, d.layout);
            glBindVertexArray(d.vao);
        }
        if (d.ranges > 1)
            MultiDrawElements(d.counts, d.offsets, d.ranges);
        else
            glDrawElements(GL_TRIANGLES, d.count, d.indexType,
                           reinterpret_cast<const void*>(uintptr_t(d.first)));
        ++stats_.drawCalls;
        stats_.drawRanges += d.ranges;
        stats_.triangles += d.count / 3;
    }
}
