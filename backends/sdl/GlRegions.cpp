/*
 * Packs the quads of many chunk meshes into shared GPU buffers and turns the visible ones into few
 * draws. Sync files a mesh's submeshes into arenas by parent, region and material, and leaves a
 * Member on the mesh that owns its ranges; Show notes which ranges are in view, and TakeDraws
 * sorts and joins them, then starts the next frame. Members hold arenas by shared pointer and the
 * table holds them weakly, so an arena goes with its last range. Ranges move when an arena
 * repacks, so places are looked up through handles.
 */
#include "backends/sdl/GlRegions.h"

#include <algorithm>

#include "backends/sdl/GlShaders.h"
#include "engine/GameObject.h"
#include "engine/MeshRegion.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneCulling.h"

namespace {

constexpr GLsizeiptr VERTEX_BYTES = 4 * sizeof(PackedVertex);  // a quad's
constexpr GLsizeiptr LIGHT_BYTES = 4 * sizeof(PackedLight);
constexpr uint32_t QUAD_STEP = 256;     // arena sizes are multiples of this
constexpr uint32_t MIN_QUADS = 1024;    // an arena's first size at the least
constexpr uint32_t PRUNE_FRAMES = 256;  // how often gone arenas leave the table
// Quads out of view (or holes) between ranges in view that are drawn rather
// than split the draw: hidden quads cost little beside a draw call.
constexpr uint32_t MERGE_GAP = 256;

// Rounds up to whole steps: 1000 becomes 1024, 1024 stays, 1025 becomes 1280.
uint32_t RoundUp(uint32_t quads) { return (quads + QUAD_STEP - 1) / QUAD_STEP * QUAD_STEP; }

// A quad drawn from both sides keeps its back as its own four vertices in
// the other order: the shared pattern winds every quad alike.
constexpr int FORWARD[4] = {0, 1, 2, 3}, BACKWARD[4] = {0, 3, 2, 1};

}  // namespace

// One region and material's buffers and the VAO that reads them. The GL objects are first made by
// Repack; until then their names are 0. Vertex and light buffers share one set of ranges, so a
// quad has the same index in both.
struct GlRegions::Arena {
    GlRegions* owner = nullptr;  // none once it is gone
    std::weak_ptr<GlContextToken> context;
    GLuint vao = 0, vertices = 0, lights = 0;
    RangeAllocator ranges;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};  // the region's, set when shown
    uint64_t shownFrame = 0;
    std::vector<std::pair<uint32_t, uint32_t>> shown;  // ranges in view this frame: begin, end

    ~Arena() {
        // With the context gone its GL names are gone too, and deleting them could hit another
        // context's objects.
        if (context.expired()) return;
        GLuint buffers[] = {vertices, lights};
        glDeleteBuffers(2, buffers);
        glDeleteVertexArrays(1, &vao);
    }

    RangeAllocator::Handle Allocate(uint32_t quads) {
        RangeAllocator::Handle h = ranges.Allocate(quads);
        if (h != RangeAllocator::NONE) return h;
        // Growth example: with a capacity of 1024, 900 used and 200 wanted, need is 1100, so the
        // new capacity is the largest of 1024, 1536 and 1100, which is 1536. With 700 used, need
        // is 900 and the capacity stays, as closing holes is enough.
        const uint32_t cap = ranges.capacity(), need = ranges.used() + quads;
        // Enough room in holes: close them; else half as much again.
        Repack(need <= cap ? cap : RoundUp(std::max({MIN_QUADS, cap + cap / 2, need})));
        return ranges.Allocate(quads);
    }

    void Free(RangeAllocator::Handle h) {
        // Read first, since the handle no longer names a range once freed.
        const uint32_t begin = ranges.Begin(h), size = ranges.Size(h);
        ranges.Free(h);
        // The bookkeeping above is done in any case; the GL work below needs both the context and
        // the owner's pattern and zero bytes.
        if (!owner || context.expired()) return;
        const uint32_t top = ranges.top(), holes = top - ranges.used();
        // Packs when holes make up at least 256 quads and over a third of the part in use: top 900
        // with 500 used leaves 400 holes, and 1200 exceeds 900.
        if (holes >= QUAD_STEP && holes * 3 > top) {
            // Mostly holes: pack, and give back room a shrunk region left.
            const uint32_t used = ranges.used();
            // Shrinks when under a third of the capacity is used: 500 of 2048 gives 1024, twice
            // the use rounded up. The slack keeps the next allocation from growing it straight
            // back.
            Repack(used * 3 < ranges.capacity() ? RoundUp(std::max(MIN_QUADS, used * 2))
                                                : ranges.capacity());
        } else if (begin < top) {
            // A single draw may span this hole to reach ranges on both sides, and the old quads
            // would show. Past top no draw reaches, so nothing needs clearing there.
            owner->Zero(vertices, begin, size);
        }
    }

    // Moves the kept ranges together into new buffers of the given capacity. Handles stay valid
    // but their Begin changes, so any offset read earlier is stale. Needs a live owner and
    // context.
    void Repack(uint32_t capacity) {
        const std::vector<RangeAllocator::Move> moves = ranges.Repack(capacity);
        const GLsizeiptr quads = GLsizeiptr(ranges.capacity());
        // A buffer of the new size with every kept range copied to its new place.
        auto moved = [&](GLuint from, GLsizeiptr quadBytes) {
            // A separate buffer is needed because old and new places can overlap, and GL refuses
            // overlapping copies within one buffer.
            GLuint to = 0;
            glGenBuffers(1, &to);
            glBindBuffer(GL_COPY_WRITE_BUFFER, to);
            glBufferData(GL_COPY_WRITE_BUFFER, quads * quadBytes, nullptr, GL_DYNAMIC_DRAW);
            glBindBuffer(GL_COPY_READ_BUFFER, from);
            // On the first call there is no old buffer and nothing to copy.
            if (from)
                for (const auto& m : moves)
                    glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER,
                                        GLintptr(m.from) * quadBytes, GLintptr(m.to) * quadBytes,
                                        GLsizeiptr(m.size) * quadBytes);
            return to;
        };
        const GLuint fresh[2] = {moved(vertices, VERTEX_BYTES), moved(lights, LIGHT_BYTES)};
        GLuint old[2] = {vertices, lights};
        glDeleteBuffers(2, old);
        vertices = fresh[0];
        lights = fresh[1];
        // The pattern must cover the whole capacity before a draw uses it. This can leave the
        // pattern's own VAO bound, so Point follows and binds the arena's.
        owner->EnsurePattern(ranges.capacity());
        Point();
    }

    // The VAO reads the present buffers and the shared pattern.
    void Point() {
        if (!vao) glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        // The attribute calls record the buffer bound at that moment, so new buffers take effect
        // only by pointing again.
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glEnableVertexAttribArray(PACKED_LOCATION);
        glVertexAttribIPointer(PACKED_LOCATION, 1, GL_UNSIGNED_INT, sizeof(PackedVertex), nullptr);
        glEnableVertexAttribArray(PACKED_UV_LOCATION);
        glVertexAttribIPointer(PACKED_UV_LOCATION, 2, GL_UNSIGNED_SHORT, sizeof(PackedVertex),
                               reinterpret_cast<const void*>(offsetof(PackedVertex, u)));
        glBindBuffer(GL_ARRAY_BUFFER, lights);
        glEnableVertexAttribArray(PACKED_LIGHT_LOCATION);
        glVertexAttribPointer(PACKED_LIGHT_LOCATION, 2, GL_UNSIGNED_BYTE, GL_FALSE,
                              sizeof(PackedLight), nullptr);
        // The element buffer binding is part of the VAO's state, so the arena's VAO must still be
        // bound here.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, owner->pattern_);
    }
};

// Hangs on the mesh as its GPU data. Destroying it, with the mesh or when Sync replaces it, gives
// its ranges back to the arenas.
struct GlRegions::Member : MeshGpuData {
    struct Part {
        std::shared_ptr<GlRegions::Arena> arena;
        RangeAllocator::Handle handle = RangeAllocator::NONE;
        uint32_t first = 0, quads = 0;  // in the mesh's quad list
    };
    std::weak_ptr<GlContextToken> context;
    std::vector<Part> parts;
    glm::vec3 offset{0.0f};
    // All ones stand for nothing sent yet.
    uint64_t geometryVersion = ~0ull, colorVersion = ~0ull;

    // Freeing may repack an arena, which is harmless to the parts still waiting because they hold
    // handles. Clearing the list then drops the arena references.
    void FreeParts() {
        for (Part& p : parts) p.arena->Free(p.handle);
        parts.clear();
    }
    ~Member() override { FreeParts(); }
};

size_t GlRegions::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.parent) ^ std::hash<const void*>()(k.material) * 31;
    for (int a = 0; a < 3; ++a) h = h * 1000003u ^ size_t(uint32_t(k.region[a]));
    return h;
}

GlRegions::GlRegions(std::shared_ptr<GlContextToken> context) : context_(std::move(context)) {
    glGenBuffers(1, &pattern_);
    glGenVertexArrays(1, &patternVao_);
}

GlRegions::~GlRegions() {
    // Meshes may outlive the renderer: their arenas free nothing through it.
    for (auto& [key, weak] : arenas_)
        if (std::shared_ptr<Arena> arena = weak.lock()) arena->owner = nullptr;
    glDeleteBuffers(1, &pattern_);
    glDeleteVertexArrays(1, &patternVao_);
}

// Sync reads chunkCell without checking it, so callers must ask this first.
bool GlRegions::Takes(const MeshRenderer& renderer, const Mesh& mesh) {
    return renderer.chunkCell && renderer.isStatic && mesh.isPacked();
}

// Grows the shared indices to at least double, so repeated small requests rebuild them rarely:
// 1536 wanted over 1024 gives 2048. Quad 1 has vertices 4 to 7 and indices 6, 5, 4, 7, 6, 4. The
// buffer keeps its name when refilled, so the VAOs of other arenas still point to it.
void GlRegions::EnsurePattern(uint32_t quads) {
    if (quads <= patternQuads_) return;
    patternQuads_ = std::max(quads, patternQuads_ * 2);
    std::vector<GLuint> indices;
    indices.reserve(size_t(patternQuads_) * 6);
    for (GLuint s = 0; s < patternQuads_ * 4; s += 4)
        indices.insert(indices.end(), {s + 2, s + 1, s, s + 3, s + 2, s});
    // An element buffer is bound through a VAO (and in WebGL only ever as one).
    glBindVertexArray(patternVao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pattern_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
}

void GlRegions::Zero(GLuint buffer, uint32_t first, uint32_t quads) {
    // Grows but does not shrink; resize fills new bytes with zero and nothing writes to them. Four
    // identical vertices make triangles without area.
    zeros_.resize(std::max(zeros_.size(), size_t(quads) * size_t(VERTEX_BYTES)));
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(first) * VERTEX_BYTES,
                    GLsizeiptr(quads) * VERTEX_BYTES, zeros_.data());
}

// Finds the live arena for a key or starts an empty one. An expired entry still in the table is
// reused.
std::shared_ptr<GlRegions::Arena> GlRegions::ArenaFor(const Key& key) {
    std::weak_ptr<Arena>& slot = arenas_[key];
    if (std::shared_ptr<Arena> arena = slot.lock()) return arena;
    auto arena = std::make_shared<Arena>();
    arena->owner = this;
    arena->context = context_;
    arena->material = key.material;
    slot = arena;
    return arena;
}

bool GlRegions::Sync(MeshRenderer& renderer, Mesh& mesh, int& colorUploads, int& geometryUploads,
                     const DrawItem* show) {
    if (mesh.vertexCount() == 0) return false;
    // Null when the mesh has no GPU data or holds another kind, such as that of a mesh drawn on
    // its own.
    auto* member = dynamic_cast<Member*>(mesh.gpu.get());
    // This renderer's context (compared without locking: no counts touched).
    if (member &&
        (member->context.owner_before(context_) || context_.owner_before(member->context)))
        member = nullptr;
    const bool geometryChanged = !member || member->geometryVersion != mesh.geometryVersion();
    if (geometryChanged) {
        // Without its CPU copy the mesh cannot be sent again; its owner rebuilds it.
        if (mesh.cpuDataReleased()) return false;
        if (!member) {
            auto fresh = std::make_unique<Member>();
            fresh->context = context_;
            member = fresh.get();
            mesh.gpu = std::move(fresh);
        }
        // Old ranges go first, so the new ones can take their room.
        member->FreeParts();
        const meshregion::Place place = meshregion::PlaceOf(*renderer.chunkCell);
        member->offset = place.offset;
        const Transform* parent = renderer.transform().parent();
        const auto& ends = mesh.subMeshEnds();
        const auto& quads = mesh.quads();
        const auto& vertices = mesh.packedVertices();
        // The chunk's slot in its region is six bits, two for each field: slot 27 gives low 3, u 2
        // and v 1. Spreading them over spare vertex bits lets chunks share a draw with no uniform
        // of their own.
        const uint32_t low = place.slot & 3, u = (place.slot >> 2) & 3, v = (place.slot >> 4) & 3;
        for (int i = 0; i < mesh.subMeshCount(); ++i) {
            // Ends are running totals in quads: with ends 10, 10 and 25, submesh 1 is empty and
            // submesh 2 covers quads 10 to 24.
            const uint32_t first = i == 0 ? 0 : ends[size_t(i) - 1], end = ends[size_t(i)];
            if (end == first || size_t(i) >= renderer.materials.size() ||
                !renderer.materials[size_t(i)])
                continue;
            auto arena = ArenaFor({parent, place.region, renderer.materials[size_t(i)].get()});
            const RangeAllocator::Handle h = arena->Allocate(end - first);
            stageVertices_.clear();
            for (uint32_t q = first; q < end; ++q) {
                // An entry is the quad's first vertex with a flag for reversed order mixed in, so
                // the flag must be masked off before indexing.
                const uint32_t s = quads[q] & ~packed::REVERSED;
                const int* order = quads[q] & packed::REVERSED ? BACKWARD : FORWARD;
                for (int k = 0; k < 4; ++k) {
                    PackedVertex pv = vertices[s + uint32_t(order[k])];
                    // Position bits are added with no clearing, so they must arrive as zero; u and
                    // v are cleared first.
                    pv.position |= low << meshregion::POSITION_SLOT_SHIFT;
                    pv.u = uint16_t((pv.u & ~meshregion::UV_SLOT_MASK) | u);
                    pv.v = uint16_t((pv.v & ~meshregion::UV_SLOT_MASK) | v);
                    stageVertices_.push_back(pv);
                }
            }
            glBindBuffer(GL_ARRAY_BUFFER, arena->vertices);
            glBufferSubData(GL_ARRAY_BUFFER, GLintptr(arena->ranges.Begin(h)) * VERTEX_BYTES,
                            GLsizeiptr(stageVertices_.size() * sizeof(PackedVertex)),
                            stageVertices_.data());
            member->parts.push_back({std::move(arena), h, first, end - first});
        }
        member->geometryVersion = mesh.geometryVersion();
        // The new ranges hold no light of this mesh yet, so the step below must send it even if
        // the light itself did not change.
        member->colorVersion = ~0ull;
        ++geometryUploads;
    }
    if (member->colorVersion != mesh.colorVersion()) {
        const auto& lights = mesh.packedLights();
        const auto& quads = mesh.quads();
        if (lights.size() == mesh.vertexCount())
            for (const Member::Part& p : member->parts) {
                stageLights_.clear();
                for (uint32_t q = p.first; q < p.first + p.quads; ++q) {
                    // Must follow the same vertex order as the geometry above, or a reversed quad
                    // would get its corners' light swapped.
                    const uint32_t s = quads[q] & ~packed::REVERSED;
                    const int* order = quads[q] & packed::REVERSED ? BACKWARD : FORWARD;
                    for (int k = 0; k < 4; ++k)
                        stageLights_.push_back(lights[s + uint32_t(order[k])]);
                }
                glBindBuffer(GL_ARRAY_BUFFER, p.arena->lights);
                glBufferSubData(
                    GL_ARRAY_BUFFER, GLintptr(p.arena->ranges.Begin(p.handle)) * LIGHT_BYTES,
                    GLsizeiptr(stageLights_.size() * sizeof(PackedLight)), stageLights_.data());
            }
        member->colorVersion = mesh.colorVersion();
        // A geometry upload brings its light along and counts once.
        if (!geometryChanged) ++colorUploads;
    }
    if (mesh.releaseAfterUpload) mesh.ReleaseCpuData();
    if (member->parts.empty()) return false;
    if (show) Show(*show, *member);
    return true;
}

void GlRegions::Show(const DrawItem& item, const Member& member) {
    for (const Member::Part& p : member.parts) {
        Arena& a = *p.arena;
        // The first chunk shown in an arena this frame resets its list and sets the shared model
        // matrix. frame_ starts at 1 and shownFrame at 0, so a new arena counts as not shown.
        if (a.shownFrame != frame_) {
            a.shownFrame = frame_;
            a.shown.clear();
            a.model = item.model;
            // Near-equal floats subtract exactly: the region's origin.
            a.model[3] -= item.model * glm::vec4(member.offset, 0.0f);
            shown_.push_back(&a);
        }
        const uint32_t begin = a.ranges.Begin(p.handle);
        a.shown.push_back({begin, begin + p.quads});
    }
}

// Fills counts_ and offsets_ afresh, so draws taken earlier lose their ranges. A draw names its
// ranges by index because the vectors may move while growing.
void GlRegions::TakeDraws(glm::vec3 camera, bool multi, std::vector<Draw>& out) {
    constexpr glm::vec3 CENTRE =
        glm::vec3(meshregion::ACROSS, meshregion::HIGH, meshregion::ACROSS) *
            (meshregion::CHUNK * 0.5f) -
        0.5f;
    constexpr GLsizei QUAD_INDICES = 6;
    counts_.clear();
    offsets_.clear();
    const uint32_t gap = multi ? 0 : MERGE_GAP;
    for (Arena* a : shown_) {
        const float distance = glm::length(glm::vec3(a->model * glm::vec4(CENTRE, 1.0f)) - camera);
        auto& ranges = a->shown;
        // Chunks arrive in culling order; joining needs them by place.
        std::sort(ranges.begin(), ranges.end());
        // A draw holding no range yet, its ranges to come from here.
        auto fresh = [&] {
            return Draw{a->vao, &a->model, a->material, uint32_t(counts_.size()), 0, 0, distance};
        };
        Draw d = fresh();
        // With a gap of 256, ranges 0-100, 300-400 and 900-950 become 0-400 and 900-950: 300 is
        // within 356, 900 is beyond 656. The second starts at byte 900 * 6 * 4 = 21600. With
        // multi-draw the gap is 0 and just touching ranges join.
        for (size_t i = 0; i < ranges.size();) {
            const uint32_t first = ranges[i].first;
            uint32_t end = ranges[i].second;
            for (++i; i < ranges.size() && ranges[i].first <= end + gap; ++i)
                end = std::max(end, ranges[i].second);
            const GLsizei count = GLsizei(end - first) * QUAD_INDICES;
            counts_.push_back(count);
            offsets_.push_back(
                reinterpret_cast<const void*>(uintptr_t(first) * QUAD_INDICES * sizeof(GLuint)));
            ++d.ranges;
            d.indices += count;
            if (!multi) {
                out.push_back(d);
                d = fresh();
            }
        }
        if (multi && d.ranges) out.push_back(d);
    }
    shown_.clear();
    // The new frame number makes every arena's shown list out of date without visiting them.
    if (++frame_ % PRUNE_FRAMES == 0)
        std::erase_if(arenas_, [](const auto& entry) { return entry.second.expired(); });
}

size_t GlRegions::arenaCount() const {
    size_t n = 0;
    // Expired entries stay in the table until the next pruning, so its size would count too many.
    for (const auto& [key, arena] : arenas_) n += !arena.expired();
    return n;
}
