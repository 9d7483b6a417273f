#include "widgets/MessageWindow.h"

#include "engine/localization/LocalizationManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "widgets/NimbrelButton.h"

namespace nimbrel {
namespace {

// The key under which a window adds the caller's action to a button (Close has its own).
constexpr uintptr_t ACTION_TAG = 1;

std::string Translated(const std::string& term) {
    return LocalizationManager::GetTranslation(term, true).value_or(term);
}

void SetObjectActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void MessageWindow::Initialize(const MessageWindowParams& parameters) {
    SetTitle(parameters.Title());
    SetContentImage(parameters.ContentImage());
    SetMessage(parameters.Message());
    SetButton(_firstSButton.Get(), parameters.FirstSButtonText(), parameters.FirstSButtonAction());
    SetButton(_secondSButton.Get(), parameters.SecondSButtonText(), parameters.SecondSButtonAction());
    SetButton(_thirdSButton.Get(), parameters.ThirdSButtonText(), parameters.ThirdSButtonAction());
    SetButton(_firstNButton.Get(), parameters.FirstNButtonText(), parameters.FirstNButtonAction());
}

void MessageWindow::SetTitle(const std::string& title) {
    if (title.empty()) {
        SetObjectActive(_header.Get(), false);
        return;
    }
    SetObjectActive(_header.Get(), true);
    if (Text* text = _title.Get()) text->SetText(Translated(title));
}

void MessageWindow::SetContentImage(const std::shared_ptr<Sprite>& image) {
    Image* content = _contentImage.Get();
    if (!content) return;
    content->GetGameObject()->SetActive(image != nullptr);
    if (image) content->SetSprite(image);
}

void MessageWindow::SetMessage(const std::string& message) {
    Text* text = _message.Get();
    if (!text) return;
    if (message.empty()) {
        text->GetGameObject()->SetActive(false);
        return;
    }
    text->GetGameObject()->SetActive(true);
    text->SetText(Translated(message));
}

void MessageWindow::SetButton(NimbrelButton* button, const std::string& text,
                              const MessageWindowParams::ButtonAction& onPressed) {
    if (!button) return;
    // A hidden button keeps no handlers either: a stale focus or Return on it must not run an earlier
    // request's action or close this window.
    button->OnClickAnimated.Clear();
    if (text.empty()) {
        button->GetGameObject()->SetActive(false);
        return;
    }
    // Rest look; a click effect left over from an earlier showing is cut without reaching any old handler.
    button->HoverEnd();
    button->GetGameObject()->SetActive(true);
    if (onPressed) button->OnClickAnimated.Add(this, onPressed, ACTION_TAG);
    button->OnClickAnimated.Add(this, &MessageWindow::Close);
    if (Text* label = button->Text()) label->SetText(Translated(text));
}

void MessageWindow::Close(NimbrelUIBase*) {
    OnClosed.Invoke(this);
}

void MessageWindow::SetParts(GameObject* header, Text* title, Image* contentImage, Text* message) {
    _header = header;
    _title = title;
    _contentImage = contentImage;
    _message = message;
}

void MessageWindow::SetButtons(NimbrelButton* firstS, NimbrelButton* secondS, NimbrelButton* thirdS,
                               NimbrelButton* firstN) {
    _firstSButton = firstS;
    _secondSButton = secondS;
    _thirdSButton = thirdS;
    _firstNButton = firstN;
}

}  // namespace nimbrel
