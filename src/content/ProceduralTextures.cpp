/*
 * Paints square, repeating textures pixel by pixel on the CPU: noisy ground, a checkerboard and
 * stripes. Each public function passes a per-pixel rule to Painted, then calls Apply itself, after
 * setting the filter where it wants one. Ground is repeatable, since its noise depends only on the
 * seed and the painting order.
 */
#include "content/ProceduralTextures.h"

#include <algorithm>
#include <cstdint>

#include "engine/render/Texture.h"

namespace nimbrel {
namespace {
// Its own generator, so painting a map leaves the engine's shared random sequence alone.
class Noise {
public:
    // The added 1 makes seed 0 start from state 1; a state of 0 would stay 0 through every shift
    // and xor below.
    explicit Noise(unsigned seed) : _state(seed * 2654435761u + 1u) {}
    float Range(float min, float max) {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        // Uses the low 24 bits, which a float holds exactly: 0 gives min and 0xFFFFFF gives max.
        return min + (max - min) * static_cast<float>(_state & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
    }

private:
    uint32_t _state;
};

Color Shade(Color c, float factor) {
    // Clamps because a factor above 1 can overshoot, as 0.9 * 1.2 = 1.08 does; alpha is left as it
    // is.
    return {std::clamp(c.r * factor, 0.0f, 1.0f), std::clamp(c.g * factor, 0.0f, 1.0f),
            std::clamp(c.b * factor, 0.0f, 1.0f), c.a};
}

// A tiling square, row by row, each pixel from `pixelAt(x, y)`; applied by the caller once its filter is set.
template <class PixelAt>
std::shared_ptr<Texture2D> Painted(int size, PixelAt pixelAt) {
    auto texture = std::make_shared<Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) texture->SetPixel(x, y, pixelAt(x, y));
    texture->SetWrapMode(TextureWrapMode::REPEAT);
    return texture;
}
}  // namespace

std::shared_ptr<Texture2D> ProceduralTextures::Ground(Color base, float variation, int cellPixels,
                                                      unsigned seed, int size) {
    Noise random(seed);
    auto texture = Painted(size, [&](int x, int y) {
        // Draws one number per pixel, grid lines included, so changing the cell size leaves the
        // noise pattern as it was.
        float factor = 1.0f + random.Range(-variation, variation);
        // Darkens the first row and column of each cell, so 64 gives lines at 0, 64, 128. The test
        // for a positive size comes first and also prevents a modulo by zero.
        if (cellPixels > 0 && (x % cellPixels == 0 || y % cellPixels == 0)) factor *= 0.82f;
        return Shade(base, factor);
    });
    texture->SetFilterMode(FilterMode::TRILINEAR);
    texture->Apply();
    return texture;
}

std::shared_ptr<Texture2D> ProceduralTextures::Checker(Color a, Color b, int cells, int size) {
    // Both limits keep the divisor at 1 or more, even for zero cells or more cells than pixels.
    // With size 256 and 8 cells a cell is 32 pixels: pixel (40, 0) gives 1 + 0, odd, so colour a,
    // and the corner (0, 0) gets b.
    const int cell = std::max(1, size / std::max(1, cells));
    auto texture = Painted(size, [&](int x, int y) { return ((x / cell + y / cell) % 2) ? a : b; });
    texture->SetFilterMode(FilterMode::TRILINEAR);
    texture->Apply();
    return texture;
}

std::shared_ptr<Texture2D> ProceduralTextures::Stripes(Color a, Color b, int stripes, int size) {
    // The count covers bands of both colours, starting with b at y = 0.
    const int band = std::max(1, size / std::max(1, stripes));
    auto texture = Painted(size, [&](int, int y) { return ((y / band) % 2) ? a : b; });
    texture->Apply();
    return texture;
}

}  // namespace nimbrel
