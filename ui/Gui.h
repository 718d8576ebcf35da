#pragma once
#include <functional>
#include <string_view>

#include <glm/glm.hpp>

struct Texture;

// A screen rectangle in pixels, from the top left of the screen.
struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    // Same centre, `dw` and `dh` smaller.
    GuiRect Shrunk(float dw, float dh) const {
        return {x + dw / 2, y + dh / 2, width - dw, height - dh};
    }
};

// Texture coordinates of a picture inside a texture, as atlas rectangles:
// v = 0 is the bottom row of the image.
struct GuiTexCoords {
    float x = 0, y = 0, width = 1, height = 1;
};

// Backend side: gives ImGui a texture id for an engine texture. Headless
// backends have none and draw nothing anyway.
class GuiTextureSource {
public:
    virtual ~GuiTextureSource() = default;
    virtual void* TextureId(const Texture& texture) = 0;
};

// What the GUI needs from its backend besides ImGui, kept in the ImGui
// context's user data: textures, the UI scale (pixels per layout unit, see
// UiScale.h) and the part of the screen no notch or rounded corner covers.
struct GuiEnvironment {
    GuiTextureSource* textures = nullptr;
    float scale = 1.0f;
    GuiRect safeArea;
};

// The immediate-mode GUI the components call from OnGUI, a thin layer over
// Dear ImGui. All rectangles are screen pixels, inside windows too; drawing
// outside a window lands behind every window.
namespace Gui {

glm::vec2 ScreenSize();
// Pixels per layout unit; every box, margin and font follows it.
float Scale();
// The screen minus the display's cut-outs; layouts anchor to it.
GuiRect SafeArea();
GuiTextureSource* Textures();
// The size `text` takes drawn at `scale` times the GUI's font.
glm::vec2 TextSize(std::string_view text, float scale = 1.0f);

// Drawing at a given place.
void Label(const GuiRect& rect, std::string_view text, glm::vec4 color = glm::vec4(1.0f));
glm::vec2 CalcLabelSize(std::string_view text);
void Box(const GuiRect& rect, std::string_view text = {});  // an empty frame, or a framed label
void FillRect(const GuiRect& rect, glm::vec4 color, float rounding = 0);
void FrameRect(const GuiRect& rect, glm::vec4 color, float thickness, float rounding = 0);
void Line(glm::vec2 from, glm::vec2 to, glm::vec4 color, float thickness);
void DrawTexture(const GuiRect& rect, const Texture& texture, const GuiTexCoords& coords = {},
                 glm::vec4 tint = glm::vec4(1.0f));
bool Button(const GuiRect& rect, std::string_view text);
// The primary mouse button went down this frame inside `rect`, not over
// another window than the current one.
bool MouseDownIn(const GuiRect& rect);
// The pointer is over `rect` (and not over another window than the current one).
bool Hovered(const GuiRect& rect);
// A small framed text beside the pointer, over everything.
void Tooltip(std::string_view text);

// A fixed window: `contents(id)` draws inside it.
void Window(int id, const GuiRect& rect, std::string_view title,
            const std::function<void(int)>& contents);

// Layout inside a window.
void BeginScrollView(glm::vec2& scroll);  // scroll is read, then written back by EndScrollView
void EndScrollView();
// A row of cells; `cells` sizes them, 0 takes the count of the row's last frame.
void BeginHorizontal(int cells = 0);
void EndHorizontal();
// The next cell of the row (or a full-width line outside rows), width / height = aspect.
GuiRect GetAspectRect(float aspect);
void LayoutLabel(std::string_view text);
bool LayoutButton(std::string_view text);

}  // namespace Gui
