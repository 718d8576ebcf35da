/*
 * Mirrors CPU meshes and textures into OpenGL objects kept in the mesh's or texture's own gpu
 * field. SyncMesh finds or creates the copy, binds its vertex array, compares version numbers, and
 * sends geometry first and colours after it through the upload helpers. Those helpers record
 * attribute and index bindings in the vertex array that is bound at the time, so they rely on
 * SyncMesh having bound it. SyncTexture uploads once per context and afterwards returns the stored
 * name. The weak context reference in each copy decides whether it can still be used and whether
 * its destructor may call GL.
 */
#include "backends/sdl/GlResources.h"

#include <cstddef>
#include <cstring>

#include "backends/sdl/GlShaders.h"

GlMeshData::~GlMeshData() {
    if (context.expired()) return;
    GLuint buffers[] = {positions, uvs, normals, colors, indices};
    glDeleteBuffers(5, buffers);
    glDeleteVertexArrays(1, &vao);
}

GlTextureData::~GlTextureData() {
    if (!context.expired()) glDeleteTextures(1, &id);
}

namespace {

// Feeds one float attribute from its array, or from the fallback when the array is empty or not
// one entry per vertex. The enabled flag and pointer belong to the bound vertex array, but the
// constant belongs to the context and is shared by all meshes. Each location must therefore keep
// the same fallback throughout.
template <class T>
void Upload(GLuint buffer, GLuint location, GLint components, const std::vector<T>& data,
            size_t vertexCount, const float* fallback) {
    if (data.size() == vertexCount && vertexCount > 0) {
        // glVertexAttribPointer captures the buffer bound here, so the bind has to come first.
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(T)), data.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
    } else {
        // Missing attributes read a constant.
        glDisableVertexAttribArray(location);
        glVertexAttrib4fv(location, fallback);
    }
}

constexpr float WHITE[4] = {1, 1, 1, 1};
constexpr float UP[4] = {0, 1, 0, 0};
constexpr float ZERO[4] = {0, 0, 0, 0};

}  // namespace

namespace {

// Sends a sub-mesh list as indices of the smallest type that holds them.
template <class Index, class Each>
void UploadIndices(GlMeshData& gpu, int subMeshCount, Each&& each) {
    // Each callback appends its indices, and the growth of the list gives the range: sub-meshes of
    // 6 and 12 indices become {0, 6} and {6, 12}. An empty one keeps its place with count 0, so
    // sub-mesh numbers still match.
    std::vector<Index> all;
    gpu.subMeshes.clear();
    for (int i = 0; i < subMeshCount; ++i) {
        GLsizei start = GLsizei(all.size());
        each(i, all);
        gpu.subMeshes.push_back({start, GLsizei(all.size()) - start});
    }
    // The element buffer binding is part of the vertex array, so gpu.vao must be bound by now.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(Index)), all.data(),
                 GL_STATIC_DRAW);
    gpu.indexType = sizeof(Index) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
}

// Expands quads to two triangles each. A quad entry holds its first vertex plus the REVERSED flag;
// the other three corners follow that vertex directly.
template <class Index>
void UploadQuads(GlMeshData& gpu, const Mesh& mesh) {
    const auto& quads = mesh.quads();
    const auto& ends = mesh.subMeshEnds();
    UploadIndices<Index>(gpu, mesh.subMeshCount(), [&](int i, std::vector<Index>& all) {
        // Ends are cumulative and exclusive: with ends {2, 5}, sub-mesh 0 takes quads 0 and 1,
        // sub-mesh 1 quads 2 to 4.
        size_t begin = i == 0 ? 0 : ends[size_t(i) - 1];
        for (size_t q = begin; q < ends[size_t(i)]; ++q) {
            Index s = Index(quads[q] & ~packed::REVERSED);
            // Both orders split the quad along the same diagonal but wind opposite ways. For s = 4
            // the reversed quad gives 4 6 7, 4 5 6 and the plain one 6 5 4, 7 6 4.
            if (quads[q] & packed::REVERSED)
                all.insert(all.end(),
                           {s, Index(s + 2), Index(s + 3), s, Index(s + 1), Index(s + 2)});
            else
                all.insert(all.end(),
                           {Index(s + 2), Index(s + 1), s, Index(s + 3), Index(s + 2), s});
        }
    });
}

void UploadPackedGeometry(GlMeshData& gpu, const Mesh& mesh) {
    // The float attributes read constants; the packed ones carry everything.
    for (GLuint location : {0u, 1u, 2u}) glDisableVertexAttribArray(location);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.positions);
    const auto& v = mesh.packedVertices();
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(PackedVertex)), v.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(PACKED_LOCATION);
    // The integer form of the pointer call keeps the bits unconverted; the shader shifts and masks
    // position and normal out of this word.
    glVertexAttribIPointer(PACKED_LOCATION, 1, GL_UNSIGNED_INT, sizeof(PackedVertex), nullptr);
    glEnableVertexAttribArray(PACKED_UV_LOCATION);
    // Also integers, because the shader reads the two low bits of each coordinate as part of a
    // slot before dividing by 65535.
    glVertexAttribIPointer(PACKED_UV_LOCATION, 2, GL_UNSIGNED_SHORT, sizeof(PackedVertex),
                           reinterpret_cast<const void*>(offsetof(PackedVertex, u)));
    // Quads index at most 65536 vertices in 16 bits.
    if (mesh.vertexCount() <= 65536)
        UploadQuads<GLushort>(gpu, mesh);
    else
        UploadQuads<GLuint>(gpu, mesh);
}

void UploadPackedLights(GlMeshData& gpu, const Mesh& mesh) {
    const auto& l = mesh.packedLights();
    glBindBuffer(GL_ARRAY_BUFFER, gpu.colors);
    size_t bytes = l.size() * sizeof(PackedLight);
    if (bytes == gpu.colorBytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), l.data());
    else
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), l.data(), GL_DYNAMIC_DRAW);
    gpu.colorBytes = bytes;
    glEnableVertexAttribArray(PACKED_LIGHT_LOCATION);
    // Not normalized: bytes reach the shader as 0 to 255 and it divides by 180 itself, so 90
    // becomes 0.5.
    glVertexAttribPointer(PACKED_LIGHT_LOCATION, 2, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(PackedLight),
                          nullptr);
}

}  // namespace

// The returned pointer is owned by mesh.gpu and stays valid until that is replaced. On success the
// mesh's vertex array is left bound.
GlMeshData* SyncMesh(Mesh& mesh, const std::shared_ptr<GlContextToken>& context, int& colorUploads,
                     int& geometryUploads) {
    if (mesh.vertexCount() == 0) return nullptr;
    auto* gpu = dynamic_cast<GlMeshData*>(mesh.gpu.get());
    // An expired reference locks to null, which differs from a live context, so a copy from a lost
    // context is replaced just like a missing one.
    if (!gpu || gpu->context.lock() != context) {
        // Without its CPU copy the mesh cannot be sent again; its owner rebuilds it.
        if (mesh.cpuDataReleased()) return nullptr;
        auto fresh = std::make_unique<GlMeshData>();
        fresh->context = context;
        glGenVertexArrays(1, &fresh->vao);
        GLuint b[5];
        glGenBuffers(5, b);
        fresh->positions = b[0], fresh->uvs = b[1], fresh->normals = b[2], fresh->colors = b[3],
        fresh->indices = b[4];
        gpu = fresh.get();
        mesh.gpu = std::move(fresh);
    }
    size_t n = mesh.vertexCount();
    glBindVertexArray(gpu->vao);
    // A fresh copy starts with both versions at ~0, so its first pass sends geometry and colours.
    bool geometryChanged = gpu->geometryVersion != mesh.geometryVersion();
    bool colorChanged = gpu->colorVersion != mesh.colorVersion();
    // A released mesh with unchanged geometry passes this test and goes on using the buffers it
    // already has.
    if (geometryChanged && mesh.cpuDataReleased()) return nullptr;
    gpu->packed = mesh.isPacked();
    if (geometryChanged && mesh.isPacked()) {
        UploadPackedGeometry(*gpu, mesh);
        gpu->geometryVersion = mesh.geometryVersion();
        gpu->colorVersion = ~0ull;
        // Colours are stored per vertex, so new geometry sends them again even if their own
        // version stood still.
        colorChanged = true;
        ++geometryUploads;
    } else if (geometryChanged) {
        Upload(gpu->positions, 0, 3, mesh.vertices(), n, ZERO);
        Upload(gpu->uvs, 1, 2, mesh.uv(), n, ZERO);
        Upload(gpu->normals, 2, 3, mesh.normals(), n, UP);
        UploadIndices<GLuint>(*gpu, mesh.subMeshCount(), [&](int i, std::vector<GLuint>& all) {
            const auto& tris = mesh.GetTriangles(i);
            all.insert(all.end(), tris.begin(), tris.end());
        });
        gpu->geometryVersion = mesh.geometryVersion();
        gpu->colorVersion = ~0ull;
        colorChanged = true;
        ++geometryUploads;
    }
    if (colorChanged && mesh.isPacked()) {
        if (mesh.packedLights().size() == n) UploadPackedLights(*gpu, mesh);
        gpu->colorVersion = mesh.colorVersion();
        // Colours sent along with geometry are already counted there; this counts light-only
        // changes.
        if (!geometryChanged) ++colorUploads;
    } else if (colorChanged) {
        const auto& c = mesh.colors();
        if (c.size() == n) {
            glBindBuffer(GL_ARRAY_BUFFER, gpu->colors);
            size_t bytes = c.size() * sizeof(glm::vec4);
            // Same size: replace in place, the buffer keeps its storage.
            if (bytes == gpu->colorBytes)
                glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), c.data());
            else
                glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), c.data(), GL_DYNAMIC_DRAW);
            gpu->colorBytes = bytes;
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
        } else {
            glDisableVertexAttribArray(3);
            glVertexAttrib4fv(3, WHITE);
            // Zero matches no real colour size, so the next full colour array allocates its
            // storage anew.
            gpu->colorBytes = 0;
        }
        gpu->colorVersion = mesh.colorVersion();
        if (!geometryChanged) ++colorUploads;
    }
    // Must stay last: the uploads above read the arrays this frees.
    if (mesh.releaseAfterUpload) mesh.ReleaseCpuData();
    return gpu;
}

// Pixels changed after the first upload are not noticed, as there is no version to compare.
// Returns 0 when the size is not positive or the pixel array is too short.
GLuint SyncTexture(const Texture& texture, const std::shared_ptr<GlContextToken>& context) {
    if (auto* gpu = dynamic_cast<GlTextureData*>(texture.gpu.get());
        gpu && gpu->context.lock() == context)
        return gpu->id;
    // Four bytes per pixel, so 16 by 16 needs 1024; multiplying as size_t avoids int overflow for
    // large sizes.
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.rgba.size() < size_t(texture.width) * size_t(texture.height) * 4)
        return 0;
    auto gpu = std::make_unique<GlTextureData>();
    gpu->context = context;
    glGenTextures(1, &gpu->id);
    glBindTexture(GL_TEXTURE_2D, gpu->id);
    std::vector<uint8_t> flipped(texture.rgba.size());
    size_t row = size_t(texture.width) * 4;
    // With height 4, target row 0 takes source row 3, and row 3 takes row 0.
    for (int y = 0; y < texture.height; ++y)
        std::memcpy(&flipped[size_t(y) * row], &texture.rgba[size_t(texture.height - 1 - y) * row],
                    row);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, flipped.data());
    GLint filter = texture.pointFilter ? GL_NEAREST : GL_LINEAR;
    // GL's default minifying filter expects mipmaps. Only level 0 exists here, so without this the
    // texture would be incomplete and not sample its image.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Read before the move, which leaves gpu null.
    GLuint id = gpu->id;
    texture.gpu = std::move(gpu);
    return id;
}
