/*
 * Renders the camera into a temporary texture, copies the pixels to memory, encodes them as PNG
 * and writes the file. The camera target and the active render texture are shared state, so both
 * are reset before encoding starts.
 */
#include "drone/authoring/ImageSnapperForAssembly.h"

#include <memory>

#include "drone/authoring/DirectoryNPaths.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {

namespace {
constexpr int DEPTH_BITS = 24;
}  // namespace

void ImageSnapperForAssembly::Awake() {
    _camera = GetComponent<Camera>();
}

std::string ImageSnapperForAssembly::ScreenShotName(int /*width*/, int /*height*/) {
    const std::string assembly = DirectoryNPaths::DefaultQuadAssembled();
    // An unreadable assembly file arrives here as an empty name and is refused as well.
    if (!DirectoryNPaths::CheckName("ImageSnapperForAssembly :: ScreenShotName", assembly)) return {};
    return Str(DirectoryNPaths::QuadAssembledIcons(), DirectoryNPaths::Slash, assembly,
               DirectoryNPaths::IconExtension);
}

std::string ImageSnapperForAssembly::TakeHiResShot() {
    Camera* camera = _camera.Get();
    if (!camera) {
        Log::Error("ImageSnapperForAssembly :: TakeHiResShot :: no camera on this object");
        return {};
    }
    // The path is settled first, so a refused name costs no rendering.
    const std::string path = ScreenShotName(resWidth, resHeight);
    if (path.empty()) return {};

    auto target = std::make_shared<RenderTexture>(resWidth, resHeight, DEPTH_BITS);
    camera->SetTargetTexture(target);
    Texture2D shot(resWidth, resHeight, false);
    camera->Render();
    RenderTexture* previous = RenderTexture::Active();
    // ReadPixels copies from the active render texture, so the target has to be active during the
    // read, and the earlier one is restored afterwards.
    RenderTexture::SetActive(target.get());
    shot.ReadPixels({0, 0, resWidth, resHeight}, 0, 0);
    camera->SetTargetTexture(nullptr);
    RenderTexture::SetActive(previous);
    target.reset();

    const std::vector<uint8_t> png = shot.EncodeToPNG();
    if (png.empty()) {
        Log::Error("ImageSnapperForAssembly :: TakeHiResShot :: the image could not be encoded");
        return {};
    }
    // Built from iterators, the string keeps its full length even though PNG data contains zero
    // bytes.
    const std::string bytes(png.begin(), png.end());
    if (!(ReplaceExisting ? FileSystem::WriteAllText(path, bytes) : FileSystem::WriteNewFile(path, bytes)))
        return {};
    Log::Info(Str("Took screenshot to: ", path));
    return path;
}

}  // namespace nimbrel
