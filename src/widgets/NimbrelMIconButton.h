#pragma once
// Plain colour-swap buttons of the touch screens: an icon (NimbrelMIconButton) or a text label
// (NimbrelMReturnButton). They keep no running state: every call acts at once and raises its event, and a
// click raises OnClick only, never OnClickAnimated. They show the inactive colour when created; after a click
// the active colour stays until the next hover begin or hover end.
#include "engine/render/Color.h"
#include "widgets/PointerWidget.h"

namespace nimbrel {

class Image;
class Text;

// The shared protocol; the kinds differ only in the graphic that takes the colour.
class NimbrelColorSwapButton : public PointerWidget {
public:
    void HoverBegin() override;
    void HoverEnd() override;
    void Click() override;

    void SetColors(Color inactive, Color active, Color hover);
    Color InactiveColor() const { return _inactiveColor; }
    Color ActiveColor() const { return _activeColor; }
    Color HoverColor() const { return _hoverColor; }

    void Awake() override;

protected:
    virtual void ApplyColor(Color color) = 0;

    Color _inactiveColor = Color::White();
    Color _activeColor = Color::White();
    Color _hoverColor = Color::White();
};

class NimbrelMIconButton : public NimbrelColorSwapButton {
public:
    void SetImage(Image* image);
    Image* GetImage() const;

protected:
    void ApplyColor(Color color) override;

private:
    Ref<Image> _image;
};

class NimbrelMReturnButton : public NimbrelColorSwapButton {
public:
    void SetText(Text* text);
    Text* GetText() const;

protected:
    void ApplyColor(Color color) override;

private:
    Ref<Text> _text;
};

}  // namespace nimbrel
