/*
 * Makes RGBA8 pictures from a PNG, a single colour or bytes handed in, with row 0 at the bottom.
 * LoadPng and Solid both finish in the constructor, which fits the buffer to the size and draws an
 * id from a process-wide counter. Resize swaps in a new buffer and bumps the version.
 */
#include "engine/ui/UITexture.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/core/Log.h"

namespace nimbrel {
namespace {
std::atomic<uint64_t> g_nextTextureId{1};
}

// Short input is padded with transparent black and long input is cut, so the buffer holds width x
// height x 4 bytes.
UITexture::UITexture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : _name(std::move(name)),
      _width(width),
      _height(height),
      _pixels(std::move(rgba)),
      _id(g_nextTextureId++) {
    _pixels.resize(static_cast<size_t>(std::max(0, width)) * std::max(0, height) * 4, 0);
}

std::shared_ptr<UITexture> UITexture::LoadPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error(Str("UITexture :: LoadPng :: cannot read '", path, "': ", stbi_failure_reason()));
        return nullptr;
    }
    std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    // PNG rows run top to bottom; the UI samples with v = 0 at the bottom, so flip once here.
    std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
    // An odd middle row stays put: with h = 5, rows 0 and 1 trade with 4 and 3.
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = pixels.data() + static_cast<size_t>(y) * w * 4;
        uint8_t* b = pixels.data() + static_cast<size_t>(h - 1 - y) * w * 4;
        std::memcpy(row.data(), a, row.size());
        std::memcpy(a, b, row.size());
        std::memcpy(b, row.data(), row.size());
    }
    size_t slash = path.find_last_of('/');
    return std::make_shared<UITexture>(slash == std::string::npos ? path : path.substr(slash + 1), w, h,
                                       std::move(pixels));
}

std::shared_ptr<UITexture> UITexture::Solid(std::string name, int width, int height, uint32_t rgba) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], &rgba, 4);
    return std::make_shared<UITexture>(std::move(name), width, height, std::move(pixels));
}

// Rows are copied singly because their byte offsets depend on the width: from 4 to 8 wide, row 1
// moves from byte 16 to 32. Pointers taken from Pixels() earlier are invalid afterwards.
void UITexture::Resize(int width, int height) {
    std::vector<uint8_t> next(static_cast<size_t>(width) * height * 4, 0);
    int copyW = std::min(width, _width), copyH = std::min(height, _height);
    for (int y = 0; y < copyH; ++y)
        std::memcpy(&next[static_cast<size_t>(y) * width * 4], &_pixels[static_cast<size_t>(y) * _width * 4],
                    static_cast<size_t>(copyW) * 4);
    _pixels = std::move(next);
    _width = width;
    _height = height;
    MarkModified();
}

uint32_t UITexture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    uint32_t v;
    std::memcpy(&v, &_pixels[(static_cast<size_t>(y) * _width + x) * 4], 4);
    return v;
}

}  // namespace nimbrel
