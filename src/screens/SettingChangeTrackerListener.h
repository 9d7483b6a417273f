#pragma once
// The marker on a settings tab, shown while that tab's record has edits that are not applied.
#include "engine/scene/Component.h"
#include "screens/SettingsType.h"

namespace nimbrel {

class GameObject;

class SettingChangeTrackerListener : public Component {
public:
    // Scene wiring. None and Audio have no record of their own here, so their marker never shows.
    void SetParts(SettingsType settingsType, GameObject* changedMarker);

    void OnGeneralSettingsChanged(bool containsChanges);
    void OnDroneSettingsChanged(bool containsChanges);
    void OnVideoSettingsChanged(bool containsChanges);
    void OnRateSettingsChanged(bool containsChanges);
    void OnSettingsApplied();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe(bool subscribe);
    void Show(bool shown);

    SettingsType _settingsType = SettingsType::None;
    Ref<GameObject> _gameObjectChangedMarker;
};

}  // namespace nimbrel
