#pragma once
// The lesson panel of TRAINING_IN_GAME_MENU_SCREEN: the current lesson's title, two text areas, two picture
// areas and the Proceed button that starts the lesson's flying part. It is filled only from the lessons'
// class-wide events and reports Proceed through its own, raised once the button's click animation has played;
// it knows nothing of the lessons themselves.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace nimbrel {

class NimbrelButton;
class NimbrelUIBase;
class Text;
class Transform;

class TrainingMenuView : public Component {
public:
    static inline Event<> OnProceedClicked;

    void SetElements(Text* title, Text* textArea1, Text* textArea2, Transform* imageArea1,
                     Transform* imageArea2, NimbrelButton* proceed);

    void ClearUI();
    void UpdateTitle(const std::string& title);
    void UpdateTextArea1(const std::string& text);
    void UpdateTextArea2(const std::string& text);
    // Instantiates the picture template under its area, keeping the template's own placement.
    void UpdateImageArea1(const std::string& image);
    void UpdateImageArea2(const std::string& image);
    void OnClickProceed(NimbrelUIBase* widget);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe(bool subscribe);
    static void ShowPicture(Transform* area, const std::string& image);

    Ref<Text> _textTitle;
    Ref<Text> _textArea1;
    Ref<Text> _textArea2;
    Ref<Transform> _imageArea1;
    Ref<Transform> _imageArea2;
    Ref<NimbrelButton> _nimbrelButtonProceed;
    Ref<NimbrelButton> _subscribedProceed;
};

}  // namespace nimbrel
