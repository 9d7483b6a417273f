#pragma once
// The drone's physics profile (PhysicProfiles/<name>.json): flight mode, attitude limit, mixer floor, gravity
// and the shaping values of drag, lift, ground effect, prop wash and airflow; plus the prop-drag record
// (PropData/).
#include <string>

#include "drone/profiles/DroneFlightMode.h"
#include "drone/profiles/PIDSettings.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/json/Json.h"

namespace nimbrel {

struct RaceFlightSetting {
    float rfRate = 2.4f;
    float rfExpo = 0.12f;
    float rfAcro = 0.212f;

    RaceFlightSetting() = default;
    RaceFlightSetting(float rate, float expo, float acro) : rfRate(rate), rfExpo(expo), rfAcro(acro) {}

    static const JsonFieldTable<RaceFlightSetting>& Fields();
};

struct FcRatesNameNomenclatures {
    std::string Value0Name;
    std::string Value1Name;
    std::string Value2Name;

    static const JsonFieldTable<FcRatesNameNomenclatures>& Fields();
};

struct FcRateNames {
    FcRatesNameNomenclatures FlightOne;
    FcRatesNameNomenclatures BetaFlight;
    FcRatesNameNomenclatures Kiss;

    static const JsonFieldTable<FcRateNames>& Fields();
};

enum class RateCurveTypes { FLIGHT_ONE = 0, BETA_FLIGHT = 1, KISS = 2 };

struct DroneSettingsProfileJSON {
    DroneFlightMode FlightMode = DroneFlightMode::ACRO;
    // Degrees: the attitude a full roll or pitch stick asks for in Angle and Horizon.
    float AngleModeAngle = 45;
    nimbrel::FcRateNames FcRateNames;
    RateCurveTypes RateType = RateCurveTypes::FLIGHT_ONE;
    RaceFlightSetting RatePitch;
    RaceFlightSetting RateRoll;
    RaceFlightSetting RateYaw;
    RaceFlightSetting RateThrottle;
    int Fisheye = 0;
    int Bars = 0;
    float BeginAirDrag = 0;
    float EndAirDrag = 0;
    RaceFlightSetting RateAirDrag;
    // Mixer floor on the 1000..2000 command scale; also the throttle prop wash needs to act.
    int MinimalFcSignal = 0;
    // m/s², downwards (the flight model applies 1.4 times it).
    float Gravity = 0;
    bool AllowDamage = false;
    // Lift per mean rpm.
    float RpmLiftMultiplier = 0;
    bool AutoRecharge = false;
    float AutoRechargePoint = 0;
    // Prop-wash noise gain (0 or less: off); the noise is in deg/s per km/h of speed at full throttle.
    float PropWashStrength = 0;
    // Degrees between the velocity and the drone's up axis beyond which prop wash acts.
    float PropWashTresholdDifference = 0;
    // Metres of the ground-effect rays.
    float GroundEffectDistance = 0;
    float GroundEffectStrength = 0;
    // km/h: below the first the drag curve is 0; above the second its keys are MaxReducer km/h apart.
    float ExtraDragMinSpeed = 0;
    float ExtraDragMaxSpeed = 0;
    float MaxReducer = 0;
    // Drag coefficient (N per m/s) added to every key from ExtraDragMinSpeed on.
    float InitialDrag = 0;
    // Extra thrust share when moving against the up axis: thrust x (1 + AirGrip x angle / 180).
    float AirGrip = 0;
    float LiftEffect = 0;
    // Grams; above 0 it replaces the summed part weights.
    float Weight = 0;
    AnimationCurve CurveAirFlowOnProps;
    float AirFlowOnPropsMultiplier = 0;
    // Per second: the lingering airflow loses step x this of itself each step.
    float AirFlowOnPropsReduceTime = 0;
    // Degrees the drone may turn from its attitude at the cut before the airflow stops pushing.
    float AirFlowAngleIgnore = 0;
    // The drag coefficient at the drag curve's last key (before InitialDrag), and the km/h between keys.
    float MaxDragValue = 0;
    float MaxSpeedValue = 0;

    static const JsonFieldTable<DroneSettingsProfileJSON>& Fields();
};

struct DroneSettingsProfile : DroneSettingsProfileJSON {
    const PIDSettings& PidLaunchMode() const { return pidLaunchMode; }
    void CopyFromOriginal(const DroneSettingsProfileJSON& original) {
        static_cast<DroneSettingsProfileJSON&>(*this) = original;
    }

    PIDSettings pidLaunchMode{2500, 0, 10000};
};

// Mean motor rpm to an extra linear-drag coefficient.
struct PropDragClass {
    AnimationCurve AnimCurve;

    static const JsonFieldTable<PropDragClass>& Fields();
};

}  // namespace nimbrel
