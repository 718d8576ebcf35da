/*
 * Keeps a generated world as its seed, the columns the player edited and the player's own state.
 * Awake restores kept edits into the generator, continues or creates the file and hooks the edit
 * callback. After that, edited columns gather in dirty_ until Flush writes them, called from
 * Update, OnDestroy and SetKept. While kept_ is false nothing is marked or written. The callback
 * is hooked up after the restore, so putting old columns back cannot mark them as new edits.
 */
#include "shell/WorldKeeper.h"

#include <map>

#include "character/Builder.h"
#include "character/MouseLook.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "generation/WorldGenerator.h"
#include "services/Random.h"
#include "shell/GUIManager.h"
#include "shell/WorldKeeping.h"
#include "world/Block.h"
#include "world/BlockSet.h"
#include "world/Map.h"

// A kept seed wins, and an untouched generator keeps its own. Otherwise a new seed is built from
// two draws, the first in the upper 32 bits. Reseeding happens in all three cases, so the
// generator starts from exactly the seed returned.
uint64_t WorldKeeper::SeedWorld(Random& random, const std::optional<KeptWorldFile::World>& kept) {
    uint64_t seed = random.seed();
    if (kept)
        seed = kept->seed;
    else if (!random.untouched())
        seed = uint64_t(uint32_t(random.Range(0, INT32_MAX))) << 32 ^
               uint64_t(uint32_t(random.Range(0, INT32_MAX)));
    random.Reseed(seed);
    return seed;
}

std::vector<std::string> WorldKeeper::BlockNames(const BlockSet& set) {
    // Entry 0 is the empty name, so the block at index i of the set has number i + 1. Repeated
    // names get a count: two blocks called "Stone" become "Stone" and "Stone#2".
    std::vector<std::string> names{""};
    std::map<std::string, int> seen;
    for (const auto& block : set.GetBlocks()) {
        const int n = ++seen[block->GetName()];
        names.push_back(n == 1 ? block->GetName() : block->GetName() + "#" + std::to_string(n));
    }
    return names;
}

const KeptWorldFile* WorldKeeper::file() const {
    return keeping && keeping->file ? keeping->file.get() : nullptr;
}

void WorldKeeper::Awake() {
    streamer_ = gameObject().GetComponent<WorldGenerator>();
    const Map* map = streamer_ ? streamer_->GetMap() : nullptr;
    if (!streamer_ || !map || !map->GetBlockSet() || !keeping || !keeping->file) return;
    names_ = BlockNames(*map->GetBlockSet());
    ColumnEdits& edits = streamer_->GetEdits();
    KeptWorldFile& f = *keeping->file;
    if (continued) {
        int dropped = 0;
        for (auto& [column, cells] : KeptWorldFile::Translate(*continued, names_, dropped))
            edits.Restore(column.first, column.second, std::move(cells));
        if (dropped > 0)
            engine().log.Warning("kept world: " + std::to_string(dropped) +
                                 " cells of blocks this block set lacks are left as generated");
        kept_ = f.Continue(names_);
    } else if (keeping->keepNew) {
        kept_ = f.Create(seed, names_);
    }
    // The request is used up here, so it does not carry over to the next world.
    keeping->keepNew = false;
    // The callback captures this component, so OnDestroy has to clear it.
    edits.onColumnEdited = [this](int cx, int cz) {
        if (kept_) dirty_.insert({cx, cz});
    };
}

void WorldKeeper::Start() {
    if (!continued || !continued->player) return;
    // The selected block goes back by its name in the numbering.
    GameObject* p = player.get();
    Builder* builder = p ? p->GetComponent<Builder>() : nullptr;
    const Map* map = streamer_ ? streamer_->GetMap() : nullptr;
    if (!builder || !map || !map->GetBlockSet()) return;
    const auto& blocks = map->GetBlockSet()->GetBlocks();
    // Starting at 1 skips the empty name, so a player stored with no block selects nothing.
    for (size_t i = 1; i < names_.size(); ++i)
        if (names_[i] == continued->player->block) builder->SetSelectedBlock(blocks[i - 1].get());
}

// Whatever is absent, such as the camera or a selected block, leaves its field at the default.
KeptWorldFile::Player WorldKeeper::PlayerNow() const {
    KeptWorldFile::Player out;
    const GameObject* p = player.get();
    if (!p) return out;
    const glm::dvec3 pos = scene().WorldPosition(p->transform().position());
    out.x = pos.x, out.y = pos.y, out.z = pos.z;
    if (const auto* look = p->GetComponent<MouseLook>()) out.yaw = look->angles.y;
    if (const GameObject* c = camera.get())
        if (const auto* look = c->GetComponent<MouseLook>()) out.pitch = look->angles.x;
    if (const auto* builder = p->GetComponent<Builder>())
        if (const Block* b = builder->GetSelectedBlock()) {
            // Block ids count from 0 but names_ has the empty entry first, so id 4 is found at
            // names_[5].
            const size_t i = size_t(b->GetBlockId()) + 1;
            if (i < names_.size()) out.block = names_[i];
        }
    return out;
}

void WorldKeeper::Flush(bool withPlayer) {
    if (!kept_ || !keeping || !keeping->file || !streamer_) return;
    KeptWorldFile& f = *keeping->file;
    if (!dirty_.empty()) {
        // Holds pointers into the edit store, not copies, so the list is good only within this
        // call.
        std::vector<std::pair<std::pair<int, int>, const ColumnEdits::Cells*>> columns;
        for (const auto& [cx, cz] : dirty_)
            columns.push_back({{cx, cz}, streamer_->GetEdits().Find(cx, cz)});
        // A write that fails stays due, and is tried again with the player's.
        if (f.WriteColumns(columns)) dirty_.clear();
    }
    if (withPlayer) f.WritePlayer(PlayerNow());
}

void WorldKeeper::Update() {
    if (!kept_) return;
    const bool paused = GUIManager::IsPause(engine());
    // Unscaled time, because a pause slows game time to almost nothing and the interval would
    // hardly advance.
    sincePlayer_ += engine().time.unscaledDeltaTime;
    // Besides the regular interval, the player is stored once on the frame a pause begins, not on
    // each paused frame.
    const bool playerDue = sincePlayer_ >= PLAYER_SECONDS || (paused && !wasPaused_);
    wasPaused_ = paused;
    // A failing file is retried with the player's store, not every frame.
    if (!dirty_.empty() && (keeping->file->writing() || playerDue)) Flush(false);
    if (playerDue) {
        sincePlayer_ = 0;
        Flush(true);
    }
}

void WorldKeeper::OnDestroy() {
    Flush(true);
    if (streamer_) streamer_->GetEdits().onColumnEdited = nullptr;
}

bool WorldKeeper::SetKept(bool on) {
    // With nothing to do or no way to do it, the result tells whether the wanted state already
    // holds.
    if (on == kept_ || !keeping || !keeping->file || !streamer_) return on == kept_;
    KeptWorldFile& f = *keeping->file;
    if (!on) {
        kept_ = false;
        dirty_.clear();
        f.Forget();
        return true;
    }
    if (!f.Create(seed, names_)) return false;
    kept_ = true;
    // Edits made while the world was not kept were never marked, so every edited column is marked
    // now for the new file.
    streamer_->GetEdits().ForEachColumn([&](int cx, int cz, const ColumnEdits::Cells&) {
        dirty_.insert({cx, cz});
    });
    Flush(true);
    // True means the file was created; columns that failed to write stay in dirty_ for Update to
    // retry.
    return true;
}
