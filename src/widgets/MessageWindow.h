#pragma once
// One modal message window of the scene: a header with the title, a content picture, the message and four
// buttons (three S-buttons and the N-button). Initialize fills it from a request; pressing a shown button
// runs the request's action for it once the click animation has played and then closes the window (OnClosed).
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "widgets/MessageWindowParams.h"

namespace nimbrel {

class GameObject;
class Image;
class NimbrelButton;
class NimbrelUIBase;
class Sprite;
class Text;

class MessageWindow : public Component {
public:
    Event<MessageWindow*> OnClosed;

    // The buttons the focus controller focuses first.
    NimbrelButton* FirstSButton() const { return _firstSButton.Get(); }
    NimbrelButton* FirstNButton() const { return _firstNButton.Get(); }
    NimbrelButton* SecondSButton() const { return _secondSButton.Get(); }
    NimbrelButton* ThirdSButton() const { return _thirdSButton.Get(); }

    void Initialize(const MessageWindowParams& parameters);
    // Terms are shown translated into the current language (the raw term where there is no translation); an
    // empty term hides that part.
    void SetTitle(const std::string& title);
    void SetContentImage(const std::shared_ptr<Sprite>& image);
    void SetMessage(const std::string& message);
    void SetButton(NimbrelButton* button, const std::string& text,
                   const MessageWindowParams::ButtonAction& onPressed);
    // The pressed widget fits the button events and is not used.
    void Close(NimbrelUIBase* widget);

    // Scene wiring.
    void SetParts(GameObject* header, Text* title, Image* contentImage, Text* message);
    void SetButtons(NimbrelButton* firstS, NimbrelButton* secondS, NimbrelButton* thirdS,
                    NimbrelButton* firstN);

private:
    Ref<GameObject> _header;
    Ref<Text> _title;
    Ref<Image> _contentImage;
    Ref<Text> _message;
    Ref<NimbrelButton> _firstSButton;
    Ref<NimbrelButton> _secondSButton;
    Ref<NimbrelButton> _thirdSButton;
    Ref<NimbrelButton> _firstNButton;
};

}  // namespace nimbrel
