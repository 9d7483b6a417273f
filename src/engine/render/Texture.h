#pragma once
// Textures: a CPU copy of the pixels (so everything works headless) and a GL texture made on first bind.
// Rows are stored bottom-up, as GL reads them: pixel (0, 0) is the bottom-left corner.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace nimbrel {

enum class FilterMode { POINT, BILINEAR, TRILINEAR };
enum class TextureWrapMode { REPEAT, CLAMP };

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
};

class Texture {
public:
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    FilterMode Filter() const { return _filter; }
    void SetFilterMode(FilterMode mode);
    TextureWrapMode Wrap() const { return _wrap; }
    void SetWrapMode(TextureWrapMode mode);
    // The texture's own anisotropy level (0 or 1 = off, up to 16); the quality setting may override it.
    int AnisoLevel() const { return _anisoLevel; }
    void SetAnisoLevel(int level);

    // The GL texture to sample, created or refreshed as needed; 0 without a context.
    virtual uint32_t NativeTexture() = 0;
    // Level count of the GL texture (1 without mipmaps).
    virtual int MipCount() const { return 1; }

protected:
    Texture(int width, int height) : _width(width), _height(height) {}
    // Filter, wrap, anisotropy and texture-limit base level of the bound texture.
    void ApplySampling(bool hasMips, bool honourTextureLimit);
    bool SamplingStale() const;
    void DeleteNative();

    int _width = 0;
    int _height = 0;
    FilterMode _filter = FilterMode::BILINEAR;
    TextureWrapMode _wrap = TextureWrapMode::REPEAT;
    int _anisoLevel = 1;
    uint32_t _glTexture = 0;
    uint32_t _generation = 0;
    uint32_t _samplingVersion = 0;
    bool _samplingDirty = true;
};

class Texture2D : public Texture {
public:
    // Decoding refuses images larger than this on either side (downloaded bytes are untrusted).
    static constexpr int MAX_IMAGE_SIDE = 8192;

    Texture2D(int width, int height, bool mipChain = true);

    // Decodes PNG or JPEG bytes and replaces size and pixels; false (logged, texture unchanged) on bad input.
    bool LoadImage(const uint8_t* bytes, size_t size);
    bool LoadImage(const std::vector<uint8_t>& bytes) { return LoadImage(bytes.data(), bytes.size()); }
    static std::shared_ptr<Texture2D> LoadFromFile(const std::string& path);
    static std::shared_ptr<Texture2D> FromColor(Color color);

    std::vector<uint8_t> EncodeToPNG() const;
    // Written atomically: a temporary file beside the target, renamed over it.
    bool WritePng(const std::string& path) const;

    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
    void SetPixel(int x, int y, Color color);
    const std::vector<Color32>& GetPixels32() const { return _pixels; }
    void SetPixels32(const std::vector<Color32>& pixels);
    void Resize(int width, int height);
    // Uploads the CPU pixels on next use.
    void Apply(bool updateMipmaps = true);
    // Copies pixels from the active render texture (or the screen buffer) into this texture at (destX,
    // destY).
    void ReadPixels(RectInt source, int destX, int destY);

    uint32_t NativeTexture() override;
    int MipCount() const override;

private:
    std::vector<Color32> _pixels;
    bool _mipChain = true;
    bool _dirty = true;
};

}  // namespace nimbrel
