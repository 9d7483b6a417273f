#pragma once
// What the splash screen shows and who runs it: the start-up video, the title, the loading indicator, the
// progress line and the invitation to touch, with the start-up controller and the data downloader.
namespace nimbrel {

class RectTransform;
struct SimDataServer;

// The downloader updates from `data`.
void BuildSplashScreen(RectTransform* screen, const SimDataServer& data);

}  // namespace nimbrel
