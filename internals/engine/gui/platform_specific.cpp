#include "engine/gui/platform_specific.h"

#include "logger/logger.h"
#include "platform/win32/win32.h"

namespace Gui {
namespace PlatformSpecific {

std::string defaultKeyboardLayout = kDefaultKeyboardLayout;

namespace {

// Loads and activates the layout; true when it is the active one afterwards.
bool activate(const std::string& layout)
{
    if (!LoadKeyboardLayoutA(layout.c_str(), KLF_ACTIVATE))
        return false;
    return getKeyboardLayout() == layout;
}

// Sets the previous layout again.  A single attempt: should that one not stay
// active either, another rollback could chase the system without end.
void rollBack(const std::string& previous)
{
    const bool rollbackOk = activate(previous);
    DEBUG_CHECK(rollbackOk);
}

}  // namespace

std::string getKeyboardLayout()
{
    char name[KL_NAMELENGTH] = {};
    const bool ok = GetKeyboardLayoutNameA(name) != FALSE;
    DEBUG_CHECK(ok);
    return ok ? std::string(name) : std::string();
}

bool setKeyboardLayout(const std::string& layout)
{
    const std::string previous = getKeyboardLayout();
    if (!LoadKeyboardLayoutA(layout.c_str(), KLF_ACTIVATE))
        return false;
    if (getKeyboardLayout() == layout)
        return true;
    rollBack(previous);
    return false;
}

bool canSetKeyboardLayout(const std::string& layout)
{
    const std::string previous = getKeyboardLayout();
    const bool answer = activate(layout);
    const bool rollbackOk = setKeyboardLayout(previous);
    DEBUG_CHECK(rollbackOk);
    return answer;
}

}  // namespace PlatformSpecific
}  // namespace Gui
