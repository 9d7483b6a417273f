#pragma once
// Music and UI loudness. Kept with the other records for completeness; no file is read or written for it.
#include "engine/json/Json.h"

namespace nimbrel {

struct AudioSettings {
    float Music = 0;
    float UIUX = 0;

    void FillWithEditorValues() {
        Music = -30.0f;
        UIUX = -30.0f;
    }
    void DeepCopyFrom(const AudioSettings& other) { DeepCopy(*this, other); }
    bool CompareTo(const AudioSettings& other) const { return RecordsEqual(*this, other); }

    static const JsonFieldTable<AudioSettings>& Fields() {
        static const auto fields = JsonFields<AudioSettings>(JsonField("Music", &AudioSettings::Music),
                                                             JsonField("UIUX", &AudioSettings::UIUX));
        return fields;
    }
};

}  // namespace nimbrel
