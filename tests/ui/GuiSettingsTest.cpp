// The GUI's window settings (imgui.ini): kept across runs, bad files
// skipped, and a failed save never leaves a cut-off file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <imgui.h>

#include "TempDir.h"
#include "ui/GuiContext.h"

namespace fs = std::filesystem;

namespace {

// A missing file gives an empty string and no error, so callers check for expected text or for
// emptiness.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One frame with a window named "Bag"; returns where the window sat.
ImVec2 FrameWithBag(GuiContext& gui, std::optional<ImVec2> place = std::nullopt) {
    // ImGui's calls act on one global current context. These tests create several, so the one to
    // draw with is chosen again for each frame.
    ImGui::SetCurrentContext(gui.context());
    gui.SetDisplaySize({640, 480});
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    // The position must be set before Begin. It overrides a place read from the settings file;
    // with no `place`, the window sits where the file or ImGui's default puts it.
    if (place) ImGui::SetNextWindowPos(*place);
    ImGui::Begin("Bag");
    ImVec2 pos = ImGui::GetWindowPos();
    ImGui::End();
    ImGui::Render();
    return pos;
}

}  // namespace

TEST(GuiSettings, WindowPlacesSurviveARestart) {
    TempDir tmp("gui-settings");
    {
        // Nothing calls SaveSettings here, so the file checked below has to be written by the time
        // the context is destroyed at the end of this block.
        GuiContext gui(tmp.path());
        FrameWithBag(gui, ImVec2(123, 45));
    }
    EXPECT_NE(ReadBytes(tmp / "imgui.ini").find("[Window][Bag]"), std::string::npos);
    GuiContext again(tmp.path());
    // No place is passed this time, so 123,45 can only come from the saved file.
    ImVec2 pos = FrameWithBag(again);
    EXPECT_EQ(pos.x, 123);
    EXPECT_EQ(pos.y, 45);
    for (auto& e : fs::directory_iterator(tmp.path()))
        EXPECT_EQ(e.path().filename(), "imgui.ini") << "no temporary file left";
}

TEST(GuiSettings, EmptyUnreadableOrOddFilesAreSkipped) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool replaced;  // a normal save can take its place
    } cases[] = {
        {"empty", [](const fs::path& p) { std::ofstream(p).flush(); }, true},
        {"garbage", [](const fs::path& p) { std::ofstream(p) << "[[[\n=\n\x01\x02[Window]"; },
         true},
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp("gui-settings-bad");
        fs::path ini = tmp / "imgui.ini";
        c.make(ini);
        {
            GuiContext gui(tmp.path());
            FrameWithBag(gui, ImVec2(10, 20));
            // The save is called directly because its result matters: true for the two bad files
            // it may replace, false for the folder. The sub-folder "inside" later shows that the
            // failed save left the folder alone.
            EXPECT_EQ(gui.SaveSettings(), c.replaced);
        }
        if (c.replaced)
            EXPECT_NE(ReadBytes(ini).find("Pos=10,20"), std::string::npos);
        else
            EXPECT_TRUE(fs::is_directory(ini / "inside"));
    }
}

TEST(GuiSettings, ASaveOnAFullDiskKeepsTheOldFile) {
    TempDir tmp("gui-settings-full");
    {
        GuiContext gui(tmp.path());
        FrameWithBag(gui, ImVec2(123, 45));
    }
    const std::string before = ReadBytes(tmp / "imgui.ini");
    ASSERT_FALSE(before.empty());
    // The file size limit holds for a whole process, so it is set in a child and the test program
    // can go on writing.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default this signal kills a process that writes past the limit. Ignored, the write
        // fails with an error instead, which is the path under test.
        signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);  // every write fails, as on a full disk
        GuiContext gui(tmp.path());
        FrameWithBag(gui, ImVec2(300, 300));
        // The status is turned round: 0 means the save reported failure. _exit leaves at once,
        // without running destructors or the test framework's own ending in the child.
        _exit(gui.SaveSettings() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal has no exit status to read, so a normal exit is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save must report failure";
    EXPECT_EQ(ReadBytes(tmp / "imgui.ini"), before);
    for (auto& e : fs::directory_iterator(tmp.path()))
        EXPECT_EQ(e.path().filename(), "imgui.ini") << "no temporary file left";
}
