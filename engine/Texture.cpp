#include "engine/Texture.h"

#include "services/DataFile.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

namespace {

constexpr unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, IHDR length and type, then width and height.
constexpr size_t PNG_HEADER_BYTES = 24;

uint32_t BigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

const unsigned char* Byte(std::string_view bytes, size_t at) {
    return reinterpret_cast<const unsigned char*>(bytes.data() + at);
}

// Chunk framing: length and type before the data, a checksum after it.
constexpr size_t CHUNK_HEAD_BYTES = 8, CHUNK_FRAME_BYTES = 12;
constexpr size_t PNG_SIGNATURE_BYTES = sizeof PNG_SIGNATURE;
// Per pixel at most 16-bit RGBA; per row a filter byte; interlacing adds
// rows of its seven passes.
constexpr size_t MAX_PIXEL_BYTES = 8, INTERLACE_SLACK = 8;

// Whether every chunk lies within the file and the image data (the IDAT
// chunks' zlib stream) inflates to no more than `limit` bytes. The decoder
// sizes its buffers by what chunks claim and grows them for as long as the
// stream goes on, so a small file could make it ask for gigabytes.
bool InflatesWithin(std::string_view bytes, size_t limit) {
    std::string stream;
    for (size_t at = PNG_SIGNATURE_BYTES;;) {
        // Chunks up to IEND, each whole: the decoder sizes a buffer by any
        // length it reads, even one past the file's end.
        if (at + CHUNK_FRAME_BYTES > bytes.size()) return false;
        const size_t length = BigEndian32(Byte(bytes, at));
        if (length > bytes.size() - at - CHUNK_FRAME_BYTES) return false;
        const std::string_view type = bytes.substr(at + 4, 4);
        if (type == "IDAT") stream.append(bytes.substr(at + CHUNK_HEAD_BYTES, length));
        if (type == "IEND") break;
        at += CHUNK_FRAME_BYTES + length;
    }
    std::vector<char> out(limit + 1);
    const int n =
        stbi_zlib_decode_buffer(out.data(), int(out.size()), stream.data(), int(stream.size()));
    return n >= 0 && size_t(n) <= limit;
}

}  // namespace

std::shared_ptr<Texture> Texture::LoadPng(const std::filesystem::path& file, int maxSide) {
    auto fail = [&](const std::string& why) -> std::runtime_error {
        return std::runtime_error(file.string() + ": " + why);
    };
    // An image of the largest size, stored without compression, and then some.
    const uintmax_t maxBytes = uintmax_t(maxSide) * uintmax_t(maxSide) * 4 + (uintmax_t(1) << 20);
    std::string why;
    std::optional<std::string> text = ReadDataFile(file, size_t(maxBytes), why);
    if (!text) throw fail("cannot read image (" + why + ")");
    const std::string_view bytes = *text;
    if (bytes.size() < PNG_HEADER_BYTES ||
        !std::equal(std::begin(PNG_SIGNATURE), std::end(PNG_SIGNATURE), Byte(bytes, 0)))
        throw fail("not a PNG image");
    // The size from the header, so that a huge image is refused before it is decoded.
    const uint32_t headerWidth = BigEndian32(Byte(bytes, 16)),
                   headerHeight = BigEndian32(Byte(bytes, 20));
    if (headerWidth > uint32_t(maxSide) || headerHeight > uint32_t(maxSide))
        throw fail(std::to_string(headerWidth) + "x" + std::to_string(headerHeight) +
                   " pixels, over the limit of " + std::to_string(maxSide) + "x" +
                   std::to_string(maxSide));
    const size_t rawLimit = (size_t(headerWidth) * MAX_PIXEL_BYTES + INTERLACE_SLACK) *
                            (size_t(headerHeight) + INTERLACE_SLACK);
    if (!InflatesWithin(bytes, rawLimit))
        throw fail("cannot read image (its data is damaged or larger than " +
                   std::to_string(headerWidth) + "x" + std::to_string(headerHeight) + " pixels)");
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load_from_memory(Byte(bytes, 0), int(bytes.size()), &w, &h, &n, 4);
    if (!data)
        throw fail("cannot read image (" +
                   std::string(stbi_failure_reason() ? stbi_failure_reason() : "?") + ")");
    auto tex = std::make_shared<Texture>();
    tex->width = w;
    tex->height = h;
    tex->rgba.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return tex;
}

bool Texture::SavePng(const std::filesystem::path& file) const {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return false;
    return stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}
