#pragma once
// Settings/GeneralSettings.json: camera noise, language, stick display, post-processing, racing-line
// assistance, motor loudness.
#include <string>
#include <vector>

#include "core/settings/SettingsOptions.h"
#include "engine/json/Json.h"

namespace nimbrel {

struct GeneralSettings {
    static inline const OptionTable CameraNoiseOptions{"Setting Option/Disabled", "Setting Option/Enabled"};
    static inline const OptionTable LangaugeOptions{"Setting Option/English", "Setting Option/German",
                                                    "Setting Option/French", "Setting Option/Italian",
                                                    "Setting Option/Spanish"};
    static inline const OptionTable JoystickHUDOptions{"Setting Option/Disabled", "Setting Option/Enabled"};
    static inline const OptionTable PostProcessingOptions{"Setting Option/Disabled",
                                                          "Setting Option/Enabled"};
    static inline const OptionTable LineAssistanceOptions{"Setting Option/Disabled",
                                                          "Setting Option/Enabled"};

    int CameraNoise = 0;
    int Language = 0;
    int JoystickHUD = 0;
    int PostProcessing = 0;
    int LineAssistance = 0;
    // Decibels on the motor mixer's master volume.
    float DroneMotors = 0;

    void FillWithEditorValues();
    // Fields holding a value the settings cannot apply (a language not in LangaugeOptions).
    std::vector<std::string> RefusedFields() const;
    void DeepCopyFrom(const GeneralSettings& other) { DeepCopy(*this, other); }
    // True when every stored field is exactly equal.
    bool CompareTo(const GeneralSettings& other) const { return RecordsEqual(*this, other); }

    static const JsonFieldTable<GeneralSettings>& Fields();
};

}  // namespace nimbrel
