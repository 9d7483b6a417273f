/*
 * Switches settings pages with the tab strip: an index from the strip turns on the page at the
 * same position and turns the rest off. Awake selects page 0 through the same method, so the pages
 * have to be wired by then.
 */
#include "screens/SettingMenuButtonListener.h"

#include "engine/scene/GameObject.h"
#include "widgets/NimbrelToggleLayoutGroup.h"

namespace nimbrel {

void SettingMenuButtonListener::SetParts(NimbrelToggleLayoutGroup* tabs, std::vector<GameObject*> pages) {
    _nimbrelToggleLayoutGroup = tabs;
    _gameObjectTabs.assign(pages.begin(), pages.end());
}

void SettingMenuButtonListener::Awake() {
    Initialize();
}

void SettingMenuButtonListener::Initialize() {
    OnToggleChanged(0);
}

void SettingMenuButtonListener::OnEnable() {
    if (NimbrelToggleLayoutGroup* tabs = _nimbrelToggleLayoutGroup.Get())
        tabs->OnToggleChanged.Add(this, &SettingMenuButtonListener::OnToggleChanged);
}

void SettingMenuButtonListener::OnDisable() {
    if (NimbrelToggleLayoutGroup* tabs = _nimbrelToggleLayoutGroup.Get())
        tabs->OnToggleChanged.Remove(this, &SettingMenuButtonListener::OnToggleChanged);
}

void SettingMenuButtonListener::OnToggleChanged(int index) {
    for (size_t i = 0; i < _gameObjectTabs.size(); ++i) {
        GameObject* page = _gameObjectTabs[i].Get();
        const bool shown = static_cast<int>(i) == index;
        // Pages already in the wanted state are not touched. An index outside the list, such as 3
        // with three pages, hides them all.
        if (page && page->ActiveSelf() != shown) page->SetActive(shown);
    }
}

}  // namespace nimbrel
