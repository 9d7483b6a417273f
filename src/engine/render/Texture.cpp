/*
 * Keeps a texture's pixels in memory, rows bottom to top, and copies them to GL only when the
 * native texture is asked for. SetPixel and SetPixels32 change memory alone and need Apply
 * afterwards; LoadImage, Resize and ReadPixels set _dirty themselves. NativeTexture then creates
 * the GL texture if needed, uploads dirty pixels and sets filtering, wrapping and anisotropy.
 * Sampling has its own stale check, so a quality change updates parameters without a new upload.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/render/GL.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace nimbrel {

Texture::~Texture() {
    DeleteNative();
}

// The name is forgotten even when it is not deleted, since after a context change it no longer
// refers to this texture.
void Texture::DeleteNative() {
    if (_glTexture && GraphicsDevice::IsCurrent(_generation)) {
        GLuint name = _glTexture;
        glDeleteTextures(1, &name);
    }
    _glTexture = 0;
}

void Texture::SetFilterMode(FilterMode mode) {
    _filter = mode;
    _samplingDirty = true;
}
void Texture::SetWrapMode(TextureWrapMode mode) {
    _wrap = mode;
    _samplingDirty = true;
}
void Texture::SetAnisoLevel(int level) {
    _anisoLevel = Mathf::Clamp(level, 0, 16);
    _samplingDirty = true;
}

// Comparing versions lets a texture pick up a changed quality setting the next time NativeTexture
// runs.
bool Texture::SamplingStale() const {
    return _samplingDirty || _samplingVersion != RenderQuality::SamplingVersion();
}

// Works on whatever is bound to GL_TEXTURE_2D, so the caller must bind this texture first. Mipmap
// filters are chosen only when hasMips is set: with them and no mip levels, GL treats the texture
// as incomplete.
void Texture::ApplySampling(bool hasMips, bool honourTextureLimit) {
    GLenum minFilter = GL_LINEAR, magFilter = GL_LINEAR;
    switch (_filter) {
        case FilterMode::POINT:
            minFilter = hasMips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
            magFilter = GL_NEAREST;
            break;
        case FilterMode::BILINEAR:
            minFilter = hasMips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
            break;
        case FilterMode::TRILINEAR:
            minFilter = hasMips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
            break;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter));
    GLint wrap = _wrap == TextureWrapMode::REPEAT ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);

    // The texture limit drops top mip levels, never below the smallest one.
    int baseLevel = 0;
    // With a limit of 2, a 256x64 texture starts at level 2, which is 64x16. A 2x2 one has levels
    // 0 and 1, so a limit of 3 is cut to 1.
    if (hasMips && honourTextureLimit) baseLevel = std::min(RenderQuality::TextureLimit(), MipCount() - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, baseLevel);

    if (GraphicsDevice::SupportsAnisotropy()) {
        float level = 1.0f;
        switch (RenderQuality::Anisotropic()) {
            case AnisotropicFiltering::DISABLE:
                level = 1.0f;
                break;
            case AnisotropicFiltering::ENABLE:
                // GL accepts no anisotropy below 1, but _anisoLevel may be 0.
                level = static_cast<float>(std::max(_anisoLevel, 1));
                break;
            case AnisotropicFiltering::FORCE_ENABLE:
                level = static_cast<float>(std::max(_anisoLevel, RenderQuality::FORCED_ANISO_LEVEL));
                break;
        }
        if (!hasMips) level = 1.0f;
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        std::min(level, GraphicsDevice::MaxAnisotropy()));
    }
    _samplingDirty = false;
    _samplingVersion = RenderQuality::SamplingVersion();
}

// ---------------------------------------------------------------------------------------------------------------

Texture2D::Texture2D(int width, int height, bool mipChain)
    : Texture(std::max(width, 1), std::max(height, 1)), _mipChain(mipChain) {
    _pixels.assign(static_cast<size_t>(_width) * _height, Color32{255, 255, 255, 255});
}

std::shared_ptr<Texture2D> Texture2D::FromColor(Color color) {
    auto texture = std::make_shared<Texture2D>(1, 1, false);
    texture->SetPixel(0, 0, color);
    texture->Apply(false);
    return texture;
}

bool Texture2D::LoadImage(const uint8_t* bytes, size_t size) {
    if (!bytes || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        Log::Error("Texture2D :: LoadImage :: no image bytes");
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // Reads the image header alone, so an oversized image is turned away before memory for its
    // pixels is allocated.
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels)) {
        Log::Error(Str("Texture2D :: LoadImage :: not a readable image (", stbi_failure_reason(), ")"));
        return false;
    }
    if (w <= 0 || h <= 0 || w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE) {
        Log::Error(
            Str("Texture2D :: LoadImage :: image of ", w, "x", h, " exceeds ", MAX_IMAGE_SIDE, " pixels"));
        return false;
    }
    // Asking for 4 channels gives RGBA for any source format, which the cast to Color32 below
    // relies on.
    stbi_uc* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!data) {
        Log::Error(Str("Texture2D :: LoadImage :: decoding failed (", stbi_failure_reason(), ")"));
        return false;
    }
    _width = w;
    _height = h;
    _pixels.resize(static_cast<size_t>(w) * h);
    // Image files are top-down; our rows are bottom-up.
    for (int y = 0; y < h; ++y) {
        const stbi_uc* row = data + static_cast<size_t>(h - 1 - y) * w * 4;
        std::copy_n(reinterpret_cast<const Color32*>(row), w,
                    _pixels.begin() + static_cast<ptrdiff_t>(y) * w);
    }
    stbi_image_free(data);
    // Runs only after decoding has succeeded, so an image that cannot be decoded leaves the old
    // pixels and GL texture in place.
    DeleteNative();
    _dirty = true;
    return true;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(Str("Texture2D :: LoadFromFile :: cannot open ", path));
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = std::make_shared<Texture2D>(1, 1);
    if (!texture->LoadImage(bytes)) return nullptr;
    return texture;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> flipped(_pixels.size() * 4);
    for (int y = 0; y < _height; ++y)
        std::copy_n(
            reinterpret_cast<const uint8_t*>(_pixels.data() + static_cast<size_t>(_height - 1 - y) * _width),
            static_cast<size_t>(_width) * 4, flipped.begin() + static_cast<ptrdiff_t>(y) * _width * 4);
    std::vector<uint8_t> out;
    // stb may hand over the file in several pieces, so each is appended. A lambda without captures
    // converts to the function pointer stb needs, and the vector travels through context.
    auto append = [](void* context, void* data, int size) {
        auto* target = static_cast<std::vector<uint8_t>*>(context);
        auto* bytes = static_cast<uint8_t*>(data);
        target->insert(target->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &out, _width, _height, 4, flipped.data(), _width * 4)) {
        Log::Error("Texture2D :: EncodeToPNG :: encoding failed");
        // Empty output is the failure sign that WritePng tests, so partial bytes must not remain.
        out.clear();
    }
    return out;
}

bool Texture2D::WritePng(const std::string& path) const {
    std::vector<uint8_t> png = EncodeToPNG();
    if (png.empty()) return false;
    return FileSystem::WriteAllText(path, std::string(png.begin(), png.end()));
}

// Reads outside the image clamp to the nearest edge pixel, so x = -1 reads column 0; SetPixel
// instead ignores such positions.
Color32 Texture2D::GetPixel32(int x, int y) const {
    x = Mathf::Clamp(x, 0, _width - 1);
    y = Mathf::Clamp(y, 0, _height - 1);
    return _pixels[static_cast<size_t>(y) * _width + x];
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<size_t>(y) * _width + x] = Color32::From(color);
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    if (pixels.size() != _pixels.size()) {
        Log::Error(Str("Texture2D :: SetPixels32 :: ", pixels.size(), " pixels given for ", _pixels.size()));
        return;
    }
    _pixels = pixels;
}

void Texture2D::Resize(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _pixels.assign(static_cast<size_t>(_width) * _height, Color32{});
    DeleteNative();
    _dirty = true;
}

// Passing false drops the mip chain, and a later true does not bring it back.
void Texture2D::Apply(bool updateMipmaps) {
    _mipChain = _mipChain && updateMipmaps;
    _dirty = true;
}

int Texture2D::MipCount() const {
    if (!_mipChain) return 1;
    int levels = 1;
    // The longer side decides: 256x64 halves 256 eight times and gives 9 levels; a side of 5 goes
    // 5, 2, 1 and gives 3.
    for (int side = std::max(_width, _height); side > 1; side >>= 1) ++levels;
    return levels;
}

void Texture2D::ReadPixels(RectInt source, int destX, int destY) {
    if (!GraphicsDevice::HasContext()) return;
    RenderTexture* active = RenderTexture::Active();
    GLuint fbo = 0;
    if (active)
        fbo = active->ReadFramebuffer();
    else if (RenderSystem* system = RenderSystem::Instance())
        fbo = system->ScreenReadFramebuffer();
    // The copy is cut to the room left in this texture: 32 columns at destX 50 in a texture 64
    // wide become 14. Negative destinations leave before anything is read.
    int w = std::min(source.width, _width - destX), h = std::min(source.height, _height - destY);
    if (w <= 0 || h <= 0 || destX < 0 || destY < 0) return;
    std::vector<Color32> rows(static_cast<size_t>(w) * h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(source.x, source.y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL also returns the bottom row first, so rows are copied without a flip. They go through a
    // packed buffer because the target rows are _width pixels apart, not w.
    for (int y = 0; y < h; ++y)
        std::copy_n(rows.begin() + static_cast<ptrdiff_t>(y) * w, w,
                    _pixels.begin() + static_cast<ptrdiff_t>(destY + y) * _width + destX);
    _dirty = true;
    GraphicsDevice::CheckErrors("Texture2D::ReadPixels");
}

uint32_t Texture2D::NativeTexture() {
    if (!GraphicsDevice::HasContext()) return 0;
    // Comes first because a name from an older context must not be used in this one. The pixels
    // kept in memory let the texture be uploaded again.
    if (!GraphicsDevice::IsCurrent(_generation)) {
        _glTexture = 0;
        _generation = GraphicsDevice::Generation();
        _dirty = true;
    }
    if (!_glTexture) {
        GLuint name = 0;
        glGenTextures(1, &name);
        _glTexture = name;
        _dirty = true;
    }
    // When nothing changed the texture is not bound, so callers must bind the returned name
    // themselves.
    if (_dirty || SamplingStale()) {
        glBindTexture(GL_TEXTURE_2D, _glTexture);
        if (_dirty) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         _pixels.data());
            if (_mipChain) glGenerateMipmap(GL_TEXTURE_2D);
            _dirty = false;
        }
        // Follows an upload too, because Apply may have dropped the mip chain and the minifying
        // filter has to match.
        ApplySampling(_mipChain, true);
    }
    return _glTexture;
}

}  // namespace nimbrel
