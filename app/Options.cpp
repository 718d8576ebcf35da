/*
 * Turns the command-line arguments into one Options value and holds the texts that explain them.
 * ParseOptions walks the arguments once and hands each value to a small parser, which returns it
 * checked or throws std::invalid_argument; the first bad flag ends the parse, so a caller gets a
 * complete Options or none. Rules that join two flags are tested after the walk. The usage and
 * help texts repeat flags, ranges and defaults by hand, so a new flag or a changed limit has to be
 * entered there as well as in the parser.
 */
#include "app/Options.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "scenes/GameScene.h"
#include "services/QuotedText.h"

namespace {
// The whole of `text` as an integer from min to max; none otherwise.
template <class T>
std::optional<T> IntIn(std::string_view text, T min, T max) {
    // std::from_chars skips no blanks, takes no plus sign and ignores the locale; for an unsigned
    // T it refuses a minus sign too.
    T out{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Comparing `end` with the end of the text refuses trailing characters: "12x" parses as 12
    // without an error but stops at the x. Empty text and numbers too large for T come back as an
    // error in `ec`.
    if (ec != std::errc() || end != text.data() + text.size() || out < min || out > max)
        return std::nullopt;
    return out;
}

// Callers name T outright, because limits such as 0 and UINT64_MAX have different types and T
// could not be deduced from them.
template <class T>
T ParseInt(const std::string& flag, const std::string& value, T min, T max) {
    if (const std::optional<T> v = IntIn(value, min, max)) return *v;
    throw std::invalid_argument(flag + ": expected an integer from " + std::to_string(min) +
                                " to " + std::to_string(max) + ", got " + QuotedText(value));
}

// Frame times go on as floats (the GUI's among them); far below a
// microsecond they round to nothing there.
constexpr double MIN_FRAME_SECONDS = 1e-6;
constexpr double MAX_FRAME_SECONDS = 1;

// Takes plain or exponent notation but no fractions: "1/60" stops at the slash and is refused,
// while "0.016" passes.
double ParseSeconds(const std::string& flag, const std::string& value) {
    char* end = nullptr;
    // strtod sets errno when a value is out of range but does not clear it on success, so an old
    // error would otherwise refuse a good value.
    errno = 0;
    double v = std::strtod(value.c_str(), &end);
    // strtod also reads "nan" and "inf". The isfinite test is needed for NaN, which would pass
    // both range comparisons, as each of them is false for it.
    if (value.empty() || errno != 0 || *end != '\0' || !std::isfinite(v) || v < MIN_FRAME_SECONDS ||
        v > MAX_FRAME_SECONDS)
        throw std::invalid_argument(flag + ": expected seconds from 0.000001 to 1, got " +
                                    QuotedText(value));
    return v;
}

// Splits at the first comma: "10,-20" gives {10, -20}. In "1,2,3" the second part is "2,3", which
// IntIn refuses. Without a comma both numbers stay unset, so that mistake ends in the same message
// as a bad number.
std::pair<int, int> ParseColumn(const std::string& flag, const std::string& value) {
    const std::string_view text(value);
    const size_t comma = text.find(',');
    std::optional<int> x, z;
    if (comma != std::string_view::npos) {
        x = IntIn(text.substr(0, comma), -MAX_START_COLUMN, MAX_START_COLUMN);
        z = IntIn(text.substr(comma + 1), -MAX_START_COLUMN, MAX_START_COLUMN);
    }
    if (!x || !z)
        throw std::invalid_argument(
            flag + ": expected X,Z, two integers from " + std::to_string(-MAX_START_COLUMN) +
            " to " + std::to_string(MAX_START_COLUMN) + ", got " + QuotedText(value));
    return {*x, *z};
}

// The store page's base address: the application id is appended to it.
std::string ParseStoreUrl(const std::string& flag, const std::string& value) {
    // rfind with position 0 can only match at the very start, so this is a case-sensitive test for
    // the prefix. An empty value fails it as well, which is why this flag needs no nonEmpty.
    bool web = value.rfind("https://", 0) == 0 || value.rfind("http://", 0) == 0;
    if (!web || value.find_first_of(" \t\n") != std::string::npos)
        throw std::invalid_argument(flag + ": expected an http(s) address without spaces, got " +
                                    QuotedText(value));
    return value;
}
// How the world streams: "frames" commits a column a frame (exact replays),
// "budget" what is finished within a time budget, meshes on the workers.
std::string ParsePacing(const std::string& flag, const std::string& value) {
    // An empty value is refused here, so an empty Options::pacing can only mean that the flag was
    // not given; GameRun::Start then chooses by the kind of run.
    if (value != "frames" && value != "budget")
        throw std::invalid_argument(flag + ": expected frames or budget, got " + QuotedText(value));
    return value;
}
}  // namespace

// The first element is read as a flag like the others, so `args` must not include the program's
// name. A flag given twice keeps its last value. --help and --version only set a field: the flags
// after them are still parsed and can still throw.
Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Splits "--flag=value" at the first '=', so "--world=a=b" gives the value "a=b".
        // Arguments without the two dashes stay whole, and "-h=1" ends as an unknown flag.
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        // Without an inline value this takes the next argument whatever it looks like, so "--start
        // -5,3" and "--report -" work, but "--scene --mute" asks for a scene called "--mute". It
        // moves the loop's own index, so a branch must call it once at most.
        auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) throw std::invalid_argument(flag + ": missing value");
            return args[++i];
        };
        // Makes "--mute=0" an error; ignoring the value would switch on what the user meant to
        // leave off.
        auto noValue = [&] {
            if (inlineValue) throw std::invalid_argument(flag + ": takes no value");
        };
        // An empty string in Options mostly stands for "not given", so "--data-dir=" would
        // otherwise quietly fall back to the default.
        auto nonEmpty = [&](std::string v) {
            if (v.empty()) throw std::invalid_argument(flag + ": empty value");
            return v;
        };
        // The comma operator keeps each branch a single statement and runs its left side first, so
        // noValue can throw before the field is set. For --dt the second half records that the
        // flag was given: even a value equal to the default then fixes the frame time.
        if (flag == "--headless")
            noValue(), o.headless = true;
        else if (flag == "--fullscreen")
            noValue(), o.fullscreen = true;
        else if (flag == "--touch")
            noValue(), o.touch = true;
        else if (flag == "--mute")
            noValue(), o.mute = true;
        else if (flag == "--volume")
            o.volumePercent = ParseInt<int>(flag, value(), 0, 100);
        else if (flag == "--help" || flag == "-h")
            noValue(), o.help = true;
        else if (flag == "--version")
            noValue(), o.version = true;
        else if (flag == "--frames")
            o.frames = ParseInt<int64_t>(flag, value(), 1, INT64_MAX / 2);
        else if (flag == "--dt")
            o.dt = ParseSeconds(flag, value()), o.dtGiven = true;
        else if (flag == "--seed")
            o.seed = ParseInt<uint64_t>(flag, value(), 0, UINT64_MAX);
        else if (flag == "--data-dir")
            o.dataDir = nonEmpty(value());
        else if (flag == "--scene")
            o.scene = nonEmpty(value());
        else if (flag == "--report")
            o.report = nonEmpty(value());
        else if (flag == "--blocks")
            o.blocks = nonEmpty(value());
        else if (flag == "--width")
            o.width = ParseInt<int>(flag, value(), 64, 16384);
        else if (flag == "--height")
            o.height = ParseInt<int>(flag, value(), 64, 16384);
        else if (flag == "--screenshot")
            o.screenshot = nonEmpty(value());
        else if (flag == "--input-script")
            o.inputScript = nonEmpty(value());
        else if (flag == "--ads-app-key")
            o.adsAppKey = nonEmpty(value());
        else if (flag == "--view-distance")
            o.viewDistance = ParseInt<int>(flag, value(), 1, 16);
        else if (flag == "--horizon")
            o.horizon = ParseInt<int>(flag, value(), 0, 2048);
        else if (flag == "--pacing")
            o.pacing = ParsePacing(flag, value());
        else if (flag == "--threads")
            o.threads = ParseInt<int>(flag, value(), 0, 64);
        else if (flag == "--start")
            o.start = ParseColumn(flag, value());
        else if (flag == "--world")
            o.world = nonEmpty(value());
        else if (flag == "--store-url")
            o.storeUrl = ParseStoreUrl(flag, value());
        else
            throw std::invalid_argument("unknown flag " + QuotedText(args[i]));
    }
    // Waits until all flags are read, so --frames may stand before or after --screenshot.
    if (!o.screenshot.empty() && !o.frames)
        throw std::invalid_argument(
            "--screenshot: needs --frames N (it is taken after the last frame)");
    return o;
}

// The text ends with a newline of its own; GameRun prints it straight after its message about an
// unknown scene.
const char* UsageText() {
    return "usage: vexlings [--headless] [--frames N] [--dt SECONDS] [--seed N] [--data-dir DIR]\n"
           "                [--scene NAME] [--report FILE|-] [--blocks FILE]\n"
           "                [--width W] [--height H] [--fullscreen] [--touch]\n"
           "                [--volume PERCENT] [--mute]\n"
           "                [--screenshot FILE] [--input-script FILE]\n"
           "                [--ads-app-key KEY] [--store-url URL]\n"
           "                [--view-distance N] [--horizon BLOCKS] [--threads N] [--start X,Z]\n"
           "                [--pacing MODE] [--world FILE] [--help] [--version]\n";
}

// Built anew on each call, because the default folder it shows depends on the environment.
std::string HelpText() {
    return std::string(UsageText()) +
           "\n"
           "  --headless           no window or GL; every frame lasts --dt (default: a window)\n"
           "  --frames N           stop after N frames (default: run until closed)\n"
           "  --dt SECONDS         frame time of headless, scripted or paced runs (default 1/60)\n"
           "  --seed N             world seed, repeatable (default: a new world each start)\n"
           "  --data-dir DIR       saved keys, settings, screenshots (default " +
           DefaultDataDir() +
           ")\n"
           "  --scene NAME         Menu, Game or Empty (default Menu)\n"
           "  --report FILE|-      write a JSON report at exit, - for stdout (default none)\n"
           "  --blocks FILE        block set to load (default content/blocks.json of the game)\n"
           "  --width W            window width, 64 to 16384 (default 1280)\n"
           "  --height H           window height, 64 to 16384 (default 720)\n"
           "  --fullscreen         fill the screen (default off)\n"
           "  --touch              show the touch controls from the start (default: on a touch)\n"
           "  --volume PERCENT     sound effects' loudness, 0 to 100 (default: as last set, 100)\n"
           "  --mute               open no sound device (default off)\n"
           "  --screenshot FILE    save a PNG after the last frame; needs --frames (default none)\n"
           "  --input-script FILE  play scripted input, one action a line (default none)\n"
           "  --ads-app-key KEY    the advertising service's application key (default built in)\n"
           "  --store-url URL      store page address the app id is appended to (default "
           "Google Play)\n"
           "  --view-distance N    chunk columns kept built around the player, 1 to 16 "
           "(default 6)\n"
           "  --horizon BLOCKS     far terrain drawn to BLOCKS away, 0 (none) to 2048 (default "
           "1024)\n"
           "  --threads N          world worker threads, 0 to 64 (default: cores less one)\n"
           "  --start X,Z          start on column X,Z, -1000000 to 1000000 (default 0,0)\n"
           "  --world FILE         keep the world in FILE, continued if kept (default: on asking)\n"
           "  --pacing MODE        world streaming: frames or budget, as a window (default: "
           "frames\n"
           "                       if headless, scripted or --dt; budget is not an exact replay)\n"
           "  --help, -h           show this and exit\n"
           "  --version            show the version and exit\n";
}

// Starting from a std::string makes + join text; two character pointers cannot be added.
std::string VersionText() { return std::string("vexlings ") + VEXLINGS_VERSION + "\n"; }

// Only works out the path and creates nothing. A variable that is set but empty counts as unset;
// otherwise an empty XDG_DATA_HOME would give "/vexlings" at the root of the file system.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/vexlings";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/vexlings";
    // With neither variable the folder is relative, so it depends on the directory the game was
    // started from.
    return "vexlings-data";
}
