/*
 * Builds UI objects by adding components and filling in their fields. AddButton chains the other
 * helpers: it creates a child in the parent's scene, places it, then turns it into a button.
 */
#include "scenes/UiBuild.h"

#include "engine/Scene.h"
#include "ui/UiImage.h"

UiRect& Place(GameObject& o, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    UiRect& r = o.AddComponent<UiRect>();
    // Equal anchors pin the rectangle to one point, so `size` alone sets its extent.
    r.anchorMin = r.anchorMax = anchor;
    r.offset = offset;
    r.size = size;
    return r;
}

void MakeModalShade(GameObject& o, glm::vec4 color) {
    UiRect& shade = o.AddComponent<UiRect>();
    // Here the anchors span 0 to 1 on both axes, so the shade covers the whole area with a size of
    // zero.
    shade.anchorMin = {0, 0};
    shade.anchorMax = {1, 1};
    shade.size = {0, 0};
    UiImage& image = o.AddComponent<UiImage>();
    image.color = color;
    image.panel = true;
    image.modal = true;
}

UiButton& MakeButton(GameObject& o, const std::string& label, const std::string& operation,
                     GameObject& target, glm::vec4 color) {
    UiButton& button = o.AddComponent<UiButton>();
    button.label = label;
    button.operation = operation;
    button.target = target.ref();
    button.color = color;
    return button;
}

UiButton& AddButton(GameObject& parent, const ButtonSpec& spec, glm::vec2 anchor, glm::vec2 size,
                    GameObject& target) {
    GameObject& o = parent.scene().CreateObject(spec.name, &parent);
    Place(o, anchor, spec.offset, size);
    return MakeButton(o, spec.label, spec.operation, target, spec.color);
}
