/*
 * Builds the name of a state icon from a subject and a state word. LoadIconWords fetches the
 * translated words in one go, and IconName later combines them without going back to the library.
 * For the dongle and bridge icons the subject is the template text of the label beside them; for
 * the function icons it comes from the loaded words.
 */
#include "app/IconNames.h"

#include "TextIds.h"
#include "app/DialogTemplate.h"
#include "panels/ControlIds.h"

namespace pendrel {

namespace {

// The template text of the label beside a status icon.
std::string TemplateText(int controlId)
{
    const ControlTemplate* t = MainDialogControl(controlId);
    // An id the template lacks gives an empty subject instead of a null dereference.
    return t ? std::string(t->text) : std::string();
}

std::string Joined(const std::string& subject, const std::string& state)
{
    if (state.empty()) return subject;  // a library that lacks the word
    return subject + " " + state;
}

}  // namespace

IconWords LoadIconWords(const TextLoader& load)
{
    // The order must match the fields of IconWords: all are strings, so a swapped pair would still
    // compile.
    return {load(IDS_STATE_FOUND),     load(IDS_STATE_NOT_FOUND), load(IDS_STATE_SEVERAL_FOUND),
            load(IDS_STATE_AVAILABLE), load(IDS_STATE_OFF),       load(IDS_FUNCTION_1_COLON),
            load(IDS_FUNCTION_2_COLON)};
}

std::string IconName(const IconWords& words, int controlId, int resource)
{
    switch (controlId) {
    case ControlId::DongleStatusIcon:
    case ControlId::BridgeStatusIcon: {
        const std::string subject =
            TemplateText(controlId == ControlId::DongleStatusIcon ? ControlId::DongleLabel : ControlId::BridgeLabel);
        switch (resource) {
        case ResourceId::GreenCheckIcon: return Joined(subject, words.found);
        case ResourceId::RedCrossIcon: return Joined(subject, words.notFound);
        case ResourceId::YellowBanIcon: return Joined(subject, words.severalFound);
        default: return {};
        }
    }
    case kNoControlId:
    case ControlId::Function2StateIcon: {
        const std::string& subject = controlId == kNoControlId ? words.function1 : words.function2;
        switch (resource) {
        case ResourceId::GreenPowerIcon: return Joined(subject, words.available);
        case ResourceId::RedPowerIcon: return Joined(subject, words.off);
        default: return {};
        }
    }
    default: return {};
    }
}

}  // namespace pendrel
