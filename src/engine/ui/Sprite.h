#pragma once
// A rectangle of a UI texture, with optional nine-slice borders, shown by Image.
#include <memory>
#include <string>

#include "engine/math/Vector.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UITexture.h"

namespace nimbrel {

class Sprite {
public:
    // Canvas units per sprite pixel are REFERENCE_PIXELS_PER_UNIT / pixelsPerUnit.
    static constexpr float REFERENCE_PIXELS_PER_UNIT = 100.0f;

    // pixelRect in texture pixels (origin bottom-left); border = left, bottom, right, top in pixels.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<UITexture> texture, Rect pixelRect,
                                          Vector4 border = {},
                                          float pixelsPerUnit = REFERENCE_PIXELS_PER_UNIT);
    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<UITexture> texture, Vector4 border = {});
    // Loads a PNG as a sprite; null (logged) when it cannot.
    static std::shared_ptr<Sprite> LoadPng(const std::string& path, Vector4 border = {});

    const std::string& Name() const { return _texture->Name(); }
    const std::shared_ptr<UITexture>& Texture() const { return _texture; }
    Rect PixelRect() const { return _rect; }
    Vector4 Border() const { return _border; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    // Size in canvas units at its native size.
    Vector2 NativeSize() const;
    // Texture coordinates of the whole sprite.
    Vector2 UvMin() const;
    Vector2 UvMax() const;
    Vector2 UvAt(Vector2 pixel) const;

private:
    std::shared_ptr<UITexture> _texture;
    Rect _rect;
    Vector4 _border;
    float _pixelsPerUnit = REFERENCE_PIXELS_PER_UNIT;
};

}  // namespace nimbrel
