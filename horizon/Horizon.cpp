#include "horizon/Horizon.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "engine/Tags.h"
#include "generation/WorldGenerator.h"
#include "horizon/FarPalette.h"
#include "horizon/SurfaceSampler.h"
#include "services/CpuClock.h"
#include "world/ChunkCoords.h"

namespace {
using Clock = WorkerPool::Clock;
// Without workers, while the streamer is idle, tiles are sampled a cell at a
// time with what is left of this much of a frame's step; a sampled tile's
// mesh (up to some 70 us) is made only with this much left, else next frame.
constexpr double INLINE_STEP_BUDGET_S = 0.0002;
constexpr double INLINE_BUILD_S = 0.0001;
constexpr int TILE_CELLS = FarLayout::CELLS * FarLayout::CELLS;
// Paced by frames: tiles posted each frame (one while the streamer works,
// more once it is idle), and taken that many frames later (waited for only
// if the workers are behind).
constexpr size_t FRAME_TILES = 4;
constexpr size_t STREAMING_FRAME_TILES = 1;
constexpr int64_t LAND_FRAMES = 8;
// Made tiles put in (hidden) per frame: within this budget, or this many in a replay.
constexpr double STAGE_BUDGET_S = 0.0002;
constexpr size_t STAGE_TILES = 4;
constexpr float FOG_EASE_S = 1.0f;  // the fog moves out over about this long
// Real columns are looked for this far past the kept ones.
constexpr int TRACK_MARGIN = 2;
// Tiles this many columns past the kept ones may still hold real columns
// before the next layout comes in.
constexpr int CUT_MARGIN = 3;
// How far (blocks) the camera may get from a layout's centre before the next
// layout is in: walls facing away from all of that are left out.
constexpr int AWAY_MARGIN = 48;
constexpr PackedLight SUN{0, 15 * packed::LIGHT_PER_LEVEL};

double WallSeconds() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

struct Horizon::Job {
    FarTileKey key;
    std::shared_ptr<const SurfaceSampler> sampler;
    std::shared_ptr<const FarPalette> palette;
    FarTileCells cells;
    FarTileMesh mesh;
    double cpuSeconds = 0;
    std::atomic<bool> taken{false};  // by the thread that makes it whole
    std::atomic<bool> done{false};
    int64_t landFrame = -1;  // paced by frames: the frame it may go in

    int sampled = 0;  // cells so far

    // Makes it whole unless another thread has taken it.
    void Run() {
        if (!taken.exchange(true, std::memory_order_acq_rel)) RunUntil(Clock::time_point::max());
    }
    // Samples cells until `deadline` and builds the mesh once all are in and
    // time is left for it; true when done.
    bool RunUntil(Clock::time_point deadline) {
        const double start = ThreadCpuSeconds();
        while (sampled < TILE_CELLS && Clock::now() < deadline)
            FarTileBuilder::SampleCell(key, *sampler, *palette, sampled++, cells);
        const bool build = sampled == TILE_CELLS &&
                           (deadline == Clock::time_point::max() ||
                            Clock::now() + WorkerPool::Seconds(INLINE_BUILD_S) < deadline);
        if (build) mesh = FarTileBuilder::Build(key, cells);
        cpuSeconds += ThreadCpuSeconds() - start;
        if (!build) return false;
        done.store(true, std::memory_order_release);
        return true;
    }
};

Horizon::~Horizon() = default;

void Horizon::Awake() {
    awakeWall_ = WallSeconds();
    // Tiles sit at their world places under this object; at minus the
    // scene's origin it puts them where the scene's positions are.
    if (!transform().parent()) transform().localPosition = -glm::vec3(scene().origin());
    if (const std::optional<int> r = engine().settings().horizon) SetRadius(*r);
}

void Horizon::SetRadius(int blocks) { radius = std::clamp(blocks, 0, MAX_RADIUS); }

void Horizon::Start() {
    WorldGenerator* streamer = scene().FindObjectOfType<WorldGenerator>();
    if (!streamer || !streamer->GetTerrainGenerator()) return;  // no world to draw the far part of
    streamer_ = streamer->ref<WorldGenerator>();
    TerrainGenerator& terrain = *streamer->GetTerrainGenerator();
    sampler_ = std::make_shared<const SurfaceSampler>(terrain);
    auto palette = std::make_shared<const FarPalette>(sampler_->Blocks());
    material_ = std::make_shared<Material>();
    material_->name = "Horizon";
    material_->mainTexture = palette->texture();
    palette_ = std::move(palette);
    // The streamer's pool: asking for its thread count makes no new one.
    pool_ = &engine().Workers(streamer->GetThreads());
    if (GameObject* o = scene().FindWithTag(Tag::MainCamera))
        if (Camera* c = o->GetComponent<Camera>()) camera_ = c->ref<Camera>();
    fog_ = WorldGenerator::FogDistance(streamer->viewDistance);
    StartCoroutine(Tend());
}

Routine Horizon::Tend() {
    // After every frame's updates and the streamer's mesh installs, so a
    // column is cut out in the frame its meshes first show.
    for (;;) {
        co_await NextFrame{};
        Step();
    }
}

void Horizon::Step() {
    WorldGenerator* streamer = streamer_.get();
    if (!streamer || !sampler_) return;
    const double start = ThreadCpuSeconds();
    const Clock::time_point stepEnd = Clock::now() + WorkerPool::Seconds(INLINE_STEP_BUDGET_S);
    ++frame_;
    const Camera* camera = camera_.get();
    if (camera && radius > 0) {
        const glm::dvec3 p = scene().WorldPosition(camera->transform().position());
        const Vector3i column = WorldGenerator::CameraColumn(p.x, p.z);
        if (column != layoutColumn_ || radius != layoutRadius_ ||
            streamer->viewDistance != layoutView_)
            Relayout(column);
        Dispatch();
        SwapIfReady();
        TrackRealColumns(column);
        stats_.quads = 0;
        stats_.tilesShown = 0;
        for (auto& [key, tile] : drawn_) {
            if (tile.dirty) Cut(tile, true);
            if (const GameObject* o = tile.object.get(); o && o->activeSelf()) {
                ++stats_.tilesShown;
                if (const auto* f = o->GetComponent<MeshFilter>(); f && f->mesh)
                    stats_.quads += int64_t(f->mesh->triangleCount() / 2);
            }
        }
        // Last, so the sampling takes only what this step left of its budget.
        if (!streamer->pacedByFrames && pool_->threads() == 0) SampleInline(stepEnd);
    } else if (!drawn_.empty() || !jobs_.empty()) {
        Clear();
    }
    UpdateFog();
    const double spent = ThreadCpuSeconds() - start;
    stats_.mainCpu += spent;
    // A replay may wait here for workers that are behind: not main-thread work.
    if (!streamer->pacedByFrames) stats_.mainMaxMs = std::max(stats_.mainMaxMs, spent * 1000.0);
}

void Horizon::Relayout(const Vector3i& column) {
    WorldGenerator& streamer = *streamer_.get();
    layoutColumn_ = column;
    layoutRadius_ = radius;
    layoutView_ = streamer.viewDistance;
    const int edge = streamer.viewDistance * FarLayout::COLUMN;
    const int reach =
        (streamer.viewDistance + WorldGenerator::UNLOAD_MARGIN + CUT_MARGIN) * FarLayout::COLUMN;
    desired_ = FarLayout::Tiles(column.x * FarLayout::COLUMN + FarLayout::COLUMN / 2,
                                column.z * FarLayout::COLUMN + FarLayout::COLUMN / 2, radius, edge,
                                reach, AWAY_MARGIN);
    std::map<FarTileKey, std::shared_ptr<Job>> jobs;
    queue_.clear();
    for (auto it = staged_.begin(); it != staged_.end();) {
        if (std::find(desired_.begin(), desired_.end(), it->first) != desired_.end()) {
            ++it;
            continue;
        }
        if (GameObject* o = it->second.object.get()) scene().Destroy(*o);
        it = staged_.erase(it);
    }
    for (const FarTileKey& key : desired_) {
        if (drawn_.count(key) || staged_.count(key)) continue;
        auto it = jobs_.find(key);
        std::shared_ptr<Job> job = it != jobs_.end() ? it->second : nullptr;
        if (!job) {
            job = std::make_shared<Job>();
            job->key = key;
            job->sampler = sampler_;
            job->palette = palette_;
        }
        jobs[key] = job;
        const bool posted = std::find(inFlight_.begin(), inFlight_.end(), job) != inFlight_.end();
        if (!posted && !job->done.load(std::memory_order_acquire)) queue_.push_back(job);
    }
    jobs_ = std::move(jobs);
}

void Horizon::Dispatch() {
    const WorldGenerator& streamer = *streamer_.get();
    const bool streaming = streamer.GetPending() > 0;
    const bool workers = pool_->threads() > 0;
    if (streamer.pacedByFrames) {
        // A replay: the same tiles in the same frames on any machine.
        std::erase_if(inFlight_, [this](const auto& job) {
            if (job->landFrame > frame_) return false;
            // One no worker has started yet is made here rather than
            // waited for behind the streamer's jobs.
            job->Run();
            while (!job->done.load(std::memory_order_acquire)) std::this_thread::yield();
            return true;
        });
        // While the streamer works, one a frame: the far terrain is mostly
        // made by the time it is idle, however slow the frames.
        const size_t perFrame = streaming ? STREAMING_FRAME_TILES : FRAME_TILES;
        for (size_t n = 0; n < perFrame && !queue_.empty(); ++n) {
            std::shared_ptr<Job> job = queue_.front();
            queue_.pop_front();
            job->landFrame = frame_ + LAND_FRAMES;
            inFlight_.push_back(job);
            if (workers)
                pool_->PostLow([job] { job->Run(); });
            else
                job->Run();
        }
        return;
    }
    std::erase_if(inFlight_, [](const auto& j) { return j->done.load(std::memory_order_acquire); });
    if (workers) {
        // Behind the streamer's columns: one tile at a time while it works.
        const size_t limit = streaming ? 1 : size_t(pool_->threads());
        while (!queue_.empty() && inFlight_.size() < limit) {
            std::shared_ptr<Job> job = queue_.front();
            queue_.pop_front();
            inFlight_.push_back(job);
            pool_->PostLow([job] { job->Run(); });
        }
    }
}

void Horizon::SampleInline(Clock::time_point deadline) {
    if (streamer_.get()->GetPending() > 0) return;
    while (!queue_.empty() && Clock::now() < deadline) {
        if (!queue_.front()->RunUntil(deadline)) return;  // out of time
        queue_.pop_front();
    }
}

bool Horizon::IsFilled() const {
    if (desired_.empty()) return false;
    for (const FarTileKey& key : desired_)
        if (!drawn_.count(key)) return false;
    return drawn_.size() == desired_.size();
}

void Horizon::SwapIfReady() {
    if (desired_.empty() || IsFilled()) return;
    // Made tiles go in hidden, a few a frame, so their copies and uploads
    // spread over frames.
    const bool paced = streamer_.get()->pacedByFrames;
    const Clock::time_point deadline = Clock::now() + WorkerPool::Seconds(STAGE_BUDGET_S);
    size_t staged = 0;
    for (const FarTileKey& key : desired_) {
        if (drawn_.count(key) || staged_.count(key)) continue;
        auto it = jobs_.find(key);
        if (it == jobs_.end() || !it->second->done.load(std::memory_order_acquire)) continue;
        if (paced && it->second->landFrame > frame_) continue;
        if (paced ? staged >= STAGE_TILES : staged > 0 && Clock::now() >= deadline) break;
        Job& job = *it->second;
        ++stats_.builds;
        stats_.buildCpu += job.cpuSeconds;
        Tile tile;
        tile.key = key;
        if (key.cuttable) tile.cells = std::make_unique<const FarTileCells>(job.cells);
        Install(tile);
        Cut(tile, false, &job.mesh);  // here, not in the frame the layout goes in
        staged_.emplace(key, std::move(tile));
        jobs_.erase(it);
        ++staged;
    }
    // Staged tiles are hidden: they follow the real columns here, a few a
    // frame, so the frame the layout goes in has no pieces to make.
    size_t recut = 0;
    for (auto& [key, tile] : staged_)
        if (tile.dirty && recut < STAGE_TILES) {
            Cut(tile, false);
            ++recut;
        }
    for (const FarTileKey& key : desired_)
        if (!drawn_.count(key) && !staged_.count(key)) return;
    for (const auto& [key, tile] : staged_)
        if (tile.dirty) return;
    // The whole layout at once: old tiles go in the frame new ones show.
    std::map<FarTileKey, Tile> next;
    for (const FarTileKey& key : desired_) {
        auto it = drawn_.find(key);
        if (it == drawn_.end()) {
            it = staged_.find(key);
            Cut(it->second, true);
        }
        next.emplace(key, std::move(it->second));
    }
    for (const FarTileKey& key : desired_) drawn_.erase(key);
    for (auto& [key, tile] : drawn_)
        if (GameObject* o = tile.object.get()) scene().Destroy(*o);
    drawn_ = std::move(next);
    staged_.clear();
    jobs_.clear();
    stats_.tiles = int(drawn_.size());
    stats_.cpuBytes = 0;
    for (const auto& [key, tile] : drawn_)
        if (tile.cells) stats_.cpuBytes += sizeof(FarTileCells);
    if (!stats_.filledSeconds) stats_.filledSeconds = WallSeconds() - awakeWall_;
}

void Horizon::Install(Tile& tile) {
    const FarTileKey& key = tile.key;
    std::string name = "Far ";
    name.append(std::to_string(key.level)).append(" ");
    name.append(std::to_string(key.tx)).append(" ").append(std::to_string(key.tz));
    GameObject& object = scene().CreateObject(std::move(name), &gameObject());
    object.transform().localPosition = FarTileBuilder::Position(key);
    object.transform().localScale = FarTileBuilder::Scale(key);
    object.AddComponent<MeshFilter>();
    auto& drawer = object.AddComponent<MeshRenderer>();
    drawer.castShadows = false;
    drawer.receiveShadows = false;
    drawer.isStatic = true;
    drawer.materials = {material_};
    object.SetActive(false);  // until its layout goes in
    tile.object = object.ref();
    tile.cut.clear();  // no mesh yet: the first cut gives it one
    tile.dirty = true;
}

bool Horizon::Covers(const FarTileKey& key, int cx, int cz) const {
    const int w = FarLayout::Width(key.level);
    const int x0 = FarLayout::Origin(key.level, key.tx), z0 = FarLayout::Origin(key.level, key.tz);
    const int bx = cx * FarLayout::COLUMN, bz = cz * FarLayout::COLUMN;
    return bx < x0 + w && bx + FarLayout::COLUMN > x0 && bz < z0 + w && bz + FarLayout::COLUMN > z0;
}

void Horizon::TrackRealColumns(const Vector3i& column) {
    const WorldGenerator& streamer = *streamer_.get();
    const WorldGenerator::ColumnLog& commits = streamer.GetCommits();
    const WorldGenerator::ColumnLog& unloads = streamer.GetUnloads();
    std::vector<std::pair<int, int>> changed;
    if (!commits.Holds(commitsSeen_) || !unloads.Holds(unloadsSeen_)) {
        // First, or too long without a look: every column near is looked at.
        const int r = streamer.viewDistance + WorldGenerator::UNLOAD_MARGIN + TRACK_MARGIN;
        std::set<std::pair<int, int>> real;
        waiting_.clear();
        for (int z = column.z - r; z <= column.z + r; ++z)
            for (int x = column.x - r; x <= column.x + r; ++x) {
                if (!streamer.IsColumnBuilt(x, z)) continue;
                if (real_.count({x, z}) || streamer.IsColumnReady(x, z))
                    real.insert({x, z});
                else
                    waiting_.insert({x, z});
            }
        std::set_symmetric_difference(real.begin(), real.end(), real_.begin(), real_.end(),
                                      std::back_inserter(changed));
        real_ = std::move(real);
    } else {
        // Unloads first: a column unloaded and built again since waits for
        // its new meshes.
        for (int64_t n = unloadsSeen_; n < unloads.count; ++n) {
            const std::pair<int, int> c = unloads.At(n);
            if (real_.erase(c)) changed.push_back(c);
            waiting_.erase(c);
        }
        for (int64_t n = commitsSeen_; n < commits.count; ++n) {
            const std::pair<int, int> c = commits.At(n);
            if (streamer.IsColumnBuilt(c.first, c.second) && !real_.count(c)) waiting_.insert(c);
        }
    }
    commitsSeen_ = commits.count;
    unloadsSeen_ = unloads.count;
    // Real from its first full mesh until it unloads: an edit's rebuild
    // does not bring the far tile back.
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (!streamer.IsColumnReady(it->first, it->second)) {
            ++it;
            continue;
        }
        real_.insert(*it);
        changed.push_back(*it);
        it = waiting_.erase(it);
    }
    for (const auto& [x, z] : changed)
        for (auto* tiles : {&drawn_, &staged_})
            for (auto& [key, tile] : *tiles)
                if (Covers(key, x, z)) tile.dirty = true;
}

void Horizon::Cut(Tile& tile, bool show, const FarTileMesh* made) {
    tile.dirty = false;
    const FarTileKey& key = tile.key;
    const int units = FarTileBuilder::UnitsPerSide(key);
    const int unitBlocks = FarLayout::Width(key.level) / units;
    const int x0 = FarLayout::Origin(key.level, key.tx), z0 = FarLayout::Origin(key.level, key.tz);
    std::vector<bool> cut(size_t(units * units), false);
    for (int uz = 0; uz < units; ++uz)
        for (int ux = 0; ux < units; ++ux) {
            // Cut where every column the unit covers is real.
            const int ax = FloorDiv(x0 + ux * unitBlocks, FarLayout::COLUMN);
            const int az = FloorDiv(z0 + uz * unitBlocks, FarLayout::COLUMN);
            const int n = std::max(1, unitBlocks / FarLayout::COLUMN);
            bool all = !real_.empty() && size_t(n) * size_t(n) <= real_.size();
            for (int dz = 0; dz < n && all; ++dz)
                for (int dx = 0; dx < n && all; ++dx) all = real_.count({ax + dx, az + dz}) > 0;
            cut[size_t(uz * units + ux)] = all;
        }
    const bool none = std::all_of(cut.begin(), cut.end(), [](bool c) { return c; });
    GameObject* object = tile.object.get();
    if (!object) return;
    object->SetActive(show && !none);
    if (cut == tile.cut) return;
    tile.cut = cut;
    auto* filter = object->GetComponent<MeshFilter>();
    auto* drawer = object->GetComponent<MeshRenderer>();
    if (!filter || !drawer) return;
    const bool whole = std::none_of(cut.begin(), cut.end(), [](bool c) { return c; });
    const FarTileMesh* mesh = whole ? made : nullptr;
    FarTileMesh pieces;
    if (!tile.cells) {
        // Never cut: its whole mesh once.
        if (!made) return;
        mesh = made;
    } else if (none) {
        // Wholly under real columns: the mesh goes; the cells make it again
        // when a column unloads.
        filter->mesh.reset();
        return;
    } else if (!mesh) {
        // Only the pieces left go to the GPU, closed where cut ones were.
        pieces = FarTileBuilder::Build(key, *tile.cells, cut);
        mesh = &pieces;
    }
    if (sunLit_.size() < mesh->vertices.size()) sunLit_.resize(mesh->vertices.size(), SUN);
    if (!filter->mesh) filter->mesh = std::make_unique<Mesh>();
    filter->mesh->SetPacked(mesh->vertices, std::span(sunLit_.data(), mesh->vertices.size()),
                            {mesh->quads}, mesh->boundsMin, mesh->boundsMax);
    filter->mesh->releaseAfterUpload = true;
    drawer->MeshChanged();
}

void Horizon::Clear() {
    for (auto* tiles : {&drawn_, &staged_})
        for (auto& [key, tile] : *tiles)
            if (GameObject* o = tile.object.get()) scene().Destroy(*o);
    drawn_.clear();
    staged_.clear();
    jobs_.clear();
    queue_.clear();
    desired_.clear();
    layoutColumn_.reset();
    layoutRadius_ = -1;
    stats_.tiles = stats_.tilesShown = 0;
    stats_.quads = 0;
    stats_.cpuBytes = 0;
}

void Horizon::UpdateFog() {
    Camera* camera = camera_.get();
    const WorldGenerator* streamer = streamer_.get();
    if (!camera || !streamer) return;
    const float near = WorldGenerator::FogDistance(streamer->viewDistance);
    const float target = stats_.tilesShown > 0 || IsFilled() ? std::max(near, float(radius)) : near;
    const float dt = float(engine().time.unscaledDeltaTime);
    // At a steady pace, the whole way in about FOG_EASE_S.
    const float step = std::max(target, fog_) * dt / FOG_EASE_S;
    fog_ = fog_ < target ? std::min(target, fog_ + step) : std::max(target, fog_ - step);
    camera->farClip = std::max(near, fog_);
}

std::vector<Horizon::DrawnTile> Horizon::Drawn() const {
    std::vector<DrawnTile> out;
    for (const auto& [key, tile] : drawn_) out.push_back({key, tile.cut, tile.object.get()});
    return out;
}
