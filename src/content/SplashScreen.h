#pragma once
// What the splash screen shows and who runs it: the start-up video, the title, the loading indicator, the
// progress line and the invitation to touch, with the start-up controller and the data downloader.
namespace nimbrel {

class RectTransform;

void BuildSplashScreen(RectTransform* screen);

}  // namespace nimbrel
