/*
 * Builds window requests: constructing a builder allocates one record, and each setter writes
 * straight into it and returns the builder for chaining. No setter validates its value; the window
 * and its manager deal with empty texts and unknown template ids when the request is shown.
 */
#include "widgets/MessageWindowParams.h"

namespace nimbrel {

using ParamsBuilder = MessageWindowParams::MessageWindowBuilder;

// Uses new because the record's constructor is private: this nested class may call it,
// std::make_shared may not.
ParamsBuilder::MessageWindowBuilder() : boxParams(new MessageWindowParams()) {
    // Can be set only once the shared pointer exists; Builder() locks it to return another handle
    // on this record.
    boxParams->_builder = boxParams;
}

ParamsBuilder& ParamsBuilder::SetTitle(std::string title) {
    boxParams->_title = std::move(title);
    return *this;
}
ParamsBuilder& ParamsBuilder::SetContentImage(std::shared_ptr<Sprite> image) {
    boxParams->_contentImage = std::move(image);
    return *this;
}
ParamsBuilder& ParamsBuilder::SetMessage(std::string message) {
    boxParams->_message = std::move(message);
    return *this;
}
ParamsBuilder& ParamsBuilder::SetFirstSButtonText(std::string text) {
    boxParams->_firstSButtonText = std::move(text);
    return *this;
}
ParamsBuilder& ParamsBuilder::SetSecondSButtonText(std::string text) {
    boxParams->_secondSButtonText = std::move(text);
    return *this;
}
ParamsBuilder& ParamsBuilder::SetThirdSButtonText(std::string text) {
    boxParams->_thirdSButtonText = std::move(text);
    return *this;
}
ParamsBuilder& ParamsBuilder::SetFirstNButtonText(std::string text) {
    boxParams->_firstNButtonText = std::move(text);
    return *this;
}
ParamsBuilder& ParamsBuilder::SetFirstNButtonAction(ButtonAction action) {
    boxParams->_firstNButtonAction = std::move(action);
    return *this;
}
ParamsBuilder& ParamsBuilder::SetFirstSButtonAction(ButtonAction action) {
    boxParams->_firstSButtonAction = std::move(action);
    return *this;
}
ParamsBuilder& ParamsBuilder::SetSecondSButtonAction(ButtonAction action) {
    boxParams->_secondSButtonAction = std::move(action);
    return *this;
}
ParamsBuilder& ParamsBuilder::SetThirdSButtonAction(ButtonAction action) {
    boxParams->_thirdSButtonAction = std::move(action);
    return *this;
}
// Stored unchecked. OpenMessageWindow falls back to template 0 for an id out of range, so with one
// template an id of 3 opens that one.
ParamsBuilder& ParamsBuilder::SetTemplateId(int Id) {
    boxParams->_templateId = Id;
    return *this;
}
ParamsBuilder& ParamsBuilder::SetBypassHoldBack(bool bypass) {
    boxParams->_bypassHoldBack = bypass;
    return *this;
}

// The returned builder is a copy that shares the record, so callers can go on chaining, for
// example to add an action to the Dismiss button.
ParamsBuilder MessageWindowParams::Warning(std::string messageTerm) {
    ParamsBuilder builder;
    builder.SetTitle(TERM_WARNING).SetMessage(std::move(messageTerm)).SetFirstNButtonText(TERM_DISMISS);
    return builder;
}

// Looks at texts alone: a button with an action but no text does not count, since SetButton hides
// it and drops its handlers.
bool MessageWindowParams::HasAnyButton() const {
    return !_firstSButtonText.empty() || !_secondSButtonText.empty() || !_thirdSButtonText.empty() ||
           !_firstNButtonText.empty();
}

}  // namespace nimbrel
