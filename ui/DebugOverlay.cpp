/*
 * Builds the debug overlay's text and draws it, as two separate steps. DebugOverlayLines gathers
 * frame times, a position, world counts and render figures into plain strings without touching
 * ImGui, so it can run outside a GUI frame. DrawDebugOverlay only prints the strings it is given
 * and needs an open frame.
 */
#include "ui/DebugOverlay.h"

#include <cstdio>

#include <imgui.h>

#include "engine/Camera.h"
#include "engine/CameraMatrices.h"
#include "engine/DebugInfoProvider.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Tags.h"
#include "services/FrameTimes.h"

namespace {

// Text beyond 159 characters is cut off, not overrun. The arguments go straight to printf-style
// formatting, so strings must be passed as c_str() and types must match the format.
template <class... Args>
std::string Format(const char* fmt, Args... args) {
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

// The first enabled provider on an active object wins, in scene order; null when there is none.
DebugInfoProvider* FindProvider(const Scene& scene) {
    for (auto& o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (auto* p = dynamic_cast<DebugInfoProvider*>(c.get()); p && c->enabled()) return p;
    }
    return nullptr;
}

// A negative count stands for "not known" and shows as "?", while 0 is printed as a real count.
std::string Count(int n) { return n < 0 ? "?" : std::to_string(n); }

}  // namespace

std::vector<std::string> DebugOverlayLines(const Scene& scene, const FrameTimes& times,
                                           const OverlayFigures& f) {
    std::vector<std::string> lines;
    // Frame times are in milliseconds, so a median of 20 shows as 50 fps. A median of 0 shows 0
    // fps rather than dividing by zero.
    double median = times.Quantile(0.5);
    lines.push_back(Format("%.0f fps  frame %.2f ms median, %.2f ms p99",
                           median > 0 ? 1000.0 / median : 0.0, median, times.Quantile(0.99)));
    GameObject* player = scene.FindWithTag(Tag::Player);
    Camera* camera = FindMainCamera(scene);
    // The player's position is preferred, then the main camera's. With neither, the position line
    // is left out, so the number of lines is not fixed.
    const Transform* at = player ? &player->transform() : camera ? &camera->transform() : nullptr;
    if (at) {
        const glm::dvec3 p = scene.WorldPosition(at->position());
        lines.push_back(Format("position %.2f %.2f %.2f", p.x, p.y, p.z));
    }
    DebugWorldInfo info;
    // Without a provider `info` keeps its default values, and the lines below are built from
    // those.
    if (auto* provider = FindProvider(scene)) provider->FillDebugInfo(info);
    lines.push_back("chunks " + Count(info.chunks) + "  meshes " + Count(info.meshes) + "  drawn " +
                    std::to_string(f.visibleRenderers));
    if (info.viewDistance >= 0)
        lines.push_back("view distance " + Count(info.viewDistance) + "  columns " +
                        Count(info.columnsLoaded) + " (+" + Count(info.columnsPending) +
                        ")  threads " + Count(info.threads));
    lines.push_back(Format("draw calls %d  triangles %lld", f.drawCalls, (long long)f.triangles));
    if (info.pointedCell) {
        glm::ivec3 c = *info.pointedCell;
        lines.push_back(Format("pointed %d %d %d  block light %s  sun light %s", c.x, c.y, c.z,
                               Count(info.blockLight).c_str(), Count(info.sunLight).c_str()));
    } else {
        lines.push_back("pointed -");
    }
    return lines;
}

void DrawDebugOverlay(const std::vector<std::string>& lines) {
    ImGui::SetNextWindowPos(ImVec2(8, 8));
    ImGui::SetNextWindowBgAlpha(0.55f);
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                       ImGuiWindowFlags_AlwaysAutoResize |
                                       ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    // End has to follow Begin even when Begin returns false, so it stands outside the condition.
    // The unformatted call prints a % in a line as it is.
    if (ImGui::Begin("##debug-overlay", nullptr, flags))
        for (auto& line : lines) ImGui::TextUnformatted(line.c_str());
    ImGui::End();
}
