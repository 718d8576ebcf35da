/*
 * Reads image files into RGBA8 textures and writes them back as PNG. Loading throws on failure,
 * while saving returns false.
 */
#include "platform/Texture.h"

#include <stdexcept>

#include <stb_image.h>
#include <stb_image_write.h>

std::shared_ptr<Texture> Texture::LoadPng(const std::filesystem::path& file) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for four channels whatever the file has, so the copy below is w * h * 4
    // bytes; n receives the file's own count.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data)
        throw std::runtime_error(file.string() + ": cannot read image (" +
                                 std::string(stbi_failure_reason() ? stbi_failure_reason() : "?") +
                                 ")");
    auto tex = std::make_shared<Texture>();
    tex->width = w;
    tex->height = h;
    tex->rgba.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return tex;
}

bool Texture::SavePng(const std::filesystem::path& file) const {
    // A 2 x 2 image needs 16 bytes; the writer takes the sizes as given and would read past a
    // shorter buffer.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return false;
    return stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}
