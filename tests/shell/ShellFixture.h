#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "services/Url.h"
#include "support/QuietConfig.h"

// An engine driven frame by frame, with keys tapped and buttons clicked the
// way the backends and input scripts do it. With `gui` the headless backend
// runs GUI frames on a 1280x720 screen.
class ShellFixture {
public:
    explicit ShellFixture(bool gui = true) {
        if (gui) {
            backend_ = CreateHeadlessBackend();
            engine.SetBackend(backend_.get());
        }
        engine.inputSource = [this](Input& input, int64_t) {
            for (Key k : held_) input.SetKey(k, false);
            held_.clear();
            for (Key k : taps_) {
                input.SetKey(k, true);
                held_.push_back(k);
            }
            taps_.clear();
            for (auto& name : clicks_) input.Click(name);
            clicks_.clear();
            input.SetMouseButton(0, mouseDown_);
            mouseDown_ = false;
        };
    }

    void Frame() { engine.Frame(dt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames for `seconds` of real time.
    void Seconds(double seconds) { Frames(int(seconds / dt + 0.5)); }
    void Tap(Key key) {
        taps_.push_back(key);
        Frame();
    }
    void Click(const std::string& objectName) {
        clicks_.push_back(objectName);
        Frame();
    }
    // A primary-button press at a screen point for one frame, then its release.
    void MouseClick(glm::vec2 at) {
        engine.input.mousePosition = at;
        mouseDown_ = true;
        Frame();
        Frame();
    }

    Engine engine{QuietConfig()};
    double dt = 1.0 / 60.0;

private:
    std::unique_ptr<Backend> backend_;
    std::vector<Key> taps_, held_;
    std::vector<std::string> clicks_;
    bool mouseDown_ = false;
};

// A desktop opener on PATH that records the address it was given; with
// `works` false no opener can be found at all.
class FakeOpener {
public:
    explicit FakeOpener(const std::string& name, bool works = true)
        : tmp_("opener-" + name), dir_(tmp_.path()) {
        log_ = dir_ / "urls.txt";
        {
            std::ofstream script(dir_ / "xdg-open");
            script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log_.string() << "'\n";
        }
        std::filesystem::permissions(dir_ / "xdg-open", std::filesystem::perms::owner_all);
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        std::string path = works ? dir_.string() + ":" + oldPath_ : "/nonexistent";
        setenv("PATH", path.c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", oldPath_.c_str(), 1); }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    // Every address opened, one a line.
    std::string Opened() const {
        WaitForOpeners(std::chrono::seconds(10));
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    TempDir tmp_;
    std::filesystem::path dir_, log_;
    std::string oldPath_;
};
