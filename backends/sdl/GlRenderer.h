#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "backends/sdl/GlRegions.h"
#include "backends/sdl/GlResources.h"
#include "backends/sdl/GlShaders.h"
#include "engine/SceneCulling.h"

class Camera;
class Scene;
struct CameraView;
struct Material;

// Draws the scene from its main camera: culled mesh renderers, one draw per
// non-empty sub-mesh with its material, chunk meshes one draw per region and
// material (GlRegions.h), a multi-draw where the GL has one; opaque first, then alpha-tested, then
// blended ones far to near; distance fog into the sky colour.
class GlRenderer {
public:
    struct Stats {
        int drawCalls = 0;   // GL draw calls, a multi-draw one
        int drawRanges = 0;  // index ranges those calls drew: a multi-draw's each
        int64_t triangles = 0;
        int visibleRenderers = 0;
        int colorUploads = 0;  // light-only changes this frame
        int geometryUploads = 0;
    };

    // `regions`: chunk meshes drawn a region at a time (else each on its own);
    // `multiDraw`: a region's ranges in view in one multi-draw where the GL
    // has it (desktop GL; WebGL 2 with WEBGL_multi_draw), else plain draws.
    explicit GlRenderer(bool gles, bool regions = true, bool multiDraw = true);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // `notify`: update visibility and send the became-visible callbacks
    // (false when drawing the same frame again for a screenshot).
    void Draw(Scene& scene, glm::ivec2 size, bool notify);
    // Only the background, for frames that show nothing of the world.
    void Clear(glm::vec4 color, glm::ivec2 size);
    GLuint TextureId(const Texture& texture);
    const Stats& stats() const { return stats_; }
    bool multiDraws() const { return multiDraw_; }
    const std::shared_ptr<GlContextToken>& context() const { return context_; }

private:
    struct DrawCmd {
        const Material* material;
        const glm::mat4* model;
        const glm::vec2* light;
        GLuint vao;
        int layout;  // the shader's uPacked
        GLenum indexType;
        GLsizei first, count;  // indices
        float distance;
        // Several ranges of indices (their counts and byte offsets) for one multi-draw.
        const GLsizei* counts = nullptr;
        const void* const* offsets = nullptr;
        GLsizei ranges = 1;
    };
    void DrawList(const std::vector<DrawCmd>& draws, int blend);

    std::shared_ptr<GlContextToken> context_ = std::make_shared<GlContextToken>();
    void DrawSky(const Camera& camera, const CameraView& view);

    SceneProgram program_;
    SkyProgram sky_;
    GLuint skyVao_ = 0;
    GLuint white_ = 0;
    GlRegions regions_{context_};
    bool useRegions_ = true;
    bool multiDraw_ = false;
    std::vector<GlRegions::Draw> regionDraws_;
    SceneCulling culling_;
    std::vector<DrawItem> items_;
    std::vector<DrawCmd> opaque_, cutout_, blended_;
    // The scene is drawn around the camera: each model's place minus this,
    // and a view without its translation, so that far from the origin no
    // large coordinates meet in a float product on the GPU.
    glm::vec3 drawOrigin_{0.0f};
    Stats stats_;
};
