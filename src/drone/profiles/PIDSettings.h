#pragma once
// Gains and output limits of the three attitude loops, and the PID profile file that carries them
// ("PIDs (Mobile)/<name>.json").
#include <string>

#include "engine/json/Json.h"
#include "engine/json/JsonMath.h"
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

    static const JsonFieldTable<PIDSettings>& Fields();
};

struct PIDSettingsForMode {
    PIDSettings Pitch;
    PIDSettings Roll;
    PIDSettings Yaw;

    static const JsonFieldTable<PIDSettingsForMode>& Fields();
};

// The file form. A member the file lacks keeps its default; a member of the wrong type is logged and keeps it
// too.
struct PIDSettingsJSON {
    PIDSettingsForMode Acro;
    PIDSettingsForMode Angle;
    PIDSettingsForMode Horizon;

    static const JsonFieldTable<PIDSettingsJSON>& Fields();
    // A missing or unreadable file, or text that is not a JSON object, is logged and gives false; `out` is
    // then left as it was.
    static bool ReadFile(const std::string& path, PIDSettingsJSON& out);
};

// The profile a drone flies with, read once when its flight model wakes and left alone during flight.
class PIDSettingsProfile {
public:
    static constexpr const char* DEFAULT_PID_NAME = "Default PID Profile";
    // Year, month, day, hour, minute and second: a name per export that sorts by time.
    static constexpr const char* DATE_TO_STRING_OVERLOAD = "yyyy-MM-dd-HH-mm-ss";

    PIDSettingsForMode Acro;
    PIDSettingsForMode Angle;
    PIDSettingsForMode Horizon;

    void CopyFromOriginal(const PIDSettingsJSON& data);

    // Authoring tool: writes the profile, pretty, to <root>/PIDs/<DEFAULT_PID_NAME><local time>.json. An
    // existing file is never replaced; the path written is returned, or an empty string on failure.
    std::string ExportToJson(const std::string& authoringRoot) const;
};

}  // namespace nimbrel
