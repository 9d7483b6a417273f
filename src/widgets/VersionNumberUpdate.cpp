/*
 * Writes the prefixed application version once, at Awake, into the Text on the same object, if
 * there is one.
 */
#include "widgets/VersionNumberUpdate.h"

#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace nimbrel {

void VersionNumberUpdate::Awake() {
    _text = GetComponent<Text>();
    if (Text* text = _text.Get()) text->SetText(VERSION_PREFIX + Application::Version());
}

}  // namespace nimbrel
