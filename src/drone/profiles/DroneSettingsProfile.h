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
    int MinimalFcSignal = 0;
    float Gravity = 0;
    bool AllowDamage = false;
    float RpmLiftMultiplier = 0;
    bool AutoRecharge = false;
    float AutoRechargePoint = 0;
    float PropWashStrength = 0;
    float PropWashTresholdDifference = 0;
    float GroundEffectDistance = 0;
    float GroundEffectStrength = 0;
    float ExtraDragMinSpeed = 0;
    float ExtraDragMaxSpeed = 0;
    float MaxReducer = 0;
    float InitialDrag = 0;
    float AirGrip = 0;
    float LiftEffect = 0;
    // Grams; above 0 it replaces the summed part weights.
    float Weight = 0;
    AnimationCurve CurveAirFlowOnProps;
    float AirFlowOnPropsMultiplier = 0;
    float AirFlowOnPropsReduceTime = 0;
    float AirFlowAngleIgnore = 0;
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
