#pragma once
#include <memory>
#include <vector>

#include "backends/sdl/Gl.h"

#include "engine/Mesh.h"
#include "engine/Texture.h"

// Present while the GL context lives; GPU copies hold a weak reference so
// that meshes outliving the window free nothing on a dead context.
struct GlContextToken {};

// The GPU copy of a mesh: one buffer per attribute (a chunk mesh: its packed
// vertices and its lights) and one index buffer with the sub-meshes back to back.
struct GlMeshData : MeshGpuData {
    struct SubMesh {
        GLsizei offset = 0;  // in indices
        GLsizei count = 0;
    };
    std::weak_ptr<GlContextToken> context;
    GLuint vao = 0;
    GLuint positions = 0, uvs = 0, normals = 0, colors = 0, indices = 0;
    std::vector<SubMesh> subMeshes;
    GLenum indexType = GL_UNSIGNED_INT;
    bool packed = false;
    uint64_t geometryVersion = ~0ull;
    uint64_t colorVersion = ~0ull;
    size_t colorBytes = 0;
    ~GlMeshData() override;
};

struct GlTextureData : TextureGpuData {
    std::weak_ptr<GlContextToken> context;
    GLuint id = 0;
    ~GlTextureData() override;
};

// Uploads what changed since the last call: everything after a geometry
// change, only the colour buffer after a light-only change (counted in
// `colorUploads`), then frees a chunk mesh's CPU copy. Returns the GPU copy,
// or none for a mesh without vertices (or whose CPU copy went with a GL
// context that is gone).
GlMeshData* SyncMesh(Mesh& mesh, const std::shared_ptr<GlContextToken>& context, int& colorUploads,
                     int& geometryUploads);
// Uploads the texture once, rows flipped so that v = 0 is its bottom row.
GLuint SyncTexture(const Texture& texture, const std::shared_ptr<GlContextToken>& context);
