#pragma once
// Settings/RateSettings.json and the presets in Settings/Rates: the rate profile and one rate triple per
// axis.
#include "core/settings/SettingsOptions.h"
#include "engine/json/Json.h"

namespace nimbrel {

// How the three numbers shape the stick-to-rate curve belongs to the rate curves.
struct DroneRates {
    float RCRate = 1.0f;
    float SuperRate = 0.7f;
    float RCExpo = 0.0f;

    DroneRates() = default;
    DroneRates(float rcRate, float superRate, float rcExpo)
        : RCRate(rcRate), SuperRate(superRate), RCExpo(rcExpo) {}

    static const JsonFieldTable<DroneRates>& Fields();
};

struct RateSettings {
    static inline const OptionTable RateProfileOptions{"Setting Option/Beginner",
                                                       "Setting Option/Intermediate",
                                                       "Setting Option/Advanced", "Setting Option/Custom"};
    static constexpr int BEGINNER_PROFILE = 0;
    static constexpr int INTERMEDIATE_PROFILE = 1;
    static constexpr int ADVANCED_PROFILE = 2;
    static constexpr int CUSTOM_PROFILE = 3;

    int RateProfile = 0;
    // Every triple is a value of its own: records never share one, and none is ever missing.
    DroneRates PitchRate;
    DroneRates RollRate;
    DroneRates YawRate;
    DroneRates ThrottleRate;

    void FillWithEditorValues();
    void DeepCopyFrom(const RateSettings& other) { DeepCopy(*this, other); }
    // Profile first, then the twelve numbers axis by axis, exactly.
    bool CompareTo(const RateSettings& other) const { return RecordsEqual(*this, other); }

    static const JsonFieldTable<RateSettings>& Fields();
};

}  // namespace nimbrel
