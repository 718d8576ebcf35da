#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "TempDir.h"

// Whether one of a report's name lists (e.g. shell.ui_drawn) holds `name`.
inline bool ListsName(const nlohmann::json& names, const std::string& name) {
    for (const auto& n : names)
        if (n == name) return true;
    return false;
}
inline bool UiDrawn(const nlohmann::json& report, const std::string& name) {
    return ListsName(report["shell"]["ui_drawn"], name);
}
inline bool TextShown(const nlohmann::json& report, const std::string& name) {
    return ListsName(report["shell"]["texts_shown"], name);
}

// A run of the game binary with a fresh data directory of its own, its report
// in a file and, if given, an input script. It starts at once, so several can
// run side by side; Wait() collects its output (stdout and stderr).
class GameProcess {
public:
    // `prepare`, if given, fills the data directory before the game starts.
    GameProcess(const std::string& name, const std::string& args, const std::string& script = "",
                const std::function<void(const std::filesystem::path&)>& prepare = {})
        : dir_(name) {
        if (prepare) {
            std::filesystem::create_directories(dir_ / "data");
            prepare(dir_ / "data");
        }
        std::string cmd = std::string(VEXLINGS_BIN) + " --data-dir " + (dir_ / "data").string() +
                          " --report " + (dir_ / "report.json").string();
        if (!script.empty()) {
            std::ofstream(dir_ / "script.txt") << script;
            cmd += " --input-script " + (dir_ / "script.txt").string();
        }
        cmd += " " + args + " 2>&1";  // last, so a flag missing its value sees none
        pipe_ = popen(cmd.c_str(), "r");
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;
    ~GameProcess() {
        if (pipe_) pclose(pipe_);
    }

    // The exit code; -1 if it did not exit normally.
    int Wait() {
        if (!pipe_) return code_;
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), pipe_)) > 0) output_.append(buf.data(), n);
        const int status = pclose(pipe_);
        pipe_ = nullptr;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return code_;
    }
    // The report written at exit; a discarded value if there is none.
    nlohmann::json Report() const {
        std::ifstream in(dir_ / "report.json");
        return nlohmann::json::parse(in, nullptr, false);
    }
    const std::string& output() const { return output_; }
    const std::filesystem::path& dir() const { return dir_.path(); }

private:
    TempDir dir_;
    FILE* pipe_ = nullptr;
    std::string output_;
    int code_ = -1;
};
