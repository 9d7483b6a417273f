#pragma once
// The menu widgets and the message-window rig as the scenes carry them.
//
// A button is a rectangle with, in drawing order: the glow and the decoration's glow (behind), the button
// picture (the pointer target), the decoration shown while hovered, and the label. The message-window rig is
// an overlay canvas above every screen with the service and its one window, which starts hidden.
#include <memory>
#include <string>

#include "engine/math/Vector.h"

namespace nimbrel {

class AnimationCurve;
class GameObject;
class MessageWindowManager;
class NimbrelButton;
class NimbrelMapRectangle;
class Transform;

struct WidgetContent {
    // Above the screens and the splash, so a window can open over either.
    static constexpr int MESSAGE_WINDOW_SORT_ORDER = 100;
    static constexpr float BUTTON_FONT_SIZE = 44;
    static constexpr Vector2 MAP_TILE_SIZE{640, 430};
    static constexpr float MAP_TILE_TITLE_HEIGHT = 80;

    enum class ButtonKind { DESKTOP, MOBILE };

    // A NimbrelButton (or its touch variant) with the given caption, centred at `position` in its parent,
    // with a navigation node standing for it.
    static NimbrelButton* CreateButton(const std::string& name, Transform* parent, ButtonKind kind,
                                       Vector2 size, Vector2 position = {}, const std::string& caption = {});
    // The same on an object that already has its rectangle (a template's root), sized as it is.
    static NimbrelButton* BuildButton(GameObject& root, ButtonKind kind, const std::string& caption = {});
    // A map tile (NimbrelMapRectangle with its navigation node) on a template's root: the preview picture
    // above a title bar, framed by a border, the glow behind.
    static NimbrelMapRectangle* BuildMapRectangle(GameObject& root);
    // The message-window service with its canvas and default window, as a root of the scene being built.
    static MessageWindowManager* CreateMessageWindowRig();
    // The application-state and pointer managers, as roots of the scene being built.
    static void CreateApplicationManagers();

    // One beat of a pulse: up to full half-way and back to rest, so a click's glow ends at scale 1 and a
    // pulsing status line ends where it began.
    static AnimationCurve PulseCurve();
};

}  // namespace nimbrel
