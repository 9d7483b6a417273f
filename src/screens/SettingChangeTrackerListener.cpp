/*
 * Shows or hides a marker as one settings record gains or loses changes. SetParts picks the
 * record, OnEnable hooks the matching SettingsManager event, and the handlers all end in Show.
 * OnSettingsApplied is hooked whatever the type and hides the marker. SetParts has to run before
 * OnEnable, since the type is read there to choose the event.
 */
#include "screens/SettingChangeTrackerListener.h"

#include "core/SettingsManager.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {

void SettingChangeTrackerListener::SetParts(SettingsType settingsType, GameObject* changedMarker) {
    _settingsType = settingsType;
    _gameObjectChangedMarker = changedMarker;
}

// The marker starts hidden and waits for a change event; enabling does not ask the manager for the
// current state.
void SettingChangeTrackerListener::Awake() {
    Show(false);
}

void SettingChangeTrackerListener::OnEnable() {
    switch (_settingsType) {
        case SettingsType::General:
            SettingsManager::OnGeneralSettingsChanged.Add(
                this, &SettingChangeTrackerListener::OnGeneralSettingsChanged);
            break;
        case SettingsType::Video:
            SettingsManager::OnVideoSettingsChanged.Add(
                this, &SettingChangeTrackerListener::OnVideoSettingsChanged);
            break;
        case SettingsType::Rate:
            SettingsManager::OnRateSettingsChanged.Add(this,
                                                       &SettingChangeTrackerListener::OnRateSettingsChanged);
            break;
        case SettingsType::Drone:
            SettingsManager::OnDroneSettingsChanged.Add(
                this, &SettingChangeTrackerListener::OnDroneSettingsChanged);
            break;
        // Other types get only the OnSettingsApplied hook below.
        default:
            break;
    }
    SettingsManager::OnSettingsApplied.Add(this, &SettingChangeTrackerListener::OnSettingsApplied);
}

// All four change handlers are removed whatever the current type, so a type changed by SetParts
// while enabled leaves no old hook behind. This relies on Remove accepting a handler that was not
// added.
void SettingChangeTrackerListener::OnDisable() {
    SettingsManager::OnGeneralSettingsChanged.Remove(this,
                                                     &SettingChangeTrackerListener::OnGeneralSettingsChanged);
    SettingsManager::OnVideoSettingsChanged.Remove(this,
                                                   &SettingChangeTrackerListener::OnVideoSettingsChanged);
    SettingsManager::OnRateSettingsChanged.Remove(this, &SettingChangeTrackerListener::OnRateSettingsChanged);
    SettingsManager::OnDroneSettingsChanged.Remove(this,
                                                   &SettingChangeTrackerListener::OnDroneSettingsChanged);
    SettingsManager::OnSettingsApplied.Remove(this, &SettingChangeTrackerListener::OnSettingsApplied);
}

void SettingChangeTrackerListener::Show(bool shown) {
    if (GameObject* marker = _gameObjectChangedMarker.Get()) marker->SetActive(shown);
}

// containsChanges goes straight to Show, so a report of false takes the marker away without an
// apply.
void SettingChangeTrackerListener::OnGeneralSettingsChanged(bool containsChanges) {
    Show(containsChanges);
}
void SettingChangeTrackerListener::OnDroneSettingsChanged(bool containsChanges) {
    Show(containsChanges);
}
void SettingChangeTrackerListener::OnVideoSettingsChanged(bool containsChanges) {
    Show(containsChanges);
}
void SettingChangeTrackerListener::OnRateSettingsChanged(bool containsChanges) {
    Show(containsChanges);
}
void SettingChangeTrackerListener::OnSettingsApplied() {
    Show(false);
}

}  // namespace nimbrel
