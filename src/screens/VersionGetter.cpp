/*
 * Looks up the object's Text when none is held and writes the version into it; without one,
 * nothing is shown and the next enable looks again.
 */
#include "screens/VersionGetter.h"

#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace nimbrel {

void VersionGetter::OnEnable() {
    if (!_text.Get()) _text = GetComponent<Text>();
    if (Text* text = _text.Get()) text->SetText(Application::Version());
}

}  // namespace nimbrel
