/*
 * Drives one marker object from the store's static change events. A table pairs a settings type
 * with the event that reports on it, Subscribe hooks the matching entry while the component is
 * enabled, and the flag the event carries goes straight to the marker. The type is read at the
 * moment of hooking, so SetParts has to run before OnEnable.
 */
#include "screens/SettingChangeTrackerListener.h"

#include "core/SettingsManager.h"
#include "engine/core/EventWiring.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {
namespace {

struct ChangeWiring {
    SettingsType Type;
    EventWiring<SettingChangeTrackerListener> Wire;
};

using Listener = SettingChangeTrackerListener;
// A type without an entry here matches nothing in Subscribe and gets only the applied event, which
// hides the marker.
constexpr ChangeWiring CHANGE_WIRING[] = {
    {SettingsType::General,
     Wire<&SettingsManager::OnGeneralSettingsChanged, &Listener::OnGeneralSettingsChanged>},
    {SettingsType::Video, Wire<&SettingsManager::OnVideoSettingsChanged, &Listener::OnVideoSettingsChanged>},
    {SettingsType::Rate, Wire<&SettingsManager::OnRateSettingsChanged, &Listener::OnRateSettingsChanged>},
    {SettingsType::Drone, Wire<&SettingsManager::OnDroneSettingsChanged, &Listener::OnDroneSettingsChanged>},
};

}  // namespace

void SettingChangeTrackerListener::SetParts(SettingsType settingsType, GameObject* changedMarker) {
    _settingsType = settingsType;
    _gameObjectChangedMarker = changedMarker;
}

void SettingChangeTrackerListener::Awake() {
    Show(false);
}

void SettingChangeTrackerListener::OnEnable() {
    Subscribe(true);
}

void SettingChangeTrackerListener::OnDisable() {
    Subscribe(false);
}

void SettingChangeTrackerListener::Subscribe(bool subscribe) {
    // A tab hears only its own record's changes; unhooking them all also covers a type changed meanwhile.
    for (const auto& [type, wire] : CHANGE_WIRING)
        if (!subscribe || type == _settingsType) wire(this, subscribe);
    // Hooked outside the table because applying settles the edits of every tab, whatever its type.
    SettingsManager::OnSettingsApplied.Hook(this, &SettingChangeTrackerListener::OnSettingsApplied,
                                            subscribe);
}

void SettingChangeTrackerListener::Show(bool shown) {
    // An unset marker makes this a no-op, so the handlers need no check of their own.
    if (GameObject* marker = _gameObjectChangedMarker.Get()) marker->SetActive(shown);
}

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
