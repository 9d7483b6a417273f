/*
 * Wraps a pixel rectangle of a shared texture as a sprite, with every factory ending in Create so
 * that a null texture yields a null sprite, and converts the rectangle to canvas size and texture
 * coordinates.
 */
#include "engine/ui/Sprite.h"

namespace nimbrel {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<UITexture> texture, Rect pixelRect, Vector4 border,
                                       float pixelsPerUnit) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->_texture = std::move(texture);
    sprite->_rect = pixelRect;
    sprite->_border = border;
    // A zero or negative density falls back to the reference, since NativeSize divides by it: 64
    // pixels at 50 per unit become 128 canvas units.
    sprite->_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : REFERENCE_PIXELS_PER_UNIT;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<UITexture> texture, Vector4 border) {
    if (!texture) return nullptr;
    Rect r{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Create(std::move(texture), r, border);
}

std::shared_ptr<Sprite> Sprite::LoadPng(const std::string& path, Vector4 border) {
    return FromTexture(UITexture::LoadPng(path), border);
}

Vector2 Sprite::NativeSize() const {
    float unitsPerPixel = REFERENCE_PIXELS_PER_UNIT / _pixelsPerUnit;
    return {_rect.width * unitsPerPixel, _rect.height * unitsPerPixel};
}

// Takes pixels of the whole texture, not of the sprite: x 32 in a 128-wide texture gives 0.25.
Vector2 Sprite::UvAt(Vector2 pixel) const {
    return {pixel.x / static_cast<float>(_texture->Width()),
            pixel.y / static_cast<float>(_texture->Height())};
}
Vector2 Sprite::UvMin() const {
    return UvAt(_rect.Min());
}
Vector2 Sprite::UvMax() const {
    return UvAt(_rect.Max());
}

}  // namespace nimbrel
