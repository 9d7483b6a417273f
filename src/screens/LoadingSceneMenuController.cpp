/*
 * Shows the chosen map's sprite on the loading screen: while enabled, it listens to the static
 * OnMapChosen event and puts map.MapSprite into the wired image.
 */
#include "screens/LoadingSceneMenuController.h"

#include "engine/ui/Image.h"
#include "screens/ChooseMapButtonListener.h"

namespace nimbrel {

void LoadingSceneMenuController::OnEnable() {
    ChooseMapButtonListener::OnMapChosen.Add(this, &LoadingSceneMenuController::OnMapChosenCallback);
}

void LoadingSceneMenuController::OnDisable() {
    ChooseMapButtonListener::OnMapChosen.Remove(this, &LoadingSceneMenuController::OnMapChosenCallback);
}

void LoadingSceneMenuController::OnMapChosenCallback(const Map& map) {
    // With no image wired, the choice is ignored.
    if (Image* image = _image.Get()) image->SetSprite(map.MapSprite);
}

void LoadingSceneMenuController::SetImage(Image* image) {
    _image = image;
}

}  // namespace nimbrel
