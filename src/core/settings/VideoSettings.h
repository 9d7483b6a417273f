#pragma once
// Settings/VideoSettings.json: resolution scale and the rendering quality choices.
#include <string>
#include <vector>

#include "core/settings/SettingsOptions.h"
#include "engine/json/Json.h"

namespace nimbrel {

struct VideoSettings {
    static inline const OptionTable TextureQualityOptions{"Setting Option/Low", "Setting Option/Medium",
                                                          "Setting Option/High", "Setting Option/Ultra"};
    // Indices 0..3 stand for 0, 2, 4 and 8 samples, though they carry the quality labels.
    static inline const OptionTable AntiAliasingOptions{"Setting Option/Low", "Setting Option/Medium",
                                                        "Setting Option/High", "Setting Option/Ultra"};
    static inline const OptionTable AnisotorpicFiltertingOptions{
        "Setting Option/Disabled", "Setting Option/Per Texture", "Setting Option/Enabled"};
    static inline const OptionTable VerticalSyncOptions{"Setting Option/Disabled", "Setting Option/Enabled"};
    static inline const OptionTable ShadowsOptions{"Setting Option/Disabled", "Setting Option/Hard Only",
                                                   "Setting Option/Enabled All"};
    static inline const OptionTable ShadowsQualityOptions{"Setting Option/Low", "Setting Option/Medium",
                                                          "Setting Option/High", "Setting Option/Ultra"};
    static inline const OptionTable MaxLODValueOptions{"0", "1", "2"};
    static inline const OptionTable MotionBlurOptions{"Setting Option/Disabled", "Setting Option/Enabled"};

    float ResolutionScaler = 0;
    int TextureQuality = 0;
    int AntiAliasing = 0;
    int AnisotropicFiltering = 0;
    int VerticalSync = 0;
    // Frames per second; 0 or less is no limit.
    int FrameLimiter = 0;
    int Shadows = 0;
    int ShadowsQuality = 0;
    int MaxLevelOfDetailValue = 0;
    int MotionBlur = 0;

    void FillWithEditorValues();
    // Fields holding a value the settings cannot apply: a resolution scale that is not above 0 and at most 1,
    // a quality choice outside its option table, a swap interval other than -1, 0 or 1.
    std::vector<std::string> RefusedFields() const;
    void DeepCopyFrom(const VideoSettings& other) { DeepCopy(*this, other); }
    bool CompareTo(const VideoSettings& other) const { return RecordsEqual(*this, other); }

    static const JsonFieldTable<VideoSettings>& Fields();
};

}  // namespace nimbrel
