#pragma once
// Shows a sprite (or plain colour without one) over its rectangle: stretched, nine-sliced by the sprite's
// borders, or filled in part along one axis.
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/Sprite.h"

namespace nimbrel {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { SIMPLE, SLICED, FILLED };
    enum class FillMethod { HORIZONTAL, VERTICAL };
    // Where the fill starts: 0 left (horizontal) or bottom (vertical), 1 right or top.
    enum class FillOrigin { START = 0, END = 1 };

    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { _fillOrigin = origin; }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }
    // Sizes the rectangle to the sprite's native size.
    void SetNativeSize();

    void PopulateMesh(UIMeshBuilder& mesh) override;

    float PreferredWidth() const override { return _sprite ? _sprite->NativeSize().x : 0; }
    float PreferredHeight() const override { return _sprite ? _sprite->NativeSize().y : 0; }

private:
    void AddSimple(UIMeshBuilder& mesh, Rect r);
    void AddSliced(UIMeshBuilder& mesh, Rect r);
    void AddFilled(UIMeshBuilder& mesh, Rect r);

    std::shared_ptr<Sprite> _sprite;
    Type _type = Type::SIMPLE;
    FillMethod _fillMethod = FillMethod::HORIZONTAL;
    FillOrigin _fillOrigin = FillOrigin::START;
    float _fillAmount = 1.0f;
    bool _preserveAspect = false;
};

// Shows a whole texture without sprite semantics: a renderer texture (a decoded picture, or a render target
// a camera draws into) or a UI texture. Row 0 of either is the bottom of the picture.
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return _rendered; }
    void SetTexture(std::shared_ptr<Texture> texture) {
        _rendered = std::move(texture);
        _texture.reset();
    }
    const std::shared_ptr<UITexture>& GetUITexture() const { return _texture; }
    void SetUITexture(std::shared_ptr<UITexture> texture) {
        _texture = std::move(texture);
        _rendered.reset();
    }
    // The part of the texture shown, in texture coordinates.
    Rect UvRect() const { return _uvRect; }
    void SetUvRect(Rect uv) { _uvRect = uv; }

    void PopulateMesh(UIMeshBuilder& mesh) override;

private:
    std::shared_ptr<UITexture> _texture;
    std::shared_ptr<Texture> _rendered;
    Rect _uvRect{0, 0, 1, 1};
};

}  // namespace nimbrel
