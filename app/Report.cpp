/*
 * Gathers the figures of a finished run into one JSON object and writes it to a file or stdout.
 * GameRun::Start probes the output paths with CanWriteOutput before the engine exists;
 * GameRun::Finish completes the RunStats, then calls BuildReport and WriteReport. BuildReport
 * fills the general sections itself and lets the Add functions put in theirs from the scene.
 */
#include "app/Report.h"
#include "app/StreamingReport.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/WorldReport.h"
#include "character/PlayerReport.h"
#include "creatures/CreatureReport.h"
#include "engine/Engine.h"
#include "shell/ShellReport.h"
#include "shell/WorldStoreReport.h"

namespace {
// Resident now, from /proc (0 where there is none).
double RssMiB() {
    // The second number in statm counts resident pages, hence the page size: 25600 pages of 4096
    // bytes are 100 MiB.
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// `ru` starts zeroed, so a failed call would give 0.
double PeakRssMiB() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}
}  // namespace

nlohmann::json BuildReport(Engine& engine, const RunStats& stats, const WorldKeeping* keeping) {
    nlohmann::json r;
    r["frames"] = stats.frames;
    r["game_time"] = engine.time.time;
    r["scene"] = engine.scene().name();

    // Objects already marked for destruction or not active are left out, so the counts are of what
    // is live at the end.
    std::map<std::string, int> tags;
    for (auto& o : engine.scene().objects())
        if (!o->destroyPending() && o->activeInHierarchy()) ++tags[o->tag()];
    r["objects_by_tag"] = tags;
    r["saved_keys"] = engine.keys.All();
    r["log_lines"] = engine.log.lineCount();

    // This assigns the whole object, as "memory" does below. Both must come before AddWorldReport,
    // which adds keys of its own to them.
    r["timing"] = {
        {"wall_s", stats.wallSeconds},
        {"cpu_s", stats.cpuSeconds},
        {"max_frame_ms", stats.frameMs.max()},
        {"p99_frame_ms", stats.frameMs.Percentile(0.99)},
        {"median_frame_ms", stats.frameMs.Percentile(0.5)},
        {"max_frame_interval_ms", stats.frameIntervalMs.max()},
        {"p99_frame_interval_ms", stats.frameIntervalMs.Percentile(0.99)},
        {"median_frame_interval_ms", stats.frameIntervalMs.Percentile(0.5)},
        {"draw_calls_median", stats.drawCalls.Percentile(0.5)},
        {"draw_ranges_median", stats.drawRanges.Percentile(0.5)},
        {"triangles_median", stats.triangles.Percentile(0.5)},
    };
    // A run that ended while loading lacks these keys altogether. The frame that ends the loading
    // is not among the played ones: if it is the 120th of 300, 180 are.
    if (stats.loadEndWallSeconds) {
        // Frames after the loading screen: what playing costs.
        r["timing"]["load_end_wall_s"] = *stats.loadEndWallSeconds;
        r["timing"]["played_median_frame_ms"] = stats.playedFrameMs.Percentile(0.5);
        r["timing"]["played_p99_frame_ms"] = stats.playedFrameMs.Percentile(0.99);
        r["timing"]["played_max_frame_ms"] = stats.playedFrameMs.max();
        r["timing"]["played_frames"] = stats.playedFrameMs.count();
    }
    r["memory"] = {{"peak_rss_mib", PeakRssMiB()}, {"rss_mib", RssMiB()}};
    AddWorldReport(engine.scene(), r);  // world, world_hash, generation timings
    AddShellReport(engine.scene(), r);  // shell, ads
    AddPlayerReport(engine.scene(), r);
    AddCreatureReport(engine.scene(), r);   // creatures
    AddStreamingReport(engine.scene(), r);  // streaming
    AddWorldStoreReport(engine.scene(), keeping, r);
    // Counted whether heard or not: headless runs have no device.
    const Audio& audio = engine.audio;
    // "heard" reflects the device, mute and volume as they are now, not over the whole run.
    r["sounds"] = {{"played", audio.played()},
                   {"heard", audio.hasSink() && !audio.muted() && audio.volume() > 0},
                   {"volume", audio.volume()},
                   {"muted", audio.muted()}};
    return r;
}

bool CanWriteOutput(const std::string& flag, const std::string& target, std::string& error) {
    if (target == "-") return true;
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) {
        error = flag + ": " + target + " is a folder, not a file";
        return false;
    }
    // Noted before the probe, because opening for append creates a missing file.
    const bool existed = std::filesystem::exists(target, ec);
    // The stream only says that it failed; clearing errno keeps an older error out of the message.
    errno = 0;
    {
        // Append mode leaves an existing file's contents alone. The inner block closes the probe
        // before the file may be removed.
        std::ofstream probe(target, std::ios::binary | std::ios::app);
        if (!probe) {
            error = flag + ": cannot write " + target + " (" +
                    (errno ? std::strerror(errno) : "unknown error") + ")";
            return false;
        }
    }
    if (!existed) std::filesystem::remove(target, ec);
    return true;
}

bool WriteReport(const nlohmann::json& report, const std::string& target, std::string& error) {
    // The text is complete before the target is opened, since opening truncates it.
    std::string text = report.dump(2) + "\n";
    if (target == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    // The flush is tested too, because a full disk may only show once the buffer is written out.
    if (!out || !(out << text) || !out.flush()) {
        error = "--report: cannot write " + target;
        return false;
    }
    return true;
}
