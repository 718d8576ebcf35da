// The inventory's picture of a block type: its preview tile from the atlas.
#include <algorithm>

#include "ui/Gui.h"
#include "world/Block.h"

GuiTexCoords Block::PreviewCoords() const {
    const TextureRect face = GetPreviewFace();
    const Atlas* atlas = GetAtlas();
    const Material* material = atlas ? atlas->GetMaterial().get() : nullptr;
    const Texture* texture = material ? material->mainTexture.get() : nullptr;
    // Without a texture size there is no texel to inset by, so the whole tile is returned.
    if (!texture || texture->width <= 0 || texture->height <= 0)
        return {face.x, face.y, face.width, face.height};
    // The cap of a quarter tile keeps the width positive for tiny tiles: a one-texel tile would
    // lose all of it to two half texels, but keeps half.
    const float dx = std::min(0.5f / float(texture->width), face.width / 4);
    const float dy = std::min(0.5f / float(texture->height), face.height / 4);
    return {face.x + dx, face.y + dy, face.width - 2 * dx, face.height - 2 * dy};
}

bool Block::DrawPreview(const GuiRect& rect) const {
    const Atlas* atlas = GetAtlas();
    const Material* material = atlas ? atlas->GetMaterial().get() : nullptr;
    if (material && material->mainTexture)
        Gui::DrawTexture(rect, *material->mainTexture, PreviewCoords());
    // The press is reported even when there was no texture to draw.
    return Gui::MouseDownIn(rect);
}
