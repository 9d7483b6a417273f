#pragma once
// A headless engine with one overlay canvas (reference 2400 x 1080, matching the width) and helpers to build
// UI.
#include <string>

#include "engine/localization/TableLocalization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "support/EngineFixture.h"

namespace nimbrel::testing {

class UITest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The shipped tables, in English; the platform default comes back afterwards.
        Localization::SetBackend(nullptr);
        InstallLocalizationTables();
        UISystem::Get().SetScreenSize({2400, 1080});
        canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        scaler = canvasObject->AddComponent<CanvasScaler>();
    }

    void TearDown() override {
        EngineTest::TearDown();
        Localization::SetBackend(nullptr);
    }

    RectTransform* Root() const { return canvasObject->GetTransformAs<RectTransform>(); }

    // A rectangle anchored at its parent's centre, with its centre at the given offset.
    static RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 size,
                                   Vector2 position = {}) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
        auto* rect = go->GetTransformAs<RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }
    static Image* MakeImage(const std::string& name, Transform* parent, Vector2 size, Vector2 position = {}) {
        return MakeRect(name, parent, size, position)->GetGameObject()->AddComponent<Image>();
    }

    static void Pointer(PointerPhase phase, Vector2 at, int id = PointerEvent::MOUSE_ID,
                        PointerButton button = PointerButton::LEFT) {
        PointerEvent e;
        e.PointerId = id;
        e.Position = at;
        e.Phase = phase;
        e.Button = button;
        EventSystem::Current().ProcessPointer(e);
    }

    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
};

}  // namespace nimbrel::testing
