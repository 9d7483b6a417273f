// Field tables of the drone's file records: member order here is the order in the files.
#include "drone/profiles/CameraProfile.h"
#include "drone/profiles/DroneSettingsProfile.h"
#include "drone/profiles/FrameProfile.h"
#include "drone/profiles/MotorProfile.h"
#include "drone/profiles/QuadProfile.h"

namespace nimbrel {

// Turns one member into a table entry: #Member makes the JSON key from the member's own spelling,
// and &Type::Member points at its storage. Renaming a member therefore renames its key too, and
// files written with the old key no longer match. That is why spellings such as AntenaName have to
// stay as they are.
#define NIMBREL_FIELD(Type, Member) JsonField(#Member, &Type::Member)

// Builds the table on the first call and hands out the same object by reference afterwards. The
// other Fields methods here work the same way, so callers may keep the reference while the program
// runs.
const JsonFieldTable<QuadProfileJSON>& QuadProfileJSON::Fields() {
    using T = QuadProfileJSON;
    // A member missing from this list has no entry in the table, so a new field needs both its
    // declaration in the struct and a row here. The static is initialised once, even when several
    // threads make the first call together.
    static const auto fields = JsonFields<T>(
        NIMBREL_FIELD(T, QuadAssemblyName), NIMBREL_FIELD(T, PidProfileName),
        NIMBREL_FIELD(T, PhysicsProfileName), NIMBREL_FIELD(T, PropDataName), NIMBREL_FIELD(T, FrameName),
        NIMBREL_FIELD(T, MotorName), NIMBREL_FIELD(T, EscName), NIMBREL_FIELD(T, CameraName),
        NIMBREL_FIELD(T, AntenaName), NIMBREL_FIELD(T, BatteryName), NIMBREL_FIELD(T, ReceiverName),
        NIMBREL_FIELD(T, FlightControllerName), NIMBREL_FIELD(T, GyroscopeName),
        NIMBREL_FIELD(T, AccelerometerName), NIMBREL_FIELD(T, ExtraCameraName));
    return fields;
}

const JsonFieldTable<PositionAndRotation>& PositionAndRotation::Fields() {
    using T = PositionAndRotation;
    // Position comes before Rotation, and both keys are capitalised exactly like the members.
    static const auto fields = JsonFields<T>(NIMBREL_FIELD(T, Position), NIMBREL_FIELD(T, Rotation));
    return fields;
}

// Lists the frame's own measures first and then the Par entries, one for each mounting place, so
// each place has its own key rather than a slot in an array.
const JsonFieldTable<FrameProfileJSON>& FrameProfileJSON::Fields() {
    using T = FrameProfileJSON;
    // The four motor entries run rear right, front right, rear left, front left, and the four Esc
    // entries repeat that sequence. Keep the two groups parallel when editing, since a swapped
    // pair is hard to spot in a list this long.
    static const auto fields = JsonFields<T>(
        NIMBREL_FIELD(T, Name), NIMBREL_FIELD(T, Weight), NIMBREL_FIELD(T, Width), NIMBREL_FIELD(T, Length),
        NIMBREL_FIELD(T, Height), NIMBREL_FIELD(T, Type), NIMBREL_FIELD(T, ParRearRightMotor),
        NIMBREL_FIELD(T, ParFrontRightMotor), NIMBREL_FIELD(T, ParRearLeftMotor),
        NIMBREL_FIELD(T, ParFrontLeftMotor), NIMBREL_FIELD(T, ParRearRightEsc),
        NIMBREL_FIELD(T, ParFrontRightEsc), NIMBREL_FIELD(T, ParRearLeftEsc),
        NIMBREL_FIELD(T, ParFrontLeftEsc), NIMBREL_FIELD(T, ParCamera), NIMBREL_FIELD(T, ParAntena),
        NIMBREL_FIELD(T, ParBattery), NIMBREL_FIELD(T, ParExtraCamera));
    return fields;
}

const JsonFieldTable<CameraProfileJSON>& CameraProfileJSON::Fields() {
    using T = CameraProfileJSON;
    // This record has just two keys, Name and Weight; anything else added to the struct stays out
    // of the table until it gets a row here.
    static const auto fields = JsonFields<T>(NIMBREL_FIELD(T, Name), NIMBREL_FIELD(T, Weight));
    return fields;
}

// Covers the same fourteen member names as the JoystickProfile table, but with DelayInMilliseconds
// at the end instead of the start. The two tables thus share their keys and differ in order, so
// one cannot stand in for the other where order matters.
const JsonFieldTable<JoystickProfileJSON>& JoystickProfileJSON::Fields() {
    using T = JoystickProfileJSON;
    static const auto fields = JsonFields<T>(
        NIMBREL_FIELD(T, AxisNameRoll), NIMBREL_FIELD(T, AxisNamePitch), NIMBREL_FIELD(T, AxisNameYaw),
        NIMBREL_FIELD(T, AxisNameThrottle), NIMBREL_FIELD(T, AxisNameArm), NIMBREL_FIELD(T, AxisNameReset),
        NIMBREL_FIELD(T, AxisInvertedRoll), NIMBREL_FIELD(T, AxisInvertedPitch),
        NIMBREL_FIELD(T, AxisInvertedYaw), NIMBREL_FIELD(T, AxisInvertedThrottle),
        NIMBREL_FIELD(T, AxisInvertedArm), NIMBREL_FIELD(T, AxisInvertedReset),
        NIMBREL_FIELD(T, XboxController), NIMBREL_FIELD(T, DelayInMilliseconds));
    return fields;
}

const JsonFieldTable<JoystickProfile>& JoystickProfile::Fields() {
    using T = JoystickProfile;
    // Here DelayInMilliseconds leads and XboxController closes the list. The rows follow the same
    // sequence as the assignments in CopyFromOriginal, which makes it easy to check one against
    // the other.
    static const auto fields = JsonFields<T>(
        NIMBREL_FIELD(T, DelayInMilliseconds), NIMBREL_FIELD(T, AxisNameRoll),
        NIMBREL_FIELD(T, AxisNamePitch), NIMBREL_FIELD(T, AxisNameYaw), NIMBREL_FIELD(T, AxisNameThrottle),
        NIMBREL_FIELD(T, AxisNameArm), NIMBREL_FIELD(T, AxisNameReset), NIMBREL_FIELD(T, AxisInvertedRoll),
        NIMBREL_FIELD(T, AxisInvertedPitch), NIMBREL_FIELD(T, AxisInvertedYaw),
        NIMBREL_FIELD(T, AxisInvertedThrottle), NIMBREL_FIELD(T, AxisInvertedArm),
        NIMBREL_FIELD(T, AxisInvertedReset), NIMBREL_FIELD(T, XboxController));
    return fields;
}

// Copies field by field, so nothing carries over unless it is named here. A new joystick setting
// needs a row in both joystick tables and a line in this method; without the line, the profile
// keeps its previous value for that setting after a copy.
void JoystickProfile::CopyFromOriginal(const JoystickProfileJSON& o) {
    DelayInMilliseconds = o.DelayInMilliseconds;
    AxisNameRoll = o.AxisNameRoll;
    AxisNamePitch = o.AxisNamePitch;
    AxisNameYaw = o.AxisNameYaw;
    AxisNameThrottle = o.AxisNameThrottle;
    AxisNameArm = o.AxisNameArm;
    AxisNameReset = o.AxisNameReset;
    // The inverted flags follow the axis names in the same roll, pitch, yaw, throttle, arm, reset
    // sequence, so each flag pairs with the name six lines above it.
    AxisInvertedRoll = o.AxisInvertedRoll;
    AxisInvertedPitch = o.AxisInvertedPitch;
    AxisInvertedYaw = o.AxisInvertedYaw;
    AxisInvertedThrottle = o.AxisInvertedThrottle;
    AxisInvertedArm = o.AxisInvertedArm;
    AxisInvertedReset = o.AxisInvertedReset;
    XboxController = o.XboxController;
}

// Name and MotorName are separate keys of this record, and one does not fill in for the other. The
// three Curve entries come last, after the single values.
const JsonFieldTable<MotorProfileJSON>& MotorProfileJSON::Fields() {
    using T = MotorProfileJSON;
    static const auto fields =
        JsonFields<T>(NIMBREL_FIELD(T, Name), NIMBREL_FIELD(T, MotorName), NIMBREL_FIELD(T, PropellerName),
                      NIMBREL_FIELD(T, PropellerSpecs), NIMBREL_FIELD(T, Weight), NIMBREL_FIELD(T, KV),
                      NIMBREL_FIELD(T, MaxTorque), NIMBREL_FIELD(T, CurveVoltageCurrent),
                      NIMBREL_FIELD(T, CurveCurrentRPM), NIMBREL_FIELD(T, CurveRPMThrust));
    return fields;
}

const JsonFieldTable<BatteryProfileJSON>& BatteryProfileJSON::Fields() {
    using T = BatteryProfileJSON;
    // CRating and the other keys keep the members' exact capitals, because the macro copies the
    // spelling without changing it.
    static const auto fields = JsonFields<T>(
        NIMBREL_FIELD(T, Name), NIMBREL_FIELD(T, Weight), NIMBREL_FIELD(T, MaxCapacity),
        NIMBREL_FIELD(T, CRating), NIMBREL_FIELD(T, VoltagePerCells), NIMBREL_FIELD(T, NumberOfCells),
        NIMBREL_FIELD(T, CellInnerResistance), NIMBREL_FIELD(T, VoltagePerCellCurve));
    return fields;
}

const JsonFieldTable<RaceFlightSetting>& RaceFlightSetting::Fields() {
    using T = RaceFlightSetting;
    // These keys start with a lower-case rf, unlike those of the neighbouring records, since they
    // too are taken letter for letter from the members.
    static const auto fields =
        JsonFields<T>(NIMBREL_FIELD(T, rfRate), NIMBREL_FIELD(T, rfExpo), NIMBREL_FIELD(T, rfAcro));
    return fields;
}

const JsonFieldTable<FcRatesNameNomenclatures>& FcRatesNameNomenclatures::Fields() {
    using T = FcRatesNameNomenclatures;
    // The three names are separate numbered keys, not an array, so a fourth one would need its own
    // member and its own row.
    static const auto fields = JsonFields<T>(NIMBREL_FIELD(T, Value0Name), NIMBREL_FIELD(T, Value1Name),
                                             NIMBREL_FIELD(T, Value2Name));
    return fields;
}

const JsonFieldTable<FcRateNames>& FcRateNames::Fields() {
    using T = FcRateNames;
    static const auto fields =
        JsonFields<T>(NIMBREL_FIELD(T, FlightOne), NIMBREL_FIELD(T, BetaFlight), NIMBREL_FIELD(T, Kiss));
    return fields;
}

// The member FcRateNames has the same name as the type FcRateNames. Inside the macro it is written
// &T::FcRateNames, which picks the member, and its key is again "FcRateNames".
const JsonFieldTable<DroneSettingsProfileJSON>& DroneSettingsProfileJSON::Fields() {
    using T = DroneSettingsProfileJSON;
    // The rate entries put pitch before roll, whereas the joystick tables put roll first, so rows
    // should not be copied between them by position. PropWashTresholdDifference is spelled this
    // way in the key as well.
    static const auto fields = JsonFields<T>(
        NIMBREL_FIELD(T, FlightMode), NIMBREL_FIELD(T, AngleModeAngle), NIMBREL_FIELD(T, FcRateNames),
        NIMBREL_FIELD(T, RateType), NIMBREL_FIELD(T, RatePitch), NIMBREL_FIELD(T, RateRoll),
        NIMBREL_FIELD(T, RateYaw), NIMBREL_FIELD(T, RateThrottle), NIMBREL_FIELD(T, Fisheye),
        NIMBREL_FIELD(T, Bars), NIMBREL_FIELD(T, BeginAirDrag), NIMBREL_FIELD(T, EndAirDrag),
        NIMBREL_FIELD(T, RateAirDrag), NIMBREL_FIELD(T, MinimalFcSignal), NIMBREL_FIELD(T, Gravity),
        NIMBREL_FIELD(T, AllowDamage), NIMBREL_FIELD(T, RpmLiftMultiplier), NIMBREL_FIELD(T, AutoRecharge),
        NIMBREL_FIELD(T, AutoRechargePoint), NIMBREL_FIELD(T, PropWashStrength),
        NIMBREL_FIELD(T, PropWashTresholdDifference), NIMBREL_FIELD(T, GroundEffectDistance),
        NIMBREL_FIELD(T, GroundEffectStrength), NIMBREL_FIELD(T, ExtraDragMinSpeed),
        NIMBREL_FIELD(T, ExtraDragMaxSpeed), NIMBREL_FIELD(T, MaxReducer), NIMBREL_FIELD(T, InitialDrag),
        NIMBREL_FIELD(T, AirGrip), NIMBREL_FIELD(T, LiftEffect), NIMBREL_FIELD(T, Weight),
        NIMBREL_FIELD(T, CurveAirFlowOnProps), NIMBREL_FIELD(T, AirFlowOnPropsMultiplier),
        NIMBREL_FIELD(T, AirFlowOnPropsReduceTime), NIMBREL_FIELD(T, AirFlowAngleIgnore),
        NIMBREL_FIELD(T, MaxDragValue), NIMBREL_FIELD(T, MaxSpeedValue));
    return fields;
}

const JsonFieldTable<PropDragClass>& PropDragClass::Fields() {
    using T = PropDragClass;
    // A table with one entry still goes through JsonFields, so this record is described in the
    // same way as the larger ones.
    static const auto fields = JsonFields<T>(NIMBREL_FIELD(T, AnimCurve));
    return fields;
}

#undef NIMBREL_FIELD

}  // namespace nimbrel
