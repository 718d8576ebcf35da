// Fails the build when a source file includes a folder above its own layer.
//
//   vexlings-layercheck SOURCE_DIR LAYER... [-- BACKEND...]
//
// LAYERs are the source folders, lowest first: a folder may include itself
// and the folders before it. BACKENDs (platform/headless, platform/sdl) may
// include only the first layer and themselves, and only the last layer (the
// program) may include them. Around the layers: support/ may include any
// layer or backend, bench/ also support/, tools/ any layer; tests/ is not
// checked (tests sit above everything). Nothing outside tests/ may include
// from tests/. Errors come one per line as `file:line: error: ...`.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rules {
    fs::path root;
    std::vector<std::string> layers;    // lowest first
    std::vector<std::string> backends;  // engine backends
};

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

int IndexOf(const std::vector<std::string>& list, const std::string& s) {
    auto it = std::find(list.begin(), list.end(), s);
    return it == list.end() ? -1 : int(it - list.begin());
}

// The folders that files in `folder` may include, or none when `folder`
// is not checked.
std::vector<std::string> Allowed(const Rules& r, const std::string& folder) {
    std::vector<std::string> all = r.layers;
    all.insert(all.end(), r.backends.begin(), r.backends.end());
    if (int i = IndexOf(r.layers, folder); i >= 0) {
        std::vector<std::string> below(r.layers.begin(), r.layers.begin() + i + 1);
        if (i + 1 == int(r.layers.size())) below = all;
        return below;
    }
    if (Contains(r.backends, folder)) return {r.layers.front(), folder};
    if (folder == "support") {
        all.push_back("support");
        return all;
    }
    if (folder == "bench") {
        all.push_back("support");
        all.push_back("bench");
        return all;
    }
    if (folder == "tools") {
        std::vector<std::string> tools = r.layers;
        tools.push_back("tools");
        return tools;
    }
    return {};
}

std::string Describe(const Rules& r) {
    std::string s;
    for (const auto& l : r.layers) s += (s.empty() ? "" : " <- ") + l + "/";
    return s;
}

// Checks one file; prints and counts its errors.
int CheckFile(const Rules& r, const fs::path& file, const std::string& folder,
              const std::vector<std::string>& allowed) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::ifstream in(file);
    std::string line;
    int errors = 0;
    const std::string shown = fs::relative(file, r.root).generic_string();
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string path = m[1];
        // Quoted includes look next to the file first, then at the top.
        fs::path target = (file.parent_path() / path).lexically_normal();
        if (!fs::exists(target)) target = (r.root / path).lexically_normal();
        std::string why;
        if (!fs::exists(target)) {
            const std::string top = path.substr(0, path.find('/'));
            if (top == path) {
                why = "\"" + path + "\" is not next to it; name its folder";
            } else if (top == "tests" || top == ".." || Contains(r.layers, top) ||
                       top == "support") {
                why = "no such header in the source tree";
            } else {
                continue;  // not one of ours
            }
        } else {
            const std::string rel = target.lexically_relative(r.root).generic_string();
            const std::string dir = fs::path(rel).parent_path().generic_string();
            if (rel.rfind("..", 0) == 0)
                why = "it lies outside the source tree";
            else if (dir == "tests" || dir.rfind("tests/", 0) == 0)
                why = "only tests include from tests/";
            else if (Contains(allowed, dir))
                continue;
            else if (Contains(r.backends, dir))
                why = dir + "/ is a backend: only " + r.layers.back() + "/ picks one";
            else
                why = folder + "/ sits below " + dir + "/ (layers, lowest first: " + Describe(r) +
                      "; backends: only platform/ below them)";
        }
        if (why.empty()) continue;
        std::cerr << shown << ":" << number << ": error: includes \"" << path << "\": " << why
                  << "\n";
        ++errors;
    }
    return errors;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: vexlings-layercheck SOURCE_DIR LAYER... [-- BACKEND...]\n";
        return 2;
    }
    Rules r;
    r.root = fs::weakly_canonical(argv[1]);
    bool backends = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--")
            backends = true;
        else
            (backends ? r.backends : r.layers).push_back(a);
    }
    if (r.layers.empty()) {
        std::cerr << "vexlings-layercheck: no layers given\n";
        return 2;
    }
    std::vector<std::string> folders = r.layers;
    folders.insert(folders.end(), r.backends.begin(), r.backends.end());
    for (const char* f : {"support", "bench", "tools"}) folders.push_back(f);

    int errors = 0;
    for (const auto& folder : folders) {
        const fs::path dir = r.root / folder;
        if (!fs::is_directory(dir)) continue;
        const auto allowed = Allowed(r, folder);
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir)) {
            const auto ext = e.path().extension();
            if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(e.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& f : files) errors += CheckFile(r, f, folder, allowed);
    }
    if (errors) {
        std::cerr << errors << " include(s) cross the layers the wrong way\n";
        return 1;
    }
    return 0;
}
