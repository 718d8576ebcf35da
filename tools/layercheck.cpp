// Fails the build when a source file includes a folder above its own layer.
//
//   vexlings-layercheck SOURCE_DIR LAYER... [-- BASE BACKEND...]
//
// LAYERs are the source folders, lowest first: a folder may include itself
// and the folders before it. BACKENDs (backends/headless, backends/sdl) may
// include BASE, the layers before it and themselves, and only the last layer
// (the program) may include them. Around the layers: support/ may include any
// layer or backend, bench/ also support/, tools/ any layer; tests/ is not
// checked (tests sit above everything). Nothing outside tests/ may include
// from tests/. Errors come one per line as `file:line: error: ...`.
// With --graph (before SOURCE_DIR) it also prints the layers and, for each
// folder, the folders its files include, and fails on a cycle among them.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rules {
    fs::path root;
    std::vector<std::string> layers;    // lowest first
    std::vector<std::string> backends;  // engine backends
    int base = 0;                       // the highest layer the backends build on
};

// Folder -> the other folders its files include.
using Graph = std::map<std::string, std::set<std::string>>;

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
    if (Contains(r.backends, folder)) {
        std::vector<std::string> below(r.layers.begin(), r.layers.begin() + r.base + 1);
        below.push_back(folder);
        return below;
    }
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
              const std::vector<std::string>& allowed, Graph& graph) {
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
                       top == "support" ||
                       std::any_of(r.backends.begin(), r.backends.end(), [&](const std::string& b) {
                           return b.rfind(top + "/", 0) == 0;
                       })) {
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
            else if (Contains(allowed, dir)) {
                if (dir != folder) graph[folder].insert(dir);
                continue;
            } else if (Contains(r.backends, dir))
                why = dir + "/ is a backend: only " + r.layers.back() + "/ picks one";
            else if (Contains(r.backends, folder))
                why = folder + "/ is a backend: it builds on " + r.layers[r.base] + "/ and below";
            else
                why = folder + "/ sits below " + dir + "/ (layers, lowest first: " + Describe(r) +
                      "; backends: only " + r.layers[r.base] + "/ and below)";
        }
        if (why.empty()) continue;
        std::cerr << shown << ":" << number << ": error: includes \"" << path << "\": " << why
                  << "\n";
        ++errors;
    }
    return errors;
}

// A folder on a cycle of includes, or empty when there is none.
std::string FindCycle(const Graph& graph) {
    enum class Mark { New, Open, Done };
    std::map<std::string, Mark> marks;
    std::string found;
    auto visit = [&](auto& self, const std::string& folder) -> void {
        marks[folder] = Mark::Open;
        if (auto it = graph.find(folder); it != graph.end()) {
            for (const auto& next : it->second) {
                if (!found.empty()) return;
                if (marks[next] == Mark::Open) found = next;
                if (marks[next] == Mark::New) self(self, next);
            }
        }
        marks[folder] = Mark::Done;
    };
    for (const auto& [folder, includes] : graph)
        if (found.empty() && marks[folder] == Mark::New) visit(visit, folder);
    return found;
}

void PrintGraph(const Rules& r, const Graph& graph) {
    std::cout << "layers, lowest first: " << Describe(r) << "\n";
    if (!r.backends.empty()) std::cout << "backends, on " << r.layers[r.base] << "/ and below:";
    for (const auto& b : r.backends) std::cout << " " << b << "/";
    std::cout << "\nfolder -> folders it includes:\n";
    for (const auto& [folder, includes] : graph) {
        std::cout << "  " << folder << " ->";
        for (const auto& i : includes) std::cout << " " << i;
        std::cout << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool graphWanted = argc > 1 && std::string(argv[1]) == "--graph";
    const int first = graphWanted ? 2 : 1;
    if (argc < first + 2) {
        std::cerr
            << "usage: vexlings-layercheck [--graph] SOURCE_DIR LAYER... [-- BASE BACKEND...]\n";
        return 2;
    }
    Rules r;
    r.root = fs::weakly_canonical(argv[first]);
    bool backends = false;
    std::string base;
    for (int i = first + 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--")
            backends = true;
        else if (backends && base.empty())
            base = a;
        else
            (backends ? r.backends : r.layers).push_back(a);
    }
    if (r.layers.empty()) {
        std::cerr << "vexlings-layercheck: no layers given\n";
        return 2;
    }
    if (backends) {
        r.base = IndexOf(r.layers, base);
        if (r.base < 0) {
            std::cerr << "vexlings-layercheck: the backends' base \"" << base
                      << "\" is not a layer\n";
            return 2;
        }
    }
    std::vector<std::string> folders = r.layers;
    folders.insert(folders.end(), r.backends.begin(), r.backends.end());
    for (const char* f : {"support", "bench", "tools"}) folders.push_back(f);

    int errors = 0;
    Graph graph;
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
        for (const auto& f : files) errors += CheckFile(r, f, folder, allowed, graph);
    }
    if (graphWanted) PrintGraph(r, graph);
    if (const std::string on = FindCycle(graph); !on.empty()) {
        std::cerr << "error: the folders' includes run in a cycle through " << on << "/\n";
        ++errors;
    }
    if (errors) {
        std::cerr << errors << " include(s) cross the layers the wrong way\n";
        return 1;
    }
    return 0;
}
