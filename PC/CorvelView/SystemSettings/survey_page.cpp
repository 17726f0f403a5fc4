/*
 * Hands a survey address to the desktop's opener once it has passed the web address check, and
 * logs the outcome.
 */
#include "CorvelView/SystemSettings/survey_page.h"

#include <string>

#include "logger/logger.h"
#include "platform/process/process.h"

namespace TSurveyPage {

namespace {

// The wide-text buffer the address was converted into held 2048 characters.
constexpr size_t kMaxAddressLength = 2048;

}  // namespace

bool Open(const char* address)
{
    if (!address || address[0] == '\0')
        return false;
    std::string text(address);
    // Cut before the check, so the text tested is exactly the text opened: of 3000 characters, the
    // first 2048 are both checked and passed on.
    if (text.size() > kMaxAddressLength)
        text.resize(kMaxAddressLength);
    if (!platformIsWebAddress(text)) {
        LOG_MESSAGE(3, "Survey page skipped, not a web address: \"%s\"", text.c_str());
        return false;
    }
    LOG_MESSAGE(3, "Survey page: \"%s\"", text.c_str());
    if (!platformOpenWebAddress(text)) {
        LOG_MESSAGE(2, "Survey page: can't start the browser");
        return false;
    }
    return true;
}

}  // namespace TSurveyPage
