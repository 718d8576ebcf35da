// Reading a kept world back: the file of a world with many edited columns,
// each holding its grass (kept with its first edit) and a few of the
// player's cells, read whole and renumbered for the block set.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "services/Log.h"
#include "world/KeptWorldFile.h"

namespace {

constexpr int GRASS_CELLS = 256;  // one per cell of a column's surface
constexpr int PLAYER_CELLS = 8;
const std::vector<std::string> NAMES = {"", "Stone", "Grass", "Dirt", "Brick"};

// A kept world of `columns` edited columns in a file of its own.
struct KeptFile {
    std::filesystem::path path;
    explicit KeptFile(int columns)
        : path(std::filesystem::temp_directory_path() /
               ("vexlings-bench-kept-" + std::to_string(::getpid()) + ".sqlite")) {
        std::filesystem::remove(path);
        Log log;
        log.SetEcho(false);
        KeptWorldFile file(path, log);
        file.Create(1, NAMES);
        const int side = 100;
        std::vector<ColumnEdits::Cells> cells(static_cast<size_t>(columns));
        std::vector<std::pair<std::pair<int, int>, const ColumnEdits::Cells*>> rows;
        for (int i = 0; i < columns; ++i) {
            const int cx = i % side - side / 2, cz = i / side - side / 2;
            for (int c = 0; c < GRASS_CELLS; ++c)
                cells[size_t(i)][ColumnEdits::Key({c % 16, 60 + c % 7, c / 16})] = 2 << 2;
            for (int c = 0; c < PLAYER_CELLS; ++c)
                cells[size_t(i)][ColumnEdits::Key({c, 70 + c, 3})] = 4 << 2;
            rows.push_back({{cx, cz}, &cells[size_t(i)]});
        }
        file.WriteColumns(rows);
    }
    ~KeptFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        std::filesystem::remove(path.string() + "-wal", ignored);
        std::filesystem::remove(path.string() + "-shm", ignored);
    }
};

void BM_KeptWorldLoad(benchmark::State& state) {
    const KeptFile kept(int(state.range(0)));
    Log log;
    log.SetEcho(false);
    for (auto _ : state) {
        KeptWorldFile file(kept.path, log);
        std::optional<KeptWorldFile::World> world = file.Load();
        int dropped = 0;
        auto columns = KeptWorldFile::Translate(*world, NAMES, dropped);
        benchmark::DoNotOptimize(columns);
        if (columns.size() != size_t(state.range(0))) state.SkipWithError("columns lost");
    }
}
BENCHMARK(BM_KeptWorldLoad)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
