/*
 * Fills the lesson panel from the class-wide events of TrainingBase and passes the Proceed click
 * on through its own static event. OnEnable and OnDisable both go through Subscribe, so the
 * handlers are attached only while the view is enabled. The update methods write into the elements
 * given by SetElements and skip one that is not there. A text update replaces the old text,
 * whereas a picture is added under its area and stays until ClearUI removes it.
 */
#include "screens/TrainingMenuView.h"

#include "engine/core/EventWiring.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "training/TrainingBase.h"
#include "widgets/NimbrelButton.h"

namespace nimbrel {

// The Proceed button is hooked in OnEnable: one set here while the view is already enabled gets
// its hook only at the next OnEnable.
void TrainingMenuView::SetElements(Text* title, Text* textArea1, Text* textArea2, Transform* imageArea1,
                                   Transform* imageArea2, NimbrelButton* proceed) {
    _textTitle = title;
    _textArea1 = textArea1;
    _textArea2 = textArea2;
    _imageArea1 = imageArea1;
    _imageArea2 = imageArea2;
    _nimbrelButtonProceed = proceed;
}

void TrainingMenuView::OnEnable() {
    Subscribe(true);
}

void TrainingMenuView::OnDisable() {
    Subscribe(false);
}

void TrainingMenuView::Subscribe(bool subscribe) {
    // The same table serves for attaching and detaching, so a handler added here is also removed
    // in OnDisable.
    static constexpr EventWiring<TrainingMenuView> LESSON_WIRING[] = {
        Wire<&TrainingBase::OnClearUI, &TrainingMenuView::ClearUI>,
        Wire<&TrainingBase::OnTitleUpdate, &TrainingMenuView::UpdateTitle>,
        Wire<&TrainingBase::OnTextArea1Update, &TrainingMenuView::UpdateTextArea1>,
        Wire<&TrainingBase::OnTextArea2Update, &TrainingMenuView::UpdateTextArea2>,
        Wire<&TrainingBase::OnImageArea1Update, &TrainingMenuView::UpdateImageArea1>,
        Wire<&TrainingBase::OnImageArea2Update, &TrainingMenuView::UpdateImageArea2>,
    };
    WireAll(LESSON_WIRING, this, subscribe);
    // The button hooked is let go, even if another was set since.
    if (subscribe) _subscribedProceed = _nimbrelButtonProceed;
    if (NimbrelButton* proceed = _subscribedProceed.Get())
        proceed->OnClickAnimated.Hook(this, &TrainingMenuView::OnClickProceed, subscribe);
    if (!subscribe) _subscribedProceed.Reset();
}

// Has to run before a lesson's own updates, as it empties both the texts and the picture areas.
void TrainingMenuView::ClearUI() {
    for (Ref<Text>* text : {&_textTitle, &_textArea1, &_textArea2})
        if (Text* t = text->Get()) t->SetText({});
    // A destroyed picture leaves its area at once (the pictures the updates that follow show in the same
    // frame are not touched), so the children are taken from the back.
    for (Ref<Transform>* area : {&_imageArea1, &_imageArea2})
        if (Transform* a = area->Get())
            for (int i = a->ChildCount() - 1; i >= 0; --i) Destroy(a->GetChild(i)->GetGameObject());
}

void TrainingMenuView::UpdateTitle(const std::string& title) {
    if (Text* t = _textTitle.Get()) t->SetText(title);
}

void TrainingMenuView::UpdateTextArea1(const std::string& text) {
    if (Text* t = _textArea1.Get()) t->SetText(text);
}

void TrainingMenuView::UpdateTextArea2(const std::string& text) {
    if (Text* t = _textArea2.Get()) t->SetText(text);
}

// Adds to the area without emptying it: two updates with no ClearUI between them leave both
// pictures there. An empty name means no picture and is skipped without a warning.
void TrainingMenuView::ShowPicture(Transform* area, const std::string& image) {
    if (!area || image.empty()) return;
    if (!Templates::Exists(image)) {
        Log::Warning("TrainingMenuView :: UpdateImageArea :: no picture template named \"" + image + "\"");
        return;
    }
    Instantiate(image, area);
}

void TrainingMenuView::UpdateImageArea1(const std::string& image) {
    ShowPicture(_imageArea1.Get(), image);
}

void TrainingMenuView::UpdateImageArea2(const std::string& image) {
    ShowPicture(_imageArea2.Get(), image);
}

void TrainingMenuView::OnClickProceed(NimbrelUIBase*) {
    OnProceedClicked.Invoke();
}

}  // namespace nimbrel
