#pragma once
// The drawn pictures of the lesson panel and of the main menu: the controllers with the sticks or switches a
// lesson trains, the drone showing what the lesson makes it do, the drone of the menu logo and the soft dot
// of the menu's drifting particles. Full colour on transparency, for the dark panels they sit on.
#include <vector>

#include "Sprite.h"

namespace assetgen {

std::vector<Sprite> LessonPictures();
std::vector<Sprite> MenuPictures();

}  // namespace assetgen
