/*
 * Runs a frame's work through a tree of handlers, depth first. updateRoot() enters at the static
 * root, and update() passes dt down the before list, calls handleUpdate(), then passes dt down the
 * after list. A handler flagged for deletion goes only once its whole subtree has run.
 */
#include "engine/update_handler.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "logger/logger.h"

namespace {

std::string typeName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = (status == 0 && demangled) ? demangled : type.name();
    // The demangler allocates with malloc, so the text is copied first and then freed; free
    // accepts the null that a failure leaves.
    std::free(demangled);
    return result;
}

}  // namespace

UpdateHandler::UpdateHandler(const UpdateHandler& other)
    : BeforeList(other), AfterList(other), Callback<UpdateHandler>(other)
{
}

UpdateHandler::~UpdateHandler() = default;

void UpdateHandler::update(double dt)
{
    BeforeList::dispatch(&UpdateHandler::update, dt);
    handleUpdate(dt);
    AfterList::dispatch(&UpdateHandler::update, dt);
    if (deleteAfterUpdate_) {
        DEBUG_CHECK(this != &root());
        // The root is a static object and must never reach delete. For the others this has to stay
        // the last step, since no member may be touched afterwards.
        if (this != &root())
            delete this;
    }
}

void UpdateHandler::attachBefore(UpdateHandler* handler, bool managed)
{
    BeforeList::attach(handler, managed);
}

void UpdateHandler::attachAfter(UpdateHandler* handler, bool managed)
{
    AfterList::attach(handler, managed);
}

void UpdateHandler::dump(const std::string& indent)
{
    const std::string inner = indent + "  ";
    LOG_MESSAGE(7, "%s%s", indent.c_str(), typeName(typeid(*this)).c_str());
    LOG_MESSAGE(7, "%sbefore:", indent.c_str());
    BeforeList::forEach([&](UpdateHandler& child) { child.dump(inner); });
    LOG_MESSAGE(7, "%safter:", indent.c_str());
    AfterList::forEach([&](UpdateHandler& child) { child.dump(inner); });
}

UpdateHandler& UpdateHandler::root()
{
    static UpdateHandler handler;
    return handler;
}

void UpdateHandler::updateRoot(double dt)
{
    root().update(dt);
}
