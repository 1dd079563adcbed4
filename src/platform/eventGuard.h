#pragma once
// Window events and exports run inside a guard: an unexpected error shows the
// error box, a SilentAbort (thrown after a routine already told the user what
// went wrong) ends the action without a word. Nothing escapes into Qt or the host.
#include "platform/silentAbort.h"

#include <QCursor>
#include <QGuiApplication>
#include <exception>
#include <stdexcept>
#include <string>

namespace velkora
{

// Reports `e` through the Dialogs service.
void ReportUnexpected(const std::exception &e);
void ReportUnknown();

template <class F> void Guarded(F &&f)
{
    try {
        f();
    } catch (const SilentAbort &) {
    } catch (const std::exception &e) {
        ReportUnexpected(e);
    } catch (...) {
        ReportUnknown();
    }
}

// The wait cursor for the lifetime of the object.
class WaitCursor
{
  public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace velkora
