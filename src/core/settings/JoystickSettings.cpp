/*
 * Supplies the axis labels, the uncalibrated starting state and two field tables. The table for
 * JoystickSettings holds the Axis list, whose elements are described by the one for ChannelMap.
 */
#include "core/settings/JoystickSettings.h"

namespace nimbrel {
namespace {

// Both ends count: 21 labels, "Axis 0" to "Axis 20", so a label's position equals its number.
OptionTable AxisLabels() {
    OptionTable labels;
    for (int i = 0; i <= 20; ++i) labels.push_back("Axis " + std::to_string(i));
    return labels;
}

}  // namespace

// Filled during static initialization, so static initializers in other source files must not rely
// on it.
const OptionTable JoystickSettings::AxisOptions = AxisLabels();

const JsonFieldTable<ChannelMap>& ChannelMap::Fields() {
    static const auto fields = JsonFields<ChannelMap>(JsonField("ChannelIndex", &ChannelMap::ChannelIndex),
                                                      JsonField("ValueMinimum", &ChannelMap::ValueMinimum),
                                                      JsonField("ValueMaximum", &ChannelMap::ValueMaximum),
                                                      JsonField("RestingValue", &ChannelMap::RestingValue));
    return fields;
}

void JoystickSettings::FillWithEditorValues() {
    JoystickName.clear();
    IsCalibrated = false;
    IsRadioTransmitter = true;
    Axis.clear();
    // -1 marks a function with no channel. The in-class 0 would instead point at channel 0.
    IndexThrottle = IndexYaw = IndexPitch = IndexRoll = IndexReset = IndexArm = IndexFlightMode = -1;
    // The in-class 0 is neither direction; 1 is normal, which GetIndexBasedOnOption maps to "No".
    InvertThrottle = InvertYaw = InvertPitch = InvertRoll = InvertReset = InvertArm = InvertFlightMode = 1;
}

const JsonFieldTable<JoystickSettings>& JoystickSettings::Fields() {
    using S = JoystickSettings;
    // These strings are the keys in saved files. Renaming one makes existing files lack that
    // member, and the upgrade step then fills in the factory value.
    static const auto fields = JsonFields<S>(
        JsonField("JoystickName", &S::JoystickName), JsonField("IsCalibrated", &S::IsCalibrated),
        JsonField("IsRadioTransmitter", &S::IsRadioTransmitter), JsonField("Axis", &S::Axis),
        JsonField("IndexThrottle", &S::IndexThrottle), JsonField("IndexYaw", &S::IndexYaw),
        JsonField("IndexPitch", &S::IndexPitch), JsonField("IndexRoll", &S::IndexRoll),
        JsonField("IndexReset", &S::IndexReset), JsonField("IndexArm", &S::IndexArm),
        JsonField("IndexFlightMode", &S::IndexFlightMode), JsonField("InvertThrottle", &S::InvertThrottle),
        JsonField("InvertYaw", &S::InvertYaw), JsonField("InvertPitch", &S::InvertPitch),
        JsonField("InvertRoll", &S::InvertRoll), JsonField("InvertReset", &S::InvertReset),
        JsonField("InvertArm", &S::InvertArm), JsonField("InvertFlightMode", &S::InvertFlightMode));
    return fields;
}

}  // namespace nimbrel
