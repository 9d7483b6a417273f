/*
 * Gives the record its starting values, its table of JSON names, and the check that lets
 * CheckForNewSettings replace an unknown language.
 */
#include "core/settings/GeneralSettings.h"

namespace nimbrel {

void GeneralSettings::FillWithEditorValues() {
    CameraNoise = 0;
    Language = 0;
    JoystickHUD = 0;
    PostProcessing = 0;
    LineAssistance = 1;
    DroneMotors = -15.0f;
}

std::vector<std::string> GeneralSettings::RefusedFields() const {
    std::vector<std::string> refused;
    // Five languages, so 0 to 4 pass and -1 or 5 is reported. The string must match the name in
    // Fields(), or the upgrade step skips it.
    if (!HasOption(LangaugeOptions, Language)) refused.push_back("Language");
    return refused;
}

const JsonFieldTable<GeneralSettings>& GeneralSettings::Fields() {
    using S = GeneralSettings;
    static const auto fields = JsonFields<S>(
        JsonField("CameraNoise", &S::CameraNoise), JsonField("Language", &S::Language),
        JsonField("JoystickHUD", &S::JoystickHUD), JsonField("PostProcessing", &S::PostProcessing),
        JsonField("LineAssistance", &S::LineAssistance), JsonField("DroneMotors", &S::DroneMotors));
    return fields;
}

}  // namespace nimbrel
