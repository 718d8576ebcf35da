/*
 * Tests what the SDL and OpenGL backend puts on the screen and what the renderer reports having
 * drawn and sent. BackendPicture drives a whole engine frame by frame; its tests share one window,
 * one scene and one screenshot, so a test that adds an object destroys it again. RendererTest
 * calls GlRenderer directly, with a new context per test, once for desktop GL and once for OpenGL
 * ES. Its tests change the scene, call Draw, then read the counters of that Draw or pixels of the
 * framebuffer. AddChunk and RegionScene build chunk meshes that the renderer joins into region
 * draws.
 */
#include <SDL.h>

#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtx/string_cast.hpp>

#include "RenderFixture.h"
#include "TempDir.h"
#include "backends/sdl/GlRenderer.h"
#include "backends/sdl/GlResources.h"
#include "backends/sdl/SdlBackend.h"
#include "engine/Camera.h"
#include "engine/CameraMatrices.h"
#include "engine/Engine.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "ui/Gui.h"
#include "ui/LoadingScreen.h"
#include "ui/UiImage.h"
#include "ui/UiRect.h"

namespace {

using namespace rendertest;
namespace fs = std::filesystem;

// The game drawn into an offscreen window, read back as a picture.
struct Picture {
    std::shared_ptr<Texture> image;
    // Rows run from the top, so a small y is near the upper edge. Fractions are cut off, and a
    // point outside the picture reads its nearest edge pixel.
    glm::u8vec3 At(glm::vec2 p) const {
        int x = std::clamp(int(p.x), 0, image->width - 1),
            y = std::clamp(int(p.y), 0, image->height - 1);
        const uint8_t* px = &image->rgba[(size_t(y) * size_t(image->width) + size_t(x)) * 4];
        return {px[0], px[1], px[2]};
    }
    static float Luma(glm::u8vec3 c) { return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z; }
};

// Set up once for the suite. picture_ and camera_ date from the first two frames and stay valid
// because no test moves the camera or the first objects. engine_->frameStats belongs to the latest
// frame instead, so tests that read it rely on the ones before leaving the scene as built.
class BackendPicture : public testing::Test {
protected:
    static void SetUpTestSuite() {
        UseOffscreenVideo();
        tmp_ = std::make_unique<TempDir>("render");
        engine_ = std::make_unique<Engine>();
        engine_->log.SetEcho(false);
        WindowOptions w;
        w.width = 320;
        w.height = 240;
        w.dataDir = *tmp_ / "data";
        backend_ = CreateSdlBackend(w, *engine_);
        engine_->SetBackend(backend_.get());
        engine_->RegisterScene("RenderTest", BuildRenderScene);
        engine_->LoadScene("RenderTest");
        engine_->Frame(1.0 / 60);
        engine_->Frame(1.0 / 60);
        auto file = *tmp_ / "render-test.png";
        ASSERT_TRUE(backend_->SaveScreenshot(file.string()));
        picture_.image = Texture::LoadPng(file);
        // The size must match the window's, or projected points would miss the cubes in the
        // picture.
        camera_ = ComputeCameraView(*FindMainCamera(engine_->scene()), {320, 240});
    }
    static void TearDownTestSuite() {
        // The backend was made from the engine and goes before it; the directory goes last, as the
        // backend's data lies inside.
        backend_.reset();
        engine_.reset();
        tmp_.reset();
    }
    static glm::vec2 Screen(glm::vec3 world) { return *WorldToScreen(camera_, world); }

    static inline std::unique_ptr<TempDir> tmp_;
    static inline std::unique_ptr<Engine> engine_;
    static inline std::unique_ptr<Backend> backend_;
    static inline Picture picture_;
    static inline CameraView camera_;
};

TEST_F(BackendPicture, SkyOnTopGroundBelow) {
    ASSERT_EQ(picture_.image->width, 320);
    glm::u8vec3 sky = picture_.At({160, 2});
    EXPECT_NEAR(sky.x, 0.53f * 255, 3);
    EXPECT_NEAR(sky.y, 0.74f * 255, 3);
    EXPECT_NEAR(sky.z, 0.93f * 255, 3);
    glm::u8vec3 ground = picture_.At({40, 230});
    EXPECT_GT(ground.y, ground.x + 30) << "green grass in the lower part";
    EXPECT_GT(ground.y, ground.z + 30);
}

TEST_F(BackendPicture, LightLevelsBecomeBrightness) {
    // Front faces of the three cubes, a little off centre to miss checker seams.
    glm::vec3 front(0.2f, 0.1f, -0.5f);
    // The offset falls on u 0.7 and v 0.6 of the face, while tones change at multiples of 0.25.
    // The cubes share one texture and one offset, so a difference in luma comes from the light.
    float sunlit = Picture::Luma(picture_.At(Screen(SUNLIT + front)));
    float dark = Picture::Luma(picture_.At(Screen(DARK + front)));
    glm::u8vec3 lamp = picture_.At(Screen(LAMP + front));
    EXPECT_GT(sunlit, 60);
    EXPECT_LT(dark, 15) << "a cell without light is nearly black";
    EXPECT_GT(Picture::Luma(lamp), 50) << "block light 15 lights without sun";
    EXPECT_GT(int(lamp.x), int(lamp.z) + 20) << "lamp light is warm";
}

TEST_F(BackendPicture, CubesShowTheirOutsideFaces) {
    // The line of sight through this point also meets the blue back face farther on, so reversed
    // culling would turn the pixel blue.
    glm::u8vec3 c = picture_.At(Screen(FRONT_BACK + glm::vec3(0.1f, 0.1f, -0.5f)));
    EXPECT_GT(c.x, 100) << "the near (red) face is drawn";
    EXPECT_LT(c.z, 60) << "the far (blue) face is hidden";
}

TEST_F(BackendPicture, FrameStatsCountDrawsAndTriangles) {
    // Ground 1, three cubes 1 each, the six-material cube 6.
    EXPECT_EQ(engine_->frameStats.drawCalls, 10);
    // A quad has 2 triangles and a cube 12, which makes 50. Faces turned away count too, as they
    // are culled after being submitted.
    EXPECT_EQ(engine_->frameStats.triangles, 2 + 3 * 12 + 12);
}

TEST_F(BackendPicture, LoadingScreenHidesTheWorld) {
    GameObject& loading = engine_->scene().CreateObject("Loading");
    loading.AddComponent<LoadingScreen>();
    engine_->Frame(1.0 / 60);
    EXPECT_EQ(engine_->frameStats.drawCalls, 0);
    loading.SetActive(false);
    engine_->Frame(1.0 / 60);
    EXPECT_EQ(engine_->frameStats.drawCalls, 10);
    engine_->scene().Destroy(loading);
}

TEST_F(BackendPicture, F2SavesAPictureIntoTheDataDirectory) {
    fs::path dir = *tmp_ / "data" / "screenshots";
    // Pictures from before would spoil the count below.
    fs::remove_all(dir);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_F2;
    SDL_PushEvent(&e);
    engine_->Frame(1.0 / 60);
    ASSERT_TRUE(fs::exists(dir));
    int pictures = 0;
    for (auto& f : fs::directory_iterator(dir)) {
        auto t = Texture::LoadPng(f.path());
        EXPECT_EQ(t->width, 320);
        ++pictures;
    }
    EXPECT_EQ(pictures, 1);
}

TEST_F(BackendPicture, FingersBecomeTouchesAndShowTheControls) {
    // Cleared first, so that the finger itself must be what turns the controls on.
    engine_->input.touchControlsShown = false;
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.5f;
    SDL_PushEvent(&e);
    engine_->Frame(1.0 / 60);
    ASSERT_EQ(engine_->input.touches.size(), 1u);
    EXPECT_EQ(engine_->input.touches[0].phase, Touch::Phase::Began);
    // SDL gives finger positions as fractions of the window: 0.25 * 320 = 80 and 0.5 * 240 = 120.
    EXPECT_EQ(engine_->input.touches[0].position, glm::vec2(80, 120));
    EXPECT_TRUE(engine_->input.touchControlsShown);
    e.type = SDL_FINGERUP;
    SDL_PushEvent(&e);
    engine_->Frame(1.0 / 60);
    // An ended touch stays in the list for the frame in which it ends and is gone on the next.
    EXPECT_EQ(engine_->input.touches[0].phase, Touch::Phase::Ended);
    engine_->Frame(1.0 / 60);
    EXPECT_TRUE(engine_->input.touches.empty());
    engine_->input.touchControlsShown = false;
}

// Draws the picture twice, whole at the left and in part at x 50. The source rectangle counts from
// the bottom, so y 0.5 to 1 picks the row that is stored first.
struct TextureProbe : Component {
    std::shared_ptr<Texture> picture;
    void OnGUI() override {
        Gui::DrawTexture({0, 0, 40, 40}, *picture);
        Gui::DrawTexture({50, 0, 40, 40}, *picture, {0, 0.5f, 1, 0.5f});  // the upper half
    }
};

TEST_F(BackendPicture, GuiPicturesStandUpright) {
    // Top row red, bottom row blue.
    auto picture = std::make_shared<Texture>();
    picture->width = 1;
    picture->height = 2;
    picture->rgba = {255, 0, 0, 255, 0, 0, 255, 255};
    GameObject& o = engine_->scene().CreateObject("probe");
    o.AddComponent<TextureProbe>().picture = picture;
    engine_->Frame(1.0 / 60);
    auto file = *tmp_ / "render-gui.png";
    ASSERT_TRUE(backend_->SaveScreenshot(file.string()));
    Picture shot{Texture::LoadPng(file)};
    // The squares are 40 high, so y 5 and 35 lie well inside the upper and lower half, away from
    // the border between the texels. The right square shows the red row stretched over its full
    // height.
    EXPECT_GT(shot.At({20, 5}).x, 200);
    EXPECT_GT(shot.At({20, 35}).z, 200);
    EXPECT_GT(shot.At({70, 5}).x, 200);
    EXPECT_GT(shot.At({70, 35}).x, 200);
    engine_->scene().Destroy(o);
    engine_->Frame(1.0 / 60);
}

TEST_F(BackendPicture, RetainedPanelSitsAtItsAnchor) {
    GameObject& panel = engine_->scene().CreateObject("panel");
    UiRect& rect = panel.AddComponent<UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {1, 1};  // bottom right corner
    rect.offset = {-10, -10};
    rect.size = {60, 30};
    panel.AddComponent<UiImage>().color = {1, 0, 1, 1};
    engine_->Frame(1.0 / 60);
    auto file = *tmp_ / "render-panel.png";
    ASSERT_TRUE(backend_->SaveScreenshot(file.string()));
    Picture shot{Texture::LoadPng(file)};
    // The panel's lower right corner is 10 in from the window's, at (310, 230), so it covers x 250
    // to 310 and y 200 to 230. The first point, (280, 215), is its centre; the second, (280, 235),
    // is 5 below its edge.
    glm::u8vec3 inside = shot.At({320 - 40, 240 - 25}), outside = shot.At({320 - 40, 240 - 5});
    EXPECT_GT(inside.x, 240);
    EXPECT_LT(inside.y, 15);
    EXPECT_GT(inside.z, 240);
    EXPECT_GT(outside.y, 60) << "below the panel the ground shows";
    engine_->scene().Destroy(panel);
    engine_->Frame(1.0 / 60);
}

// A bare GL context for the renderer alone: desktop GL 3.3 core, or
// OpenGL ES 3.0 to show that the shaders need only another version line.
class RendererTest : public testing::TestWithParam<bool> {
protected:
    bool gles() const { return GetParam(); }
    // Attributes have to be set before the window is made, and the renderer needs the context that
    // SDL_GL_CreateContext makes current. No backend is attached to the engine: tests draw by
    // calling the renderer.
    void SetUp() override {
        UseOffscreenVideo();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            gles() ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles() ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("t", 0, 0, 64, 64, SDL_WINDOW_OPENGL);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        gl_ = SDL_GL_CreateContext(window_);
        ASSERT_NE(gl_, nullptr) << SDL_GetError();
        renderer_ = std::make_unique<GlRenderer>(gles());
        engine_.log.SetEcho(false);
        engine_.RegisterScene("S", [this](Scene& s) {
            GameObject& cam = s.CreateObject("cam");
            cam.SetTag("MainCamera");
            cam.AddComponent<Camera>();
            // Three sub-meshes, the middle one empty.
            auto mesh = CubeMesh({1, 15}, true);
            // Cutting six sub-meshes to three leaves the faces -z, +z and -x; emptying number 1
            // then leaves -z and -x, with 2 triangles each.
            mesh->SetSubMeshCount(3);
            mesh->SetTriangles(std::vector<int>{}, 1);
            auto mat = BlockMaterial(Checker({200, 200, 200}, {100, 100, 100}));
            cube_ = &AddMesh(s, "cube", std::move(mesh), {mat, mat, mat}, {0, 0, 4});
        });
        engine_.LoadScene("S");
    }
    void TearDown() override {
        engine_.scene().Reset("");  // meshes free their GPU copies while the context lives
        renderer_.reset();
        // TearDown also runs after a failed assertion in SetUp, so context and window may be null
        // here.
        if (gl_) SDL_GL_DeleteContext(gl_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    Mesh& CubeMeshOf() { return *cube_->GetComponent<MeshFilter>()->mesh; }

    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    Engine engine_;
    GameObject* cube_ = nullptr;
};

TEST_P(RendererTest, OneDrawPerNonEmptySubMesh) {
    std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_EQ(version.find("OpenGL ES") != std::string::npos, gles()) << version;
    renderer_->Draw(engine_.scene(), {64, 64}, true);
    EXPECT_EQ(renderer_->stats().drawCalls, 2);
    EXPECT_EQ(renderer_->stats().drawRanges, 2);
    EXPECT_EQ(renderer_->stats().triangles, 2 + 2);
    EXPECT_EQ(renderer_->multiDraws(), !gles()) << "OpenGL ES 3 has no multi-draw";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Counters start afresh with each Draw, which is why a second Draw of an unchanged scene can
// report no uploads.
TEST_P(RendererTest, LightOnlyChangeUploadsColoursAlone) {
    renderer_->Draw(engine_.scene(), {64, 64}, true);
    EXPECT_EQ(renderer_->stats().geometryUploads, 1);
    renderer_->Draw(engine_.scene(), {64, 64}, true);
    EXPECT_EQ(renderer_->stats().geometryUploads, 0) << "nothing changed";
    EXPECT_EQ(renderer_->stats().colorUploads, 0);

    std::vector<glm::vec4> darker(CubeMeshOf().vertices().size(), glm::vec4(1.0f / 15));
    CubeMeshOf().SetColors(darker);
    renderer_->Draw(engine_.scene(), {64, 64}, true);
    EXPECT_EQ(renderer_->stats().colorUploads, 1);
    EXPECT_EQ(renderer_->stats().geometryUploads, 0);

    // New indices count as geometry, and filling the empty middle sub-mesh raises the draws from 2
    // to 3.
    CubeMeshOf().SetTriangles(std::vector<int>{0, 1, 2}, 1);
    renderer_->Draw(engine_.scene(), {64, 64}, true);
    EXPECT_EQ(renderer_->stats().geometryUploads, 1);
    EXPECT_EQ(renderer_->stats().drawCalls, 3);
}

// What a GL buffer holds, read back.
template <class T>
std::vector<T> BufferContents(GLuint buffer, size_t count) {
    // glMapBufferRange exists in desktop GL 3.3 and in ES 3.0, unlike glGetBufferSubData, which ES
    // lacks. If mapping fails, the elements keep their initial value. The buffer stays bound to
    // GL_ARRAY_BUFFER afterwards.
    std::vector<T> out(count);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizeiptr bytes = GLsizeiptr(count * sizeof(T));
    if (const void* p = glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes, GL_MAP_READ_BIT)) {
        std::memcpy(out.data(), p, size_t(bytes));
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
    return out;
}

TEST_P(RendererTest, ChunkLightChangeRewritesTheLightBufferInPlaceAndNotThePositions) {
    // A chunk-layout quad that drops its CPU copy once sent, as chunk meshes do;
    // a light-only rebuild then hands the mesh its new light alone.
    std::vector<PackedVertex> quad;
    // Positions count sixteenths of a block from -0.5, so 0 and 16 are the edges of one cell and 8
    // its middle. Texture coordinates differ at each vertex, so that data in the wrong order would
    // show.
    for (int k = 0; k < 4; ++k)
        quad.push_back({packed::PackPosition(k < 2 ? 0 : 16, k == 1 || k == 2 ? 16 : 0, 8, 1),
                        uint16_t(k * 1000), uint16_t(k * 2000)});
    const std::vector<PackedLight> first(4, {12, 180});
    const std::vector<PackedLight> second{{180, 0}, {90, 12}, {0, 180}, {36, 36}};
    auto packedMesh = std::make_unique<Mesh>();
    packedMesh->SetPacked(quad, first, {{0}}, glm::vec3(-0.5f), glm::vec3(0.5f));
    packedMesh->releaseAfterUpload = true;
    // The mesh keeps its address when the pointer to it is moved into the scene, so this reference
    // remains good.
    Mesh& mesh = *packedMesh;
    // No chunkCell is set, so the mesh gets buffers of its own rather than a place in a region's.
    AddMesh(engine_.scene(), "chunk", std::move(packedMesh),
            {BlockMaterial(Checker({200, 200, 200}, {100, 100, 100}))}, {0, 0, 4});
    renderer_->Draw(engine_.scene(), {64, 64}, true);
    ASSERT_TRUE(mesh.cpuDataReleased());
    auto* gpu = dynamic_cast<GlMeshData*>(mesh.gpu.get());
    ASSERT_NE(gpu, nullptr);
    const GLuint positions = gpu->positions, lights = gpu->colors;
    ASSERT_EQ(BufferContents<PackedVertex>(positions, 4), quad);
    ASSERT_EQ(BufferContents<PackedLight>(lights, 4), first);

    mesh.SetPackedLights(second);
    renderer_->Draw(engine_.scene(), {64, 64}, true);
    EXPECT_EQ(renderer_->stats().colorUploads, 1);
    EXPECT_EQ(renderer_->stats().geometryUploads, 0) << "positions are not sent again";
    EXPECT_TRUE(mesh.packedLights().empty()) << "the new light is dropped once sent";
    // The same GPU object and buffer names with new contents mean that the light was overwritten,
    // not put in a new buffer.
    ASSERT_EQ(mesh.gpu.get(), gpu);
    EXPECT_EQ(gpu->positions, positions);
    EXPECT_EQ(gpu->colors, lights);
    EXPECT_EQ(BufferContents<PackedLight>(lights, 4), second);
    EXPECT_EQ(BufferContents<PackedVertex>(positions, 4), quad);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_P(RendererTest, MeshesOutsideTheViewAreNotDrawn) {
    cube_->transform().localPosition = {0, 0, -4};  // behind the camera
    renderer_->Draw(engine_.scene(), {64, 64}, true);
    EXPECT_EQ(renderer_->stats().drawCalls, 0);
    cube_->transform().localPosition = {40, 0, 4};  // far off to the right
    renderer_->Draw(engine_.scene(), {64, 64}, true);
    EXPECT_EQ(renderer_->stats().drawCalls, 0);
}

// A chunk-layout square as wide as the chunk across its front, its object
// at 16 * cell as the map places chunks, lit `light`.
MeshRenderer& AddChunk(Scene& scene, glm::ivec3 cell, PackedLight light,
                       const std::shared_ptr<Material>& material, int copies = 1) {
    // The copies lie on top of one another, which takes up buffer space without changing the
    // picture.
    std::vector<PackedVertex> quad;
    std::vector<PackedQuad> quads;
    // k % 4 picks the corner: (0, 0), (0, 256), (256, 256), (256, 0). In blocks that is -0.5 to
    // 15.5, the 16 blocks of a chunk.
    for (int k = 0; k < 4 * copies; ++k)
        quad.push_back(
            {packed::PackPosition(k % 4 < 2 ? 0 : 256, k % 4 == 1 || k % 4 == 2 ? 256 : 0, 8, 1),
             uint16_t(k % 4 < 2 ? 0 : 65535), uint16_t(k % 4 == 1 || k % 4 == 2 ? 65535 : 0)});
    // A quad is named by its first vertex, so the copies start at 0, 4, 8 and so on.
    for (int q = 0; q < copies; ++q) quads.push_back(PackedQuad(4 * q));
    auto mesh = std::make_unique<Mesh>();
    mesh->SetPacked(quad, std::vector<PackedLight>(quad.size(), light), {quads}, glm::vec3(-0.5f),
                    glm::vec3(15.5f, 15.5f, 0.0f));
    mesh->releaseAfterUpload = true;
    GameObject& o = AddMesh(scene, "chunk", std::move(mesh), {material}, glm::vec3(cell * 16));
    auto& r = *o.GetComponent<MeshRenderer>();
    r.isStatic = true;
    // The cell is what lets the renderer put the chunk in a region, and it must agree with the
    // position cell * 16 given above.
    r.chunkCell = cell;
    return r;
}

// Reads the framebuffer as the last Draw left it, with y counted from the bottom row, so call it
// before drawing again.
glm::u8vec3 PixelAt(int x, int y) {
    uint8_t px[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return {px[0], px[1], px[2]};
}

// Chunks 40 blocks before the camera: the one at the centre of the screen,
// one to its right, one above; a fourth to the left in the next region.
// Seen from both sides (alpha-tested), so winding plays no part.
struct RegionScene {
    static constexpr glm::ivec3 CENTRE{0, 0, 0}, RIGHT{1, 0, 0}, ABOVE{0, 1, 0}, NEXT{-1, 0, 0};
    static constexpr PackedLight BRIGHT{0, 180}, DIM{0, 36};
    std::shared_ptr<Material> material =
        BlockMaterial(Checker({120, 120, 120}, {120, 120, 120}), Material::Blend::AlphaTest);
    MeshRenderer *right, *centre, *above;
    explicit RegionScene(Scene& scene) {
        // A chunk's square runs from -0.5 to 15.5, so 7.5 puts the camera opposite the middle of
        // the centre chunk, and pixel (32, 32) of a 64 pixel picture shows it.
        FindMainCamera(scene)->transform().localPosition = {7.5f, 7.5f, -40};
        // The order matters: chunks take their ranges in the region's buffer as they are added, so
        // the centre one lies between the two others.
        right = &AddChunk(scene, RIGHT, BRIGHT, material);
        centre = &AddChunk(scene, CENTRE, BRIGHT, material);
        above = &AddChunk(scene, ABOVE, BRIGHT, material);
    }
};

TEST_P(RendererTest, ChunksOfARegionShareOneDrawPerMaterial) {
    cube_->SetActive(false);
    RegionScene s(engine_.scene());
    renderer_->Draw(engine_.scene(), {64, 64}, true);
    EXPECT_EQ(renderer_->stats().visibleRenderers, 3);
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
    EXPECT_EQ(renderer_->stats().triangles, 3 * 2);
    // Cell -1 lies across the region border at 0, so it needs a draw of its own though the
    // material is the same.
    AddChunk(engine_.scene(), RegionScene::NEXT, RegionScene::BRIGHT, s.material);
    renderer_->Draw(engine_.scene(), {64, 64}, true);
    EXPECT_EQ(renderer_->stats().drawCalls, 2) << "another region";
    EXPECT_EQ(renderer_->stats().triangles, 4 * 2);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_P(RendererTest, ARegionDrawShowsEachChunkInPlaceWithItsOwnLightAndNothingOfAGoneOne) {
    cube_->SetActive(false);
    RegionScene s(engine_.scene());
    renderer_->Draw(engine_.scene(), {64, 64}, true);
    const glm::u8vec3 background = PixelAt(1, 1), lit = PixelAt(32, 32);
    EXPECT_GT(std::abs(Picture::Luma(lit) - Picture::Luma(background)), 40)
        << "the centre chunk shows: " << glm::to_string(glm::ivec3(lit)) << " on "
        << glm::to_string(glm::ivec3(background));

    // A light-only change of one chunk: its light alone goes up.
    Mesh& centreMesh = *s.centre->filter()->mesh;
    // With the CPU copy gone the geometry could not be sent again; the new light has to go into
    // the range already there.
    ASSERT_TRUE(centreMesh.cpuDataReleased());
    centreMesh.SetPackedLights(std::vector<PackedLight>(4, RegionScene::DIM));
    renderer_->Draw(engine_.scene(), {64, 64}, true);
    EXPECT_EQ(renderer_->stats().colorUploads, 1);
    EXPECT_EQ(renderer_->stats().geometryUploads, 0);
    EXPECT_LT(Picture::Luma(PixelAt(32, 32)), Picture::Luma(lit) - 40) << "dimmed";

    // The middle range of the region's buffer goes: the draw spans the
    // ranges before and after it, and its quads must read as nothing.
    engine_.scene().Destroy(s.centre->gameObject());
    // Destroy is deferred until the flush, which is called by hand as no engine frame runs here.
    // After it s.centre and centreMesh must not be used.
    engine_.scene().FlushDestroyed();
    renderer_->Draw(engine_.scene(), {64, 64}, true);
    EXPECT_EQ(renderer_->stats().visibleRenderers, 2);
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
    // A multi-draw leaves the hole out; a plain draw spans it.
    EXPECT_EQ(renderer_->stats().drawRanges, gles() ? 1 : 2);
    // The plain draw still counts the 2 triangles of the emptied range, 6 in all; the multi-draw
    // counts 4.
    EXPECT_EQ(renderer_->stats().triangles, gles() ? 3 * 2 : 2 * 2);
    EXPECT_EQ(PixelAt(32, 32), background);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A chunk of the region out of view between two in view: a multi-draw
// takes the two alone, a plain draw spans the hidden one too.
TEST_P(RendererTest, ARegionDrawOfChunksAroundAHiddenOneDrawsWhatIsInView) {
    cube_->SetActive(false);
    Transform& camera = FindMainCamera(engine_.scene())->transform();
    auto material =
        BlockMaterial(Checker({120, 120, 120}, {120, 120, 120}), Material::Blend::AlphaTest);
    AddChunk(engine_.scene(), RegionScene::CENTRE, RegionScene::BRIGHT, material);
    AddChunk(engine_.scene(), {3, 3, 0}, RegionScene::BRIGHT, material);  // off the top right
    AddChunk(engine_.scene(), RegionScene::RIGHT, RegionScene::BRIGHT, material);
    camera.localPosition = {32, 32, -200};  // all three in view: sent in this order
    renderer_->Draw(engine_.scene(), {64, 64}, true);
    ASSERT_EQ(renderer_->stats().visibleRenderers, 3);
    camera.localPosition = {7.5f, 7.5f, -40};
    renderer_->Draw(engine_.scene(), {64, 64}, true);
    EXPECT_EQ(renderer_->stats().visibleRenderers, 2);
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
    EXPECT_EQ(renderer_->stats().drawRanges, gles() ? 1 : 2);
    // The hidden chunk's quads are still real, so the plain draw submits them too, 6 triangles in
    // all, and they fall outside the screen.
    EXPECT_EQ(renderer_->stats().triangles, gles() ? 3 * 2 : 2 * 2);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A renderer made anew (as with a new window) takes no buffers of the one
// before: a chunk mesh that kept its CPU copy is sent again and shows.
TEST_P(RendererTest, ANewRendererSendsAChunkMeshAgain) {
    cube_->SetActive(false);
    RegionScene s(engine_.scene());
    // Set before the first Draw, since a released copy could not be sent to the second renderer.
    for (MeshRenderer* r : {s.right, s.centre, s.above})
        r->filter()->mesh->releaseAfterUpload = false;
    renderer_->Draw(engine_.scene(), {64, 64}, true);
    EXPECT_EQ(renderer_->stats().geometryUploads, 3);
    renderer_ = std::make_unique<GlRenderer>(gles());
    renderer_->Draw(engine_.scene(), {64, 64}, true);
    EXPECT_EQ(renderer_->stats().geometryUploads, 3);
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
    EXPECT_GT(std::abs(Picture::Luma(PixelAt(32, 32)) - Picture::Luma(PixelAt(1, 1))), 40);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A region's buffer grows past its first size and, once most of it is
// freed, packs what is left: every chunk still shows in its own place.
TEST_P(RendererTest, ARegionBufferThatGrowsAndRepacksKeepsEachChunkInPlace) {
    cube_->SetActive(false);
    constexpr int QUADS = 150;  // per chunk: twelve outgrow the first size
    auto material =
        BlockMaterial(Checker({120, 120, 120}, {120, 120, 120}), Material::Blend::AlphaTest);
    Camera& camera = *FindMainCamera(engine_.scene());
    camera.transform().localPosition = {32, 24, -100};
    std::vector<MeshRenderer*> chunks;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            chunks.push_back(&AddChunk(engine_.scene(), {x, y, 0}, {0, 180}, material, QUADS));
    const CameraView view = ComputeCameraView(camera, {64, 64});
    auto pixelOf = [&](glm::ivec3 cell) {
        const glm::vec2 p = *WorldToScreen(view, glm::vec3(cell * 16) + glm::vec3(7.5f, 7.5f, 0));
        return PixelAt(int(p.x), 63 - int(p.y));  // GL reads from the bottom row
    };
    renderer_->Draw(engine_.scene(), {64, 64}, true);
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
    EXPECT_EQ(renderer_->stats().triangles, 12 * QUADS * 2);
    const glm::u8vec3 background = PixelAt(1, 1);
    for (MeshRenderer* c : chunks) EXPECT_NE(pixelOf(*c->chunkCell), background);
    // Every other one goes: half the buffer is holes.
    std::vector<glm::ivec3> gone, kept;
    // The cells are copied out first, as the flush below destroys the renderers they are read
    // from. Odd indices are the columns x = 1 and x = 3.
    for (size_t i = 0; i < chunks.size(); ++i) {
        (i % 2 ? gone : kept).push_back(*chunks[i]->chunkCell);
        if (i % 2) engine_.scene().Destroy(chunks[i]->gameObject());
    }
    engine_.scene().FlushDestroyed();
    renderer_->Draw(engine_.scene(), {64, 64}, true);
    // 6 * 150 * 2 = 1800 on both profiles. With the holes left in, a plain draw from chunk 0 to
    // chunk 10 would count 11 * 300 = 3300.
    EXPECT_EQ(renderer_->stats().triangles, 6 * QUADS * 2) << "packed: no holes drawn";
    for (glm::ivec3 c : kept) EXPECT_NE(pixelOf(c), background) << glm::to_string(c);
    // A kept chunk that was moved within the buffer but drawn at another cell's place would show
    // up here.
    for (glm::ivec3 c : gone) EXPECT_EQ(pixelOf(c), background) << glm::to_string(c);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Runs each RendererTest with gles() false and then true; the name function labels the results
// Core33 and Gles3 instead of by a bare index.
INSTANTIATE_TEST_SUITE_P(Profiles, RendererTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) {
                             return p.param ? "Gles3" : "Core33";
                         });

}  // namespace
