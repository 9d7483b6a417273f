#pragma once
// Authoring tool on a camera: renders the current assembly once, off screen, and writes the image as the
// assembly's icon, <root>/Parts/Assembler/icons/<assembly>_icon.png. The pixels keep their alpha, so a
// camera cleared to a transparent colour gives an icon on a transparent background. The icon folder is made
// when missing; an existing icon is kept unless ReplaceExisting is set; the file is written through a
// temporary file.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace nimbrel {

class Camera;

class ImageSnapperForAssembly : public Component {
public:
    int resWidth = 640;
    int resHeight = 480;
    bool ReplaceExisting = false;

    void Awake() override;

    // The path written, or empty (logged) when nothing was.
    std::string TakeHiResShot();
    // The icon path of the current assembly; the size does not enter the name. Empty for a refused assembly
    // name.
    static std::string ScreenShotName(int width, int height);

private:
    Ref<Camera> _camera;
};

}  // namespace nimbrel
