/*
 * Defines how rates are stored, as a profile number and four nested triples, and the values a
 * record starts from.
 */
#include "core/settings/RateSettings.h"

namespace nimbrel {

const JsonFieldTable<DroneRates>& DroneRates::Fields() {
    static const auto fields = JsonFields<DroneRates>(JsonField("RCRate", &DroneRates::RCRate),
                                                      JsonField("SuperRate", &DroneRates::SuperRate),
                                                      JsonField("RCExpo", &DroneRates::RCExpo));
    return fields;
}

void RateSettings::FillWithEditorValues() {
    RateProfile = INTERMEDIATE_PROFILE;
    // Assigning a fresh triple overwrites whatever the record held with 1.0, 0.7, 0.0.
    PitchRate = DroneRates();
    RollRate = DroneRates();
    YawRate = DroneRates();
    ThrottleRate = DroneRates();
    // Must follow the reset above; throttle ends as 1.0, 0.4, 0.0.
    ThrottleRate.SuperRate = 0.4f;
}

const JsonFieldTable<RateSettings>& RateSettings::Fields() {
    using S = RateSettings;
    // The upgrade step fills gaps by these top-level names, so a file without "YawRate" gets the
    // whole factory triple.
    static const auto fields =
        JsonFields<S>(JsonField("RateProfile", &S::RateProfile), JsonField("PitchRate", &S::PitchRate),
                      JsonField("RollRate", &S::RollRate), JsonField("YawRate", &S::YawRate),
                      JsonField("ThrottleRate", &S::ThrottleRate));
    return fields;
}

}  // namespace nimbrel
