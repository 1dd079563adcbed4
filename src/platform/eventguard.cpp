/*
 * Hands an error's text to the current dialogs, dropping any exception that showing it throws.
 */
#include "platform/eventguard.h"

#include "platform/dialogs.h"

namespace velkora
{

void ReportUnexpected(const std::exception &e)
{
    try {
        dialogs().Error(e.what());
    } catch (...) {
    }
}

void ReportUnknown()
{
    try {
        dialogs().Error("Unexpected error");
    } catch (...) {
    }
}

} // namespace velkora
