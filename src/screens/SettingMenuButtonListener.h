#pragma once
// Shows the settings page of the tab that is on, and only that one.
#include <vector>

#include "engine/scene/Component.h"

namespace nimbrel {

class GameObject;
class NimbrelToggleLayoutGroup;

class SettingMenuButtonListener : public Component {
public:
    // Scene wiring: the tab strip and the pages, page i belonging to tab i.
    void SetParts(NimbrelToggleLayoutGroup* tabs, std::vector<GameObject*> pages);

    void Initialize();
    void OnToggleChanged(int index);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<NimbrelToggleLayoutGroup> _nimbrelToggleLayoutGroup;
    std::vector<Ref<GameObject>> _gameObjectTabs;
};

}  // namespace nimbrel
