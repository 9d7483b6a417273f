/*
 * Counts the remaining seconds down by physics steps and deactivates the owning object at zero.
 */
#include "widgets/HideGameObject.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {

void HideGameObject::FixedUpdate() {
    if (_timeLeft <= 0)
        GetGameObject()->SetActive(false);
    else
        _timeLeft -= Time::FixedDeltaTime();
}

}  // namespace nimbrel
