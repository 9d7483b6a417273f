/*
 * Creates rectangles and attaches ready-configured text and image components to them. The other
 * rectangle builders start from CreateRect and then change its anchoring, while the image builders
 * draw on a shared sprite cache. Labels and panels are set to ignore raycasts, so decoration does
 * not take pointer input from the controls beneath; only one image overload lets the caller
 * choose.
 */
#include "content/UiBuilders.h"

#include <map>

#include "engine/core/AssetPath.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localize.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace nimbrel {
namespace {
constexpr Vector4 PANEL_BORDER{16, 16, 16, 16};
}

RectTransform* UiBuilders::CreateRect(const std::string& name, Transform* parent, Vector2 size,
                                      Vector2 position) {
    // The object is created with a RectTransform from the start, so the cast on the next line has
    // the right type to find.
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rect = go->GetTransformAs<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

Text* UiBuilders::AddText(RectTransform* rect, float fontSize, TextAnchor alignment, Color color) {
    Text* text = rect->GetGameObject()->AddComponent<Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(alignment);
    text->SetColor(color);
    text->SetRaycastTarget(false);
    return text;
}

Text* UiBuilders::AddTermText(RectTransform* rect, const std::string& term, float fontSize,
                              TextAnchor alignment, Color color) {
    Text* text = AddText(rect, fontSize, alignment, color);
    // Localize is added after the Text so that the label it fills already exists on the object.
    rect->GetGameObject()->AddComponent<Localize>()->SetTerm(term);
    return text;
}

// The cache is keyed by name alone, so the border counts only on the first load of a name. Use the
// same border for a name everywhere. The cache also holds a reference to each sprite, which keeps
// it loaded for the rest of the run.
std::shared_ptr<Sprite> UiBuilders::LoadSprite(const std::string& name, Vector4 border) {
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    std::shared_ptr<Sprite> sprite = Sprite::LoadPng(AssetPath("sprites/" + name + ".png"), border);
    cache.emplace(name, sprite);
    return sprite;
}

Image* UiBuilders::AddImage(RectTransform* rect, const std::string& sprite, Color color) {
    Image* image = rect->GetGameObject()->AddComponent<Image>();
    // With an empty name no sprite is set and no file is looked up; the image keeps just its
    // colour.
    if (!sprite.empty()) image->SetSprite(LoadSprite(sprite));
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

Image* UiBuilders::AddImage(RectTransform* rect, const std::shared_ptr<Sprite>& sprite, Color color,
                            bool raycastTarget) {
    Image* image = rect->GetGameObject()->AddComponent<Image>();
    image->SetSprite(sprite);
    // The null check comes first because a missing sprite is allowed here. A sprite without a
    // border keeps the image's default type.
    if (sprite && sprite->Border() != Vector4{}) image->SetType(Image::Type::SLICED);
    image->SetColor(color);
    image->SetRaycastTarget(raycastTarget);
    return image;
}

RectTransform* UiBuilders::CreatePinned(const std::string& name, Transform* parent, Vector2 anchor,
                                        Vector2 size, Vector2 position) {
    RectTransform* rect = CreateRect(name, parent, size, position);
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    // Set again now that the anchor and pivot have changed, so the offset counts from the new
    // point. With anchor {1, 1} and position {-20, -20}, the rectangle's top right corner sits 20
    // in from the parent's.
    rect->SetAnchoredPosition(position);
    return rect;
}

RectTransform* UiBuilders::CreateStretched(const std::string& name, Transform* parent) {
    RectTransform* rect = CreateRect(name, parent, {0, 0});
    rect->StretchToParent();
    return rect;
}

Image* UiBuilders::AddPanel(RectTransform* rect, Color color) {
    Image* image = rect->GetGameObject()->AddComponent<Image>();
    // Passes the border that slicing needs, so the corners keep their size while the middle
    // stretches.
    image->SetSprite(LoadSprite("panel_rounded", PANEL_BORDER));
    image->SetType(Image::Type::SLICED);
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

}  // namespace nimbrel
