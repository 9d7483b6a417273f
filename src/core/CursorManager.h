#pragma once
// Shows the mouse pointer everywhere but in flight, where it stays hidden unless a message window is open.
#include "core/MenuUIState.h"
#include "core/Singleton.h"

namespace nimbrel {

class CursorManager : public Singleton<CursorManager> {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;

private:
    void Subscribe(bool subscribe);
    void OnMenuUIStateChanged(MenuUIState oldState, MenuUIState newState);
    void OnMessageWindowClosed();
    static void ApplyRule(MenuUIState state);
};

}  // namespace nimbrel
