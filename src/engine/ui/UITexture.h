#pragma once
// An RGBA8 picture kept on the CPU for the UI (sprites, the glyph atlas). The canvas drawer uploads it on
// first use and again whenever its version changes; nothing here needs a GL context.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nimbrel {

class UITexture {
public:
    UITexture(std::string name, int width, int height, std::vector<uint8_t> rgba);
    UITexture(const UITexture&) = delete;
    UITexture& operator=(const UITexture&) = delete;

    // Loads a PNG (any channel count, converted to RGBA); logs and returns null when it cannot.
    static std::shared_ptr<UITexture> LoadPng(const std::string& path);
    // A texture of one colour, e.g. for tests.
    static std::shared_ptr<UITexture> Solid(std::string name, int width, int height, uint32_t rgba);

    const std::string& Name() const { return _name; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    const uint8_t* Pixels() const { return _pixels.data(); }
    uint8_t* MutablePixels() { return _pixels.data(); }
    // Unique for the process's lifetime (addresses may be reused, ids are not).
    uint64_t Id() const { return _id; }
    uint64_t Version() const { return _version; }
    void MarkModified() { ++_version; }
    // Grows or shrinks the picture, keeping the pixels of the overlapping region.
    void Resize(int width, int height);
    // Reads a pixel (r, g, b, a packed little-endian); 0 outside the picture.
    uint32_t PixelAt(int x, int y) const;

private:
    std::string _name;
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
    uint64_t _id = 0;
    uint64_t _version = 1;
};

class Texture;

// What a quad samples: a UI texture, a renderer texture (a picture or a render target), or a bare GL texture
// name. All empty means the white texel.
struct UITextureRef {
    const UITexture* texture = nullptr;
    Texture* rendered = nullptr;
    uint32_t glTexture = 0;
    bool operator==(const UITextureRef&) const = default;
};

}  // namespace nimbrel
