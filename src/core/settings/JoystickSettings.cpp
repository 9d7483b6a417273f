/*
 * Supplies the factory values, the JSON field tables and the range check for controller
 * calibrations. The tables tie each member to its key in the file, and the settings reader and its
 * upgrade step walk them to load a record and fill gaps from the factory one. RangeProblem judges
 * a record's ranges and changes nothing.
 */
#include "core/settings/JoystickSettings.h"

#include "engine/core/Log.h"

namespace nimbrel {
namespace {

// A label's position equals its number, so a channel index selects its own label; -1 has no entry.
OptionTable AxisLabels() {
    OptionTable labels;
    for (int i = 0; i <= 20; ++i) labels.push_back("Axis " + std::to_string(i));
    return labels;
}

}  // namespace

// Filled during static initialisation, so an initialiser in another source file cannot count on it
// being ready.
const OptionTable JoystickSettings::AxisOptions = AxisLabels();

// Built on the first call, which makes it usable at any time. The strings are the keys in stored
// files: after a rename, an existing file's value would no longer be found.
const JsonFieldTable<ChannelMap>& ChannelMap::Fields() {
    static const auto fields = JsonFields<ChannelMap>(JsonField("ChannelIndex", &ChannelMap::ChannelIndex),
                                                      JsonField("ValueMinimum", &ChannelMap::ValueMinimum),
                                                      JsonField("ValueMaximum", &ChannelMap::ValueMaximum),
                                                      JsonField("RestingValue", &ChannelMap::RestingValue));
    return fields;
}

// Differs from a default-constructed record, whose indices are 0, a real channel, and whose invert
// values are 0, neither direction.
void JoystickSettings::FillWithEditorValues() {
    JoystickName.clear();
    IsCalibrated = false;
    IsRadioTransmitter = true;
    Axis.clear();
    IndexThrottle = IndexYaw = IndexPitch = IndexRoll = IndexReset = IndexArm = IndexFlightMode = -1;
    InvertThrottle = InvertYaw = InvertPitch = InvertRoll = InvertReset = InvertArm = InvertFlightMode = 1;
}

JoystickSettings JoystickSettings::CalibrationCopy() const {
    JoystickSettings copy = *this;
    copy.JoystickName.clear();
    return copy;
}

std::string JoystickSettings::RangeProblem() const {
    if (Axis.size() > MAX_AXIS_ENTRIES)
        return Str(Axis.size(), " Axis entries, more than the ", MAX_AXIS_ENTRIES, " a controller can have");
    // Only the sticks are checked, not reset, arm or flight mode. An assigned channel without an
    // entry in Axis passes, and with duplicate entries the first one decides.
    for (int index : {IndexThrottle, IndexYaw, IndexPitch, IndexRoll}) {
        if (index == -1) continue;
        for (const ChannelMap& map : Axis) {
            if (map.ChannelIndex != index) continue;
            // In double, so a range between the float limits is not lost to an overflow; NaN never passes.
            const double range =
                static_cast<double>(map.ValueMaximum) - static_cast<double>(map.ValueMinimum);
            // The limit is 2 * 0.01 = 0.02: a range from -0.005 to 0.01 is 0.015 wide and is
            // reported. Swapped ends, such as 1 to -1, give -2 and are reported as well.
            if (!(range >= static_cast<double>(MINIMUM_AXIS_RANGE)))
                return Str("the range of channel ", index, " is ", range, " wide, less than ",
                           MINIMUM_AXIS_RANGE);
            break;
        }
    }
    return {};
}

// A member left out of this table would be neither read from the file nor filled in by the upgrade
// step. Axis elements go through ChannelMap's own table.
const JsonFieldTable<JoystickSettings>& JoystickSettings::Fields() {
    using S = JoystickSettings;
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

// The indices are copies taken at the call, so later changes to the record do not show in them.
// The names match the JSON keys above.
std::array<JoystickSettings::FunctionChannel, 7> JoystickSettings::FunctionChannels() const {
    return {{{"IndexThrottle", IndexThrottle},
             {"IndexYaw", IndexYaw},
             {"IndexPitch", IndexPitch},
             {"IndexRoll", IndexRoll},
             {"IndexReset", IndexReset},
             {"IndexArm", IndexArm},
             {"IndexFlightMode", IndexFlightMode}}};
}

}  // namespace nimbrel
