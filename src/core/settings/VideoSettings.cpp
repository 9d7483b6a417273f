#include "core/settings/VideoSettings.h"

namespace nimbrel {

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
