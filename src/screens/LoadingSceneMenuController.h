#pragma once
// Puts the chosen map's picture on the loading screen. The screen object stays enabled while the canvases
// fade, so the picture is in place before the loading screen shows.
#include "core/Maps.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class Image;

class LoadingSceneMenuController : public Component {
public:
    void SetImage(Image* image);
    void OnMapChosenCallback(const Map& map);

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Image> _image;
};

}  // namespace nimbrel
