/*
 * Implements the immediate-mode GUI calls on top of Dear ImGui. Drawing goes through DrawList,
 * which picks the current window's list or, outside windows, the background list; pointer tests
 * make the same distinction through InWindow. Scale, safe area and textures come from the
 * GuiEnvironment behind ImGui's user data, with fallbacks when none is set. Scroll views and rows
 * keep their state in the current window's ImGui storage between calls, so their begin and end
 * calls must be paired in the same window and ID scope.
 */
#include "ui/Gui.h"

#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/Texture.h"

namespace {

ImVec2 V(glm::vec2 v) { return {v.x, v.y}; }
ImU32 Color(glm::vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w)); }

// Outside a window ImGui still has its fallback window current.
bool InWindow() {
    ImGuiWindow* w = ImGui::GetCurrentWindowRead();
    return w && !w->IsFallbackWindow;
}

ImDrawList* DrawList() {
    return InWindow() ? ImGui::GetWindowDrawList() : ImGui::GetBackgroundDrawList();
}

// A string_view need not end in a null character, so the end pointer is always passed along. The
// shadow is drawn first, one pixel down and right, and fades with the text's own alpha.
void Text(ImDrawList* list, glm::vec2 pos, std::string_view text, glm::vec4 color, bool shadow) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    float size = ImGui::GetFontSize();
    if (shadow)
        list->AddText(ImGui::GetFont(), size, V(pos + glm::vec2(1, 1)),
                      Color({0, 0, 0, 0.6f * color.w}), begin, end);
    list->AddText(ImGui::GetFont(), size, V(pos), Color(color), begin, end);
}

ImGuiStorage* Storage() { return ImGui::GetStateStorage(); }

}  // namespace

namespace Gui {

glm::vec2 ScreenSize() {
    ImVec2 s = ImGui::GetIO().DisplaySize;
    return {s.x, s.y};
}

namespace {
// Null until a backend has set the user data, so callers check it. Whatever is stored there has to
// be a GuiEnvironment, as the cast cannot tell.
const GuiEnvironment* Environment() {
    return static_cast<const GuiEnvironment*>(ImGui::GetIO().UserData);
}
}  // namespace

float Scale() {
    const GuiEnvironment* env = Environment();
    return env ? env->scale : 1.0f;
}

GuiRect SafeArea() {
    const GuiEnvironment* env = Environment();
    // An empty safe area means none has been set yet, and the whole screen is used instead.
    if (env && env->safeArea.width > 0 && env->safeArea.height > 0) return env->safeArea;
    glm::vec2 s = ScreenSize();
    return {0, 0, s.x, s.y};
}

GuiTextureSource* Textures() {
    const GuiEnvironment* env = Environment();
    return env ? env->textures : nullptr;
}

glm::vec2 TextSize(std::string_view text, float scale) {
    ImVec2 s = ImGui::GetFont()->CalcTextSizeA(ImGui::GetFontSize() * scale, 1e9f, 0, text.data(),
                                               text.data() + text.size());
    return {s.x, s.y};
}

// Only the rectangle's top left corner is used: the text is neither centred nor clipped. Outside a
// window it gets a shadow, to stay readable over the scene.
void Label(const GuiRect& rect, std::string_view text, glm::vec4 color) {
    Text(DrawList(), rect.min(), text, color, !InWindow());
}

glm::vec2 CalcLabelSize(std::string_view text) {
    ImVec2 s = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    return {s.x, s.y};
}

void Box(const GuiRect& rect, std::string_view text) {
    ImDrawList* list = DrawList();
    list->AddRect(V(rect.min()), V(rect.max()), ImGui::GetColorU32(ImGuiCol_Border), 0, 0, 2.0f);
    if (!text.empty()) {
        glm::vec2 size = CalcLabelSize(text);
        Text(list, rect.center() - size / 2.0f, text, glm::vec4(1.0f), false);
    }
}

void FillRect(const GuiRect& rect, glm::vec4 color, float rounding) {
    DrawList()->AddRectFilled(V(rect.min()), V(rect.max()), Color(color), rounding);
}

void FrameRect(const GuiRect& rect, glm::vec4 color, float thickness, float rounding) {
    DrawList()->AddRect(V(rect.min()), V(rect.max()), Color(color), rounding, 0, thickness);
}

void Line(glm::vec2 from, glm::vec2 to, glm::vec4 color, float thickness) {
    DrawList()->AddLine(V(from), V(to), Color(color), thickness);
}

// Draws nothing without a texture source or an id for the texture. A picture at x = 0, y = 0.5,
// 0.25 wide and high, is sampled from (0, 0.75) at the top left to (0.25, 0.5) at the bottom
// right.
void DrawTexture(const GuiRect& rect, const Texture& texture, const GuiTexCoords& c,
                 glm::vec4 tint) {
    GuiTextureSource* source = Textures();
    if (!source) return;
    void* id = source->TextureId(texture);
    if (!id) return;
    // Textures are uploaded bottom row first, so v runs up as in the atlas
    // rectangles: the rectangle's top edge samples the picture's top.
    ImVec2 uv0(c.x, c.y + c.height);
    ImVec2 uv1(c.x + c.width, c.y);
    DrawList()->AddImage(id, V(rect.min()), V(rect.max()), uv0, uv1, Color(tint));
}

// Reports the press itself, in the one frame the mouse button goes down, not the release. It uses
// no ImGui item, so it takes no layout space and needs no unique label.
bool Button(const GuiRect& rect, std::string_view text) {
    bool hovered = rect.Contains({ImGui::GetIO().MousePos.x, ImGui::GetIO().MousePos.y});
    ImDrawList* list = DrawList();
    ImU32 fill = ImGui::GetColorU32(hovered ? ImGuiCol_ButtonHovered : ImGuiCol_Button);
    list->AddRectFilled(V(rect.min()), V(rect.max()), fill, ImGui::GetStyle().FrameRounding);
    glm::vec2 size = CalcLabelSize(text);
    Text(list, rect.center() - size / 2.0f, text, glm::vec4(1.0f), false);
    return MouseDownIn(rect);
}

bool MouseDownIn(const GuiRect& rect) {
    const ImGuiIO& io = ImGui::GetIO();
    if (!ImGui::IsMouseClicked(ImGuiMouseButton_Left)) return false;
    if (!rect.Contains({io.MousePos.x, io.MousePos.y})) return false;
    // Child windows count as hovered too, so this works inside a scroll view. Outside windows a
    // click counts only if ImGui does not want the mouse for itself.
    if (InWindow()) return ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows);
    return !io.WantCaptureMouse;
}

bool Hovered(const GuiRect& rect) {
    const ImGuiIO& io = ImGui::GetIO();
    if (!rect.Contains({io.MousePos.x, io.MousePos.y})) return false;
    if (InWindow()) return ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows);
    return !io.WantCaptureMouse;
}

void Tooltip(std::string_view text) {
    const std::string s(text);
    // The text goes in as an argument, not as the format, so a % in it is harmless.
    ImGui::SetTooltip("%s", s.c_str());
}

void Window(int id, const GuiRect& rect, std::string_view title,
            const std::function<void(int)>& contents) {
    // ImGui shows only the part before "##" but identifies the window by the whole name, so equal
    // titles with different ids stay separate windows. A changed title makes it a different
    // window.
    std::string name = std::string(title) + "##gui" + std::to_string(id);
    ImGui::SetNextWindowPos(V(rect.min()), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(rect.width, rect.height), ImGuiCond_Always);
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoCollapse |
                                       ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin(name.c_str(), nullptr, flags) && contents) contents(id);
    ImGui::End();
}

void BeginScrollView(glm::vec2& scroll) {
    // The caller's vector is remembered in the parent window until EndScrollView.
    Storage()->SetVoidPtr(ImGui::GetID("##scroll_target"), &scroll);
    ImGui::BeginChild("##scroll", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
    if (ImGui::GetScrollX() != scroll.x) ImGui::SetScrollX(scroll.x);
    if (ImGui::GetScrollY() != scroll.y) ImGui::SetScrollY(scroll.y);
}

void EndScrollView() {
    // The scroll position belongs to the child and must be read before EndChild; the stored
    // address belongs to the parent and is looked up after it.
    glm::vec2 now(ImGui::GetScrollX(), ImGui::GetScrollY());
    ImGui::EndChild();
    if (auto* target =
            static_cast<glm::vec2*>(Storage()->GetVoidPtr(ImGui::GetID("##scroll_target"))))
        *target = now;
}

void BeginHorizontal(int cells) {
    ImGuiStorage* s = Storage();
    s->SetInt(ImGui::GetID("##row_cells"), cells < 1 ? 1 : cells);
    s->SetInt(ImGui::GetID("##row_index"), 0);
    // The full width is taken once here, so that each cell of the row is sized from the same
    // figure.
    s->SetFloat(ImGui::GetID("##row_width"), ImGui::GetContentRegionAvail().x);
    s->SetBool(ImGui::GetID("##row_open"), true);
}

void EndHorizontal() { Storage()->SetBool(ImGui::GetID("##row_open"), false); }

// In a row 320 wide with 4 cells and a spacing of 8, each cell is (320 - 24) / 4 = 74 wide; an
// aspect of 2 makes it 37 high. An aspect of 0 or less gives a square.
GuiRect GetAspectRect(float aspect) {
    ImGuiStorage* s = Storage();
    float width = ImGui::GetContentRegionAvail().x;
    if (s->GetBool(ImGui::GetID("##row_open"))) {
        int cells = s->GetInt(ImGui::GetID("##row_cells"), 1);
        int index = s->GetInt(ImGui::GetID("##row_index"), 0);
        float spacing = ImGui::GetStyle().ItemSpacing.x;
        width =
            (s->GetFloat(ImGui::GetID("##row_width")) - spacing * float(cells - 1)) / float(cells);
        // Cells after the first stay on the same line; the first starts the row wherever the
        // cursor is.
        if (index > 0) ImGui::SameLine();
        s->SetInt(ImGui::GetID("##row_index"), index + 1);
    }
    if (width < 1) width = 1;
    float height = aspect > 0 ? width / aspect : width;
    // Read after SameLine has moved the cursor and before Dummy moves it on. Dummy reserves the
    // space, so later items do not land on the cell.
    ImVec2 pos = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(width, height));
    return {pos.x, pos.y, width, height};
}

void LayoutLabel(std::string_view text) {
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

// ImGui's own button, which by default reports a click on release and uses its label as its ID,
// unlike Gui::Button.
bool LayoutButton(std::string_view text) {
    std::string label(text);
    return ImGui::Button(label.c_str());
}

}  // namespace Gui
