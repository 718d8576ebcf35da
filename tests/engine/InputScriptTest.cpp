/*
 * Parses text scripts of frame-numbered actions, plays them into an Input and checks what a caller
 * can then read from it. Well-formed scripts mostly go through Player, whose steps begin an input
 * frame and then apply that frame's actions, so the order of steps is the script's clock.
 * Malformed ones go to Parse, to Load or to the game's own program, and the tests read the error
 * text or the exit code. Rectangles and device values are set on the Input between steps, since
 * the next step is what takes them into account.
 */
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/InputScript.h"

namespace {

// A script line that must be refused, with words its error must hold. Both pointers refer to
// string literals, so copying a case into the test's parameters leaves nothing to free.
struct BadLine {
    const char* text;
    const char* reason;  // part of the message after "file:line: "
};

// Failures print the bad line, not the struct's bytes.
void PrintTo(const BadLine& b, std::ostream* os) { *os << '"' << b.text << '"'; }

// Stable case names from the bad line itself (pointer bytes differ per build).
std::string CaseName(const testing::TestParamInfo<BadLine>& info) {
    // Long lines are cut here, so two of them could end up with the same name; the index added at
    // the end keeps them apart.
    constexpr size_t kMaxNameChars = 40;
    std::string name;
    // GoogleTest wants letters, digits and underscores in case names, so other characters turn
    // into underscores: "at -1 press Jump", at index 3, becomes "at__1_press_Jump_3". The cast is
    // needed because isalnum is undefined for negative char values.
    for (const char* c = info.param.text; *c != '\0' && name.size() < kMaxNameChars; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name + "_" + std::to_string(info.index);
}

class InputScriptErrors : public testing::TestWithParam<BadLine> {};

TEST_P(InputScriptErrors, NamesFileLineAndReason) {
    // The bad line comes after a comment and a good line, so it is line 3.
    std::string text = std::string("# warm-up\nat 0 press Jump\n") + GetParam().text + "\n";
    try {
        InputScript::Parse(text, "run.txt");
        // Reached when Parse returns normally, which means a bad line got through.
        FAIL() << "accepted: " << GetParam().text;
    } catch (const InputScriptError& e) {
        std::string msg = e.what();
        // Searching backwards from position 0 can match at the start alone, so this is a "starts
        // with" test.
        EXPECT_EQ(msg.rfind("run.txt:3: ", 0), 0u) << msg;
        EXPECT_NE(msg.find(GetParam().reason), std::string::npos) << msg;
        // The script's own line break must not leak into the message.
        EXPECT_EQ(msg.find('\n'), std::string::npos) << "one line: " << msg;
    }
}

// Several cases sit on an edge. The 20-digit frame is too big for 64 bits. 3e38 still fits a float
// and must be caught by the range check, while 1e39 does not fit and fails as a number. "Mouse"
// alone is no axis, though "Mouse X" is, so axis names may hold a space.
INSTANTIATE_TEST_SUITE_P(
    Table, InputScriptErrors,
    testing::Values(BadLine{"press Jump", "expected \"at FRAME"},
                    BadLine{"at", "expected \"at FRAME"}, BadLine{"at 5", "expected \"at FRAME"},
                    BadLine{"at -1 press Jump", "not a non-negative integer"},
                    BadLine{"at 1x press Jump", "not a non-negative integer"},
                    BadLine{"at 99999999999999999999 tap E", "not a non-negative integer"},
                    BadLine{"at 3 jump", "unknown action \"jump\""},
                    BadLine{"at 3 hold Horizontal", "needs an axis and a value"},
                    BadLine{"at 3 hold Sideways 1", "unknown axis \"Sideways\""},
                    BadLine{"at 3 hold Mouse 1", "unknown axis \"Mouse\""},
                    BadLine{"at 3 hold Vertical fast", "not a number"},
                    BadLine{"at 3 hold Vertical nan", "not a number"},
                    BadLine{"at 3 press", "needs exactly one"},
                    BadLine{"at 3 tap Jump Jump", "needs exactly one"},
                    BadLine{"at 3 release Fire", "unknown button or key \"Fire\""},
                    BadLine{"at 3 press mouse2", "unknown button or key"},
                    BadLine{"at 3 look 1", "look needs DX and DY"},
                    BadLine{"at 3 look 1 up", "must be numbers"},
                    BadLine{"at 3 click", "needs a UI object name"},
                    BadLine{"at 3 pointer", "needs X Y or a UI object name"},
                    BadLine{"at 3 pointer 3e38 0", "pointer 3e38 0 is outside -100000..100000"},
                    BadLine{"at 3 touch 5", "touch needs X Y in pixels"},
                    BadLine{"at 3 touch Jump", "touch needs X Y in pixels"},
                    BadLine{"at 3 touch -1 5", "touch -1 5 is outside 0..100000"},
                    BadLine{"at 3 look 3e38 0", "look deltas 3e38 0 are outside -1000..1000"},
                    BadLine{"at 3 look 0 -1001", "outside -1000..1000"},
                    BadLine{"at 3 look 1e39 0", "must be numbers"},
                    BadLine{"at 3 hold Vertical 1.5", "for \"Vertical\" is outside -1..1"},
                    BadLine{"at 3 hold Mouse X -2e9", "outside -1000..1000"}),
    CaseName);

// Frames are written as 10, 2, 2, 0, 7 and must come out as 0, 2, 2, 7, 10. The click stays ahead
// of the tap because the sort by frame keeps file order among equals.
TEST(InputScript, ParsesEveryActionAndKeepsFileOrderWithinAFrame) {
    auto s = InputScript::Parse(
        "at 10 hold Mouse X -0.5   # turn\n"
        "\n"
        "   # only a comment\n"
        "at 2 click Bag Button\n"
        "at 2 tap mouse1\n"
        "at 0 look 3 -4\n"
        "at 7 press LeftControl\n",
        "t");
    const auto& a = s.actions();
    // Seven lines give five actions: the blank line and the bare comment make none.
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a[0].kind, InputScript::Action::Kind::Look);
    EXPECT_EQ(a[0].value, glm::vec2(3, -4));
    EXPECT_EQ(a[1].kind, InputScript::Action::Kind::Click);
    EXPECT_EQ(a[1].name, "Bag Button");
    // Skipped lines still count, so the click keeps the line number an editor would show.
    EXPECT_EQ(a[1].line, 4);
    EXPECT_EQ(a[2].control.kind, InputScript::Control::Kind::Mouse);
    EXPECT_EQ(a[2].control.mouse, 1);
    EXPECT_EQ(a[3].control.key, Key::LeftControl);
    // The axis name keeps its space: the last word is the value, and the trailing comment is cut
    // off before that.
    EXPECT_EQ(a[4].name, "Mouse X");
    EXPECT_FLOAT_EQ(a[4].value.x, -0.5f);
}

// Runs frames the way the engine does: BeginFrame, then the script.
struct Player {
    explicit Player(InputScript s) : script(std::move(s)) {}
    InputScript script;
    Input input;
    // The frame the next Step plays. It goes up after use, so the first Step runs the "at 0"
    // lines.
    int64_t frame = 0;
    void Step() {
        // This must come before Apply: it ends the one-frame state of the frame before, such as a
        // button just gone down, and would wipe the script's new presses if it ran afterwards.
        input.BeginFrame();
        script.Apply(input, frame++);
    }
};

// No release is written in the script: the tap itself lets go on the following frame, for a named
// button and a plain key alike.
TEST(InputScript, TapIsDownForExactlyOneFrame) {
    Player p(InputScript::Parse("at 1 tap Jump\nat 1 tap Escape\n", "t"));
    p.Step();
    EXPECT_FALSE(p.input.GetButton("Jump"));
    p.Step();
    EXPECT_TRUE(p.input.GetButtonDown("Jump"));
    EXPECT_TRUE(p.input.GetButton("Jump"));
    EXPECT_TRUE(p.input.GetKeyDown(Key::Escape));
    p.Step();
    EXPECT_FALSE(p.input.GetButton("Jump"));
    EXPECT_FALSE(p.input.GetButtonDown("Jump"));
    EXPECT_FALSE(p.input.GetKey(Key::Escape));
    // Checked after frame 2, once the tap's own release has been played as well.
    EXPECT_TRUE(p.script.finished());
}

TEST(InputScript, PressHoldsUntilReleaseAndIsDownOnlyOnce) {
    Player p(InputScript::Parse("at 0 press mouse0\nat 3 release mouse0\n", "t"));
    p.Step();
    EXPECT_TRUE(p.input.GetMouseButtonDown(0));
    // Frames 1 and 2 have no lines of their own, so the button stays held from frame 0 without
    // counting as newly pressed.
    for (int i = 1; i < 3; ++i) {
        p.Step();
        EXPECT_TRUE(p.input.GetMouseButton(0)) << i;
        EXPECT_FALSE(p.input.GetMouseButtonDown(0)) << i;
    }
    p.Step();
    EXPECT_FALSE(p.input.GetMouseButton(0));
}

TEST(InputScript, HoldOverridesTheDeviceUntilHeldAtZero) {
    Player p(InputScript::Parse("at 1 hold Vertical 0.75\nat 3 hold Vertical 0\n", "t"));
    p.Step();
    EXPECT_EQ(p.input.GetAxis("Vertical"), 0);
    // Set after frame 0, so that frame 1 has a rival value of -1 to override with 0.75.
    p.input.SetAxis("Vertical", -1);  // a device value set before the script runs
    p.Step();
    EXPECT_FLOAT_EQ(p.input.GetAxis("Vertical"), 0.75f);
    // Plays frame 2, where the hold simply carries on, then frame 3, where it ends. The axis then
    // reads 0 and not the old -1.
    p.Step();
    p.Step();
    EXPECT_EQ(p.input.GetAxis("Vertical"), 0);
    p.input.SetAxis("Vertical", 0.5f);  // the device has the axis back
    p.Step();
    EXPECT_FLOAT_EQ(p.input.GetAxis("Vertical"), 0.5f);
}

// Look lines in the same frame add up: 2 + 1 = 3 across and -1 + 0 = -1 down the other axis.
// Unlike a hold, nothing is left on the next frame.
TEST(InputScript, LookAddsDeltasForOneFrame) {
    Player p(InputScript::Parse("at 0 look 2 -1\nat 0 look 1 0\n", "t"));
    p.Step();
    EXPECT_FLOAT_EQ(p.input.GetAxis("Mouse X"), 3);
    EXPECT_FLOAT_EQ(p.input.GetAxis("Mouse Y"), -1);
    p.Step();
    EXPECT_EQ(p.input.GetAxis("Mouse X"), 0);
}

TEST(InputScript, TouchIsAFingerThatEndsWithinItsFrame) {
    Player p(InputScript::Parse("at 1 touch 10 20\nat 1 touch 30 40\n", "t"));
    p.Step();
    EXPECT_TRUE(p.input.touches.empty());
    p.Step();  // frame 1: two separate fingers, each down and up
    ASSERT_EQ(p.input.touches.size(), 2u);
    EXPECT_EQ(p.input.touches[0].position, glm::vec2(10, 20));
    EXPECT_EQ(p.input.touches[1].position, glm::vec2(30, 40));
    // Different ids keep the two touches from being read as one finger that moved.
    EXPECT_NE(p.input.touches[0].id, p.input.touches[1].id);
    for (const Touch& t : p.input.touches) EXPECT_EQ(t.phase, Touch::Phase::Ended);
    p.Step();
    EXPECT_TRUE(p.input.touches.empty()) << "gone the next frame";
}

TEST(InputScript, ClickIsClaimedOnceByTheNamedButton) {
    Player p(InputScript::Parse("at 0 click Bag\nat 0 click Other\n", "t"));
    p.Step();
    // Asking for a name that was not clicked uses nothing up, so the click on Bag is still there
    // for the next call.
    EXPECT_FALSE(p.input.ClaimClick("Nothing"));
    EXPECT_TRUE(p.input.ClaimClick("Bag"));
    EXPECT_FALSE(p.input.ClaimClick("Bag"));
    // What no button claimed can be listed until the next frame begins, which drops it.
    EXPECT_EQ(p.input.UnclaimedClicks(), std::vector<std::string>{"Other"});
    p.Step();
    EXPECT_TRUE(p.input.UnclaimedClicks().empty());
}

TEST(InputScript, PointerMovesToASpotOrOntoANamedRectangleAndFreeClicksLandThere) {
    Player p(
        InputScript::Parse("at 1 pointer 10 20\n"
                           "at 2 pointer Bag Button\n"
                           "at 2 tap mouse0\n"
                           "at 4 pointer 500 500\n"
                           "at 4 tap mouse0\n"
                           "at 6 pointer Gone\n",
                           "t"));
    p.Step();
    // Stands for UI drawn during the frame just played; the coming step tests the pointer against
    // it.
    p.input.AddUiHitRect({100, 100, 40, 20}, "Bag Button");
    p.Step();  // frame 1
    EXPECT_EQ(p.input.mousePosition, glm::vec2(10, 20));
    p.input.AddUiHitRect({100, 100, 40, 20}, "Bag Button");
    p.Step();  // frame 2: onto the button drawn at frame 1, and a press there
    // The pointer lands in the middle of the rectangle: 100 + 40 / 2 = 120 and 100 + 20 / 2 = 110.
    EXPECT_EQ(p.input.mousePosition, glm::vec2(120, 110));
    EXPECT_TRUE(p.input.GetMouseButtonDown(0));
    EXPECT_FALSE(p.input.GetWorldClick(0)) << "the press is the button's";
    p.Step();
    p.Step();  // frame 4: away from any UI
    EXPECT_TRUE(p.input.GetWorldClick(0));
    // Locking the cursor does not shift it either: two frames later it is still at 500, 500.
    p.input.cursorLocked = true;
    p.Step();
    p.Step();  // frame 6: no such rectangle, the pointer stays, the miss is told
    EXPECT_EQ(p.input.mousePosition, glm::vec2(500, 500));
    EXPECT_EQ(p.input.PointerMisses(), std::vector<std::string>{"Gone"});
}

TEST(PointerPress, OnlyPressesAwayFromLastFramesUiReachTheWorld) {
    struct Case {
        const char* what;
        glm::vec2 at;
        bool windowHoldsPointer;
        bool locked;  // a locked pointer aims at the world, wherever it is
        bool world;
    };
    const Case cases[] = {
        {"on a button", {110, 110}, false, false, false},
        {"beside it", {150, 110}, false, false, true},
        {"over a GUI window", {150, 110}, true, false, false},
        {"locked pointer", {110, 110}, false, true, true},
    };
    // The rectangle spans 100 to 140 across and 100 to 120 down, so 110, 110 is on it and 150, 110
    // is just beside it.
    for (const Case& c : cases) {
        Input in;
        in.AddUiHitRect({100, 100, 40, 20}, "B");
        // Begins a new frame so that the rectangle added above counts as last frame's UI when the
        // press comes.
        in.BeginFrame();
        in.guiHoldsPointer = c.windowHoldsPointer;
        // The locked case presses without giving a position, so its spot in the table is not used.
        if (c.locked)
            in.SetMouseButton(1, true);
        else
            in.PressPointer(1, true, c.at);
        // The press itself is seen in each case; what differs is whether it also counts as a click
        // on the world.
        EXPECT_TRUE(in.GetMouseButtonDown(1)) << c.what;
        EXPECT_EQ(in.GetWorldClick(1), c.world) << c.what;
        in.BeginFrame();
        EXPECT_FALSE(in.GetWorldClick(1)) << c.what << ": down for one frame";
    }
}

TEST(InputScript, DesktopKeysDriveAxesAndButtons) {
    Player p(InputScript::Parse("at 0 press W\nat 0 press D\nat 0 press Right\nat 0 tap Q\n", "t"));
    p.Step();
    EXPECT_EQ(p.input.GetAxis("Vertical"), 1);
    EXPECT_EQ(p.input.GetAxis("Horizontal"), 1);  // D and Right together still 1
    EXPECT_TRUE(p.input.GetButtonDown("Kaptoball"));
    EXPECT_FALSE(p.input.GetButtonDown("Jump"));
}

TEST(InputScript, LoadNamesWhatIsWrongWithThePath) {
    TempDir tmp("script-paths");
    // One byte over the limit, 67108865 in all. The stream is a temporary, so the file is closed
    // and complete before Load reads it.
    std::ofstream(tmp / "huge.txt") << std::string((size_t(64) << 20) + 1, '#');
    struct Case {
        std::filesystem::path path;
        const char* says;
    } cases[] = {
        {"/nonexistent/script.txt", "cannot open: No such file or directory"},
        {tmp.path(), "is a folder, not a file"},
        {tmp / "huge.txt", "is larger than 64 MiB"},
    };
    for (auto& c : cases) {
        try {
            InputScript::Load(c.path);
            ADD_FAILURE() << "accepted " << c.path;
        } catch (const InputScriptError& e) {
            // Compares the whole message, so the path in front and the note at the end are fixed
            // as well.
            EXPECT_EQ(std::string(e.what()),
                      c.path.string() + ": " + c.says + " (the input script)");
        }
    }
}

// Words from a script reach the terminal in error lines: escape sequences
// there would retitle or clear it, and a huge word would make a huge line.
TEST(InputScript, ErrorLinesQuoteWordsShortAndWithoutControlBytes) {
    // A word of 1 MiB, to show that its length does not carry over into the message.
    const std::string huge(size_t(1) << 20, 'w');
    // The messages must show control bytes as text such as \x1b, put a backslash before quotes,
    // and cut long words to 80 characters and three dots. The \x9b literal is split in two because
    // a hex escape would otherwise take the 2 after it as another digit.
    struct Case {
        std::string line;
        std::string says;  // part of the message
    } cases[] = {
        {"at 3 \x1b]0;owned\x07\x1b[2J", "unknown action \"\\x1b]0;owned\\x07\\x1b[2J\""},
        {"at 3 press \x1b[2J", "unknown button or key \"\\x1b[2J\""},
        {"\x9b"
         "2J at",
         "got \"\\x9b2J\""},
        {"at 3 hold Hori\"zontal 1", "unknown axis \"Hori\\\"zontal\""},
        {"at 3 " + huge, std::string("unknown action \"").append(80, 'w').append("...\"")},
        {"at " + huge + " tap Jump",
         std::string("frame \"").append(80, 'w').append("...\" is not")},
        {"at 3 look 1" + huge + " 0", "look deltas must be numbers"},
    };
    for (const Case& c : cases) {
        try {
            InputScript::Parse("at 0 press Jump\n" + c.line + "\n", "run.txt");
            ADD_FAILURE() << "accepted: " << c.line.substr(0, 80);
        } catch (const InputScriptError& e) {
            const std::string msg = e.what();
            // Failure output is cut to 200 characters too, or a broken message could flood the
            // log.
            EXPECT_NE(msg.find(c.says), std::string::npos) << msg.substr(0, 200);
            EXPECT_LT(msg.size(), 200u) << msg.substr(0, 200);
            // Printable ASCII alone may pass. With unsigned char a byte such as 0x9b is reported
            // as 155 and not as a negative number.
            for (unsigned char ch : msg)
                ASSERT_TRUE(ch >= 0x20 && ch < 0x7f) << "byte " << int(ch) << " in " << msg;
        }
    }
}

// A script is refused past its number of actions as well as past its bytes,
// and the actions it holds stay small.
TEST(InputScript, ScriptsAreCappedByActions) {
    std::string text;
    // The loop runs up to and including the limit, so the text holds one action too many. With one
    // action a line, the line refused is number MAX_ACTIONS + 1.
    for (size_t i = 0; i <= InputScript::MAX_ACTIONS; ++i) text += "at 1 tap E\n";
    try {
        InputScript::Parse(text, "long.txt");
        ADD_FAILURE() << "accepted " << InputScript::MAX_ACTIONS + 1 << " actions";
    } catch (const InputScriptError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "long.txt:" + std::to_string(InputScript::MAX_ACTIONS + 1) + ": more than " +
                      std::to_string(InputScript::MAX_ACTIONS) + " actions");
    }
    // Dropping the last line leaves exactly the limit, which must still be accepted.
    text.resize(text.size() - std::string("at 1 tap E\n").size());
    EXPECT_EQ(InputScript::Parse(text, "long.txt").actions().size(), InputScript::MAX_ACTIONS);
    // Bounds the size of one action object, so a full script's actions take at most MAX_ACTIONS
    // times this, apart from memory their names hold elsewhere.
    constexpr size_t SMALL_ACTION_BYTES = 64;
    EXPECT_LE(sizeof(InputScript::Action), SMALL_ACTION_BYTES);
}

// Runs the built game as a separate process, to show that a parse error gets as far as its exit
// code and error output.
TEST(InputScript, GameStopsWithExitTwoOnAMalformedScript) {
    TempDir tmp("bad-input-script");
    std::filesystem::path dir = tmp.path();
    auto file = dir / "bad-input-script.txt";
    std::ofstream(file) << "at 0 press Jump\nat 1 hop\n";
    auto err = dir / "bad-input-script.err";
    std::string cmd = std::string(VEXLINGS_BIN) + " --headless --frames 3 --data-dir " +
                      (dir / "data").string() + " --input-script " + file.string() + " 2> " +
                      err.string();
    // This returns a wait status and not the exit code. WEXITSTATUS means something only if the
    // process exited by itself, so that is asserted first.
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 2);
    std::ifstream in(err);
    std::string line;
    // Reads just the first line, so the script error must come before any other error output.
    std::getline(in, line);
    EXPECT_NE(line.find(file.string() + ":2: unknown action \"hop\""), std::string::npos) << line;
}

}  // namespace
