/*
 * Sets the starting video values, reports fields whose values cannot be used, and maps members to
 * JSON names. While a file is upgraded, CheckForNewSettings asks RefusedFields for names, looks
 * each up in Fields() and copies the factory value over it.
 */
#include "core/settings/VideoSettings.h"

#include <utility>

namespace nimbrel {

// Values set here should pass RefusedFields themselves, because the upgrade step does not check
// again after copying a factory value in.
void VideoSettings::FillWithEditorValues() {
    ResolutionScaler = 0.6f;
    TextureQuality = 3;
    AntiAliasing = 0;
    AnisotropicFiltering = 0;
    VerticalSync = 0;
    FrameLimiter = 60;
    Shadows = 0;
    ShadowsQuality = 0;
    MaxLevelOfDetailValue = 2;
    MotionBlur = 0;
}

// The scaler's range test is negated as a whole so that NaN, which fails both comparisons, is
// refused as well. 0.6 and 1 pass; 0 and 1.5 do not.
std::vector<std::string> VideoSettings::RefusedFields() const {
    std::vector<std::string> refused;
    // Above 1 would ask the display for more pixels than it has; the settings screen offers 0.2 to 1.
    if (!(ResolutionScaler > 0.0f && ResolutionScaler <= 1.0f)) refused.push_back("ResolutionScaler");
    // Each name must be spelled as in Fields(), or the repair is skipped. A field without a row is
    // not range checked.
    const std::pair<const char*, bool> choices[] = {
        {"TextureQuality", HasOption(TextureQualityOptions, TextureQuality)},
        {"AntiAliasing", HasOption(AntiAliasingOptions, AntiAliasing)},
        {"AnisotropicFiltering", HasOption(AnisotorpicFiltertingOptions, AnisotropicFiltering)},
        // -1 is the adaptive swap interval, which the renderer also takes.
        {"VerticalSync", VerticalSync >= -1 && VerticalSync <= 1},
        {"Shadows", HasOption(ShadowsOptions, Shadows)},
        {"ShadowsQuality", HasOption(ShadowsQualityOptions, ShadowsQuality)},
    };
    for (const auto& [name, usable] : choices) {
        if (!usable) refused.emplace_back(name);
    }
    return refused;
}

const JsonFieldTable<VideoSettings>& VideoSettings::Fields() {
    using S = VideoSettings;
    static const auto fields = JsonFields<S>(
        JsonField("ResolutionScaler", &S::ResolutionScaler), JsonField("TextureQuality", &S::TextureQuality),
        JsonField("AntiAliasing", &S::AntiAliasing),
        JsonField("AnisotropicFiltering", &S::AnisotropicFiltering),
        JsonField("VerticalSync", &S::VerticalSync), JsonField("FrameLimiter", &S::FrameLimiter),
        JsonField("Shadows", &S::Shadows), JsonField("ShadowsQuality", &S::ShadowsQuality),
        JsonField("MaxLevelOfDetailValue", &S::MaxLevelOfDetailValue),
        JsonField("MotionBlur", &S::MotionBlur));
    return fields;
}

}  // namespace nimbrel
