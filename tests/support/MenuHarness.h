#pragma once
// A menu state machine with one screen (rectangle and canvas group) per listed state, wired through a real
// canvas listener, and a recorder of the three menu events with the frame each came in.
#include <map>
#include <vector>

#include "core/MenuUIManager.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "screens/CanvasChangeListener.h"

namespace nimbrel::testing {

struct MenuEventRecord {
    enum class Kind { CHANGED, OUT_DONE, IN_DONE } kind;
    MenuUIState state;  // the new state for CHANGED
    long long frame;
};

class MenuEventRecorder {
public:
    MenuEventRecorder() {
        MenuUIManager::OnMenuUIStateChanged.Add(this, [this](MenuUIState, MenuUIState s) {
            Events.push_back({MenuEventRecord::Kind::CHANGED, s, Time::FrameCount()});
        });
        MenuUIManager::OnTransitionOutDone.Add(this, [this](MenuUIState s) {
            Events.push_back({MenuEventRecord::Kind::OUT_DONE, s, Time::FrameCount()});
        });
        MenuUIManager::OnTransitionInDone.Add(this, [this](MenuUIState s) {
            Events.push_back({MenuEventRecord::Kind::IN_DONE, s, Time::FrameCount()});
        });
    }
    ~MenuEventRecorder() {
        MenuUIManager::OnMenuUIStateChanged.Remove(this);
        MenuUIManager::OnTransitionOutDone.Remove(this);
        MenuUIManager::OnTransitionInDone.Remove(this);
    }
    MenuEventRecorder(const MenuEventRecorder&) = delete;
    MenuEventRecorder& operator=(const MenuEventRecorder&) = delete;

    int Count(MenuEventRecord::Kind kind, MenuUIState state) const {
        int n = 0;
        for (const auto& e : Events) n += e.kind == kind && e.state == state;
        return n;
    }
    std::vector<MenuEventRecord> Events;
};

struct Screen {
    RectTransform* Rect = nullptr;
    CanvasGroup* Group = nullptr;
};

// Creates the manager and the screens in the active scene. Screens start as a menu scene's do: invisible and
// not interactive.
class MenuHarness {
public:
    explicit MenuHarness(const std::vector<MenuUIState>& statesWithScreens) {
        ConstructionScope scope;
        GameObject* managerObject = GameObject::Create("MenuUIManager");
        Manager = managerObject->AddComponent<MenuUIManager>();
        GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Screens");
        canvasObject->AddComponent<Canvas>();
        std::vector<MenuStateToCanvas> entries;
        for (MenuUIState state : statesWithScreens) {
            GameObject* screen =
                GameObject::CreateWith<RectTransform>(MenuUIStateName(state), canvasObject->GetTransform());
            Screen s{screen->GetTransformAs<RectTransform>(), screen->AddComponent<CanvasGroup>()};
            s.Group->SetAlpha(0.0f);
            s.Group->SetInteractable(false);
            s.Group->SetBlocksRaycasts(false);
            Screens[state] = s;
            entries.push_back({s.Rect, s.Group, state});
        }
        Listener = canvasObject->AddComponent<CanvasChangeListener>();
        Listener->SetMenuStates(std::move(entries));
    }

    MenuUIManager* Manager = nullptr;
    CanvasChangeListener* Listener = nullptr;
    std::map<MenuUIState, Screen> Screens;
};

}  // namespace nimbrel::testing
