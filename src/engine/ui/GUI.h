#pragma once
// The immediate-mode GUI pass, for diagnostics drawn without building canvas objects: once per drawn frame,
// after every canvas, the listeners of OnGUI are called and each Label they ask for is drawn on top. Label
// rectangles are in screen pixels from the window's top-left corner. Outside the pass Label does nothing.
#include <functional>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace nimbrel {

class UIMeshBuilder;

class GUI {
public:
    static constexpr float LABEL_FONT_SIZE = 14.0f;

    // Listeners of the pass (usually added when a component is enabled and removed when it is disabled).
    // Adding one brings the UI system along, so the pass runs even in a scene without canvases.
    template <class C>
    static void Add(C* target, void (C::*method)()) {
        EnsureUISystem();
        _onGUI.Add(target, method);
    }
    template <class C>
    static void Remove(C* target, void (C::*method)()) {
        _onGUI.Remove(target, method);
    }
    static void Add(const void* key, std::function<void()> function) {
        EnsureUISystem();
        _onGUI.Add(key, std::move(function));
    }
    static void Remove(const void* key) { _onGUI.Remove(key); }

    // White text with a dark shadow, left-aligned and centred vertically in the rectangle, clipped to it.
    static void Label(Rect screenRect, std::string_view text);

    // Runs the pass: raises OnGUI with the labels going into `mesh`, a screen of `screenSize` pixels.
    static void RunPass(UIMeshBuilder& mesh, Vector2 screenSize);
    static bool InPass() { return _mesh != nullptr; }

private:
    static void EnsureUISystem();

    static inline Event<> _onGUI;
    static inline UIMeshBuilder* _mesh = nullptr;
    static inline Vector2 _screenSize;
};

}  // namespace nimbrel
