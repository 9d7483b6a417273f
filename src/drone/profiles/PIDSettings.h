#pragma once
// Gains and output limits of the three attitude loops, and the PID profile file that carries them.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math/Vector.h"

namespace nimbrel {

class PIDSettings {
public:
    float P = 0;
    float I = 0;
    float D = 0;
    // x is the lower output limit, y the upper; (0, 0) switches the rate rule's clamp off.
    Vector2 minMax{-500, 500};

    // Selects the constructor that copies the gains of another record but not its limits.
    struct GainsOnly {};

    PIDSettings() = default;
    PIDSettings(float p, float i, float d) : P(p), I(i), D(d) {}
    PIDSettings(const PIDSettings& other, GainsOnly) : P(other.P), I(other.I), D(other.D) {}

    Vector2 MinMax() const { return minMax; }
    // "P - I - D", each gain without decimals.
    std::string ToString() const;

    nlohmann::ordered_json ToJson() const;
    // Missing members keep their current values.
    bool FromJson(const nlohmann::ordered_json& json, const std::string& where);
};

struct PIDSettingsForMode {
    PIDSettings Pitch;
    PIDSettings Roll;
    PIDSettings Yaw;

    nlohmann::ordered_json ToJson() const;
    bool FromJson(const nlohmann::ordered_json& json, const std::string& where);
};

// The file form of a PID profile ("PIDs (Mobile)/<name>.json").
struct PIDSettingsJSON {
    PIDSettingsForMode Acro;
    PIDSettingsForMode Angle;
    PIDSettingsForMode Horizon;

    nlohmann::ordered_json ToJson() const;
    bool FromJson(const nlohmann::ordered_json& json);
    // A missing, unreadable or malformed file is logged and gives false; `out` is then left as it was.
    static bool ReadFile(const std::string& path, PIDSettingsJSON& out);
};

// The profile a drone flies with, read once when its flight model wakes and left alone during flight.
class PIDSettingsProfile {
public:
    static constexpr const char* DEFAULT_PID_NAME = "Default PID Profile";
    static constexpr const char* DATE_TO_STRING_OVERLOAD = "yyyy-MM-dd-HH-mm-ss";

    PIDSettingsForMode Acro;
    PIDSettingsForMode Angle;
    PIDSettingsForMode Horizon;

    void CopyFromOriginal(const PIDSettingsJSON& data);
};

}  // namespace nimbrel
