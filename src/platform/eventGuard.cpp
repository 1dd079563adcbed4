/*
 * Passes caught errors to the dialog service in use and swallows whatever that throws, so
 * reporting raises nothing itself.
 */
#include "platform/eventGuard.h"

#include "platform/dialogs.h"
#include "platform/vocabulary.h"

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
        dialogs().Error(LangString(texts::DialogsUnexpected));
    } catch (...) {
    }
}

} // namespace velkora
