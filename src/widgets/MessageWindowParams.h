#pragma once
// One request for a modal message window, made only through its builder:
//
//   MessageWindowManager::Instance()->Show(MessageWindowParams::MessageWindowBuilder()
//                                              .SetTitle("User Display Notification/Warning")
//                                              .SetMessage(term)
//                                              .SetFirstNButtonText("User Display Notification/Dismiss")
//                                              .Build());
//
// Texts are localisation terms, translated when the window opens. An empty text hides its part of the window.
// Build hands out the record itself, not a copy: the record stays tied to its builder, and every copy of the
// builder edits that same record, also after it was handed to the service.
#include <functional>
#include <memory>
#include <string>

namespace nimbrel {

class NimbrelUIBase;
class Sprite;

class MessageWindowParams {
public:
    // Called with the pressed button once its click animation has played.
    using ButtonAction = std::function<void(NimbrelUIBase*)>;

    class MessageWindowBuilder {
    public:
        MessageWindowBuilder();

        MessageWindowBuilder& SetTitle(std::string title);
        MessageWindowBuilder& SetContentImage(std::shared_ptr<Sprite> image);
        MessageWindowBuilder& SetMessage(std::string message);
        MessageWindowBuilder& SetFirstSButtonText(std::string text);
        MessageWindowBuilder& SetSecondSButtonText(std::string text);
        MessageWindowBuilder& SetThirdSButtonText(std::string text);
        MessageWindowBuilder& SetFirstNButtonText(std::string text);
        MessageWindowBuilder& SetFirstNButtonAction(ButtonAction action);
        MessageWindowBuilder& SetFirstSButtonAction(ButtonAction action);
        MessageWindowBuilder& SetSecondSButtonAction(ButtonAction action);
        MessageWindowBuilder& SetThirdSButtonAction(ButtonAction action);
        MessageWindowBuilder& SetTemplateId(int Id);
        // Lets the request open while the menus hold message windows back (the splash and loading screens);
        // only the start-up's failure warning uses it. Screen transitions and an open window still hold it.
        MessageWindowBuilder& SetBypassHoldBack(bool bypass);

        std::shared_ptr<MessageWindowParams> Build() const { return boxParams; }

        // The record under construction.
        std::shared_ptr<MessageWindowParams> boxParams;

    private:
        friend class MessageWindowParams;
        explicit MessageWindowBuilder(std::shared_ptr<MessageWindowParams> params)
            : boxParams(std::move(params)) {}
    };

    // The request every part of the system makes: the title "User Display Notification/Warning", the given
    // message term and one N-button "User Display Notification/Dismiss" that only closes the window.
    static MessageWindowBuilder Warning(std::string messageTerm);
    static constexpr const char* TERM_WARNING = "User Display Notification/Warning";
    static constexpr const char* TERM_DISMISS = "User Display Notification/Dismiss";

    const std::string& Title() const { return _title; }
    const std::shared_ptr<Sprite>& ContentImage() const { return _contentImage; }
    const std::string& Message() const { return _message; }
    const std::string& FirstSButtonText() const { return _firstSButtonText; }
    const ButtonAction& FirstSButtonAction() const { return _firstSButtonAction; }
    const std::string& SecondSButtonText() const { return _secondSButtonText; }
    const ButtonAction& SecondSButtonAction() const { return _secondSButtonAction; }
    const std::string& ThirdSButtonText() const { return _thirdSButtonText; }
    const ButtonAction& ThirdSButtonAction() const { return _thirdSButtonAction; }
    const std::string& FirstNButtonText() const { return _firstNButtonText; }
    const ButtonAction& FirstNButtonAction() const { return _firstNButtonAction; }
    int TemplateId() const { return _templateId; }
    bool BypassHoldBack() const { return _bypassHoldBack; }
    // The builder that made the record (a handle on this same record).
    MessageWindowBuilder Builder() const { return MessageWindowBuilder(_builder.lock()); }

    // True when at least one button has a text, so the window can be closed.
    bool HasAnyButton() const;

private:
    MessageWindowParams() = default;

    std::string _title;
    std::shared_ptr<Sprite> _contentImage;
    std::string _message;
    std::string _firstSButtonText;
    ButtonAction _firstSButtonAction;
    std::string _secondSButtonText;
    ButtonAction _secondSButtonAction;
    std::string _thirdSButtonText;
    ButtonAction _thirdSButtonAction;
    std::string _firstNButtonText;
    ButtonAction _firstNButtonAction;
    int _templateId = 0;
    bool _bypassHoldBack = false;
    // Weak: the record must not keep itself alive.
    std::weak_ptr<MessageWindowParams> _builder;
};

}  // namespace nimbrel
