#include "app/Report.h"
#include "app/StreamingReport.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

#include "app/WorldReport.h"
#include "character/PlayerReport.h"
#include "platform/Engine.h"
#include "shell/ShellReport.h"

namespace {
template <class T>
double Percentile(std::vector<T> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = size_t(p * double(v.size() - 1) + 0.5);
    return double(v[std::min(i, v.size() - 1)]);
}

double PeakRssMiB() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}
}  // namespace

nlohmann::json BuildReport(Engine& engine, const RunStats& stats) {
    nlohmann::json r;
    r["frames"] = stats.frames;
    r["game_time"] = engine.time.time;
    r["scene"] = engine.scene().name();

    std::map<std::string, int> tags;
    for (auto& o : engine.scene().objects())
        if (!o->destroyPending() && o->activeInHierarchy()) ++tags[o->tag()];
    r["objects_by_tag"] = tags;
    r["saved_keys"] = engine.keys.All();
    r["log_lines"] = engine.log.lineCount();

    double maxMs =
        stats.frameMs.empty() ? 0 : *std::max_element(stats.frameMs.begin(), stats.frameMs.end());
    r["timing"] = {
        {"wall_s", stats.wallSeconds},
        {"cpu_s", stats.cpuSeconds},
        {"max_frame_ms", maxMs},
        {"p99_frame_ms", Percentile(stats.frameMs, 0.99)},
        {"median_frame_ms", Percentile(stats.frameMs, 0.5)},
        {"draw_calls_median", Percentile(stats.drawCalls, 0.5)},
        {"triangles_median", Percentile(stats.triangles, 0.5)},
    };
    r["memory"] = {{"peak_rss_mib", PeakRssMiB()}};
    AddWorldReport(engine.scene(), r);      // world, world_hash, generation timings
    AddShellReport(engine.scene(), r);      // shell, ads
    AddPlayerReport(engine.scene(), r);
    AddStreamingReport(engine.scene(), r);  // streaming
    return r;
}

bool WriteReport(const nlohmann::json& report, const std::string& target, std::string& error) {
    std::string text = report.dump(2) + "\n";
    if (target == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text) || !out.flush()) {
        error = "--report: cannot write " + target;
        return false;
    }
    return true;
}
