// The inventory's picture of a block type: its preview tile from the atlas.
#include "platform/Gui.h"
#include "world/Block.h"

bool Block::DrawPreview(const GuiRect& rect) const {
    const TextureRect face = GetPreviewFace();
    const Atlas* atlas = GetAtlas();
    const Material* material = atlas ? atlas->GetMaterial().get() : nullptr;
    if (material && material->mainTexture)
        Gui::DrawTexture(rect, *material->mainTexture,
                         GuiTexCoords{face.x, face.y, face.width, face.height});
    return Gui::MouseDownIn(rect);
}
