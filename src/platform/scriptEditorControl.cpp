/*
 * Wraps the host editor's C function tables in C++ objects, turning status codes into exceptions
 * and converting text between the control's UTF-16 and the plug-in's Windows-1252. A caller gets
 * an ICodeSense from FromObject, then reads or replaces text through it, or fetches an
 * ISelectionRange, changes it and hands it back with SetSelection. The methods first test the held
 * pointer with Checked, then call through the table and pass the status on. Functions that older
 * hosts lack are used only when `extended_` is set.
 */
#include "platform/scriptEditorControl.h"

#include "platform/codePage.h"
#include "platform/vocabulary.h"

#include <cstdio>

namespace velkora
{
namespace
{

std::string StatusText(const std::string &operation, int32_t status)
{
    char hex[16];
    // The unsigned cast shows a negative status as its bit pattern: -1 becomes FFFFFFFF, and 5
    // becomes 00000005.
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(status));
    return LangFormat(texts::CodeInfosEditorControlFailed, {operation, std::string("0x") + hex});
}

// Only GST_OK passes; any other value throws, positive ones included.
void Check(const char *operation, int32_t status)
{
    if (status != GST_OK)
        throw CodeSenseError(operation, status);
}

// Takes the wide string the control returned and frees it.
std::string TakeWide(GstWideChar *s)
{
    // Copies the text out before the control's string is freed; the length comes from the string
    // itself, not from a search for a terminator here.
    std::u16string text(reinterpret_cast<const char16_t *>(s), gst_wstr_len(s));
    gst_wstr_free(s);
    return Utf16ToWin1252(text);
}

// Owns a wide string for the length of one call, so it is freed even when Check throws. Copying is
// deleted because two owners would free the same string twice.
struct WideArg {
    explicit WideArg(const std::string &bytes)
    {
        std::u16string u = Win1252ToUtf16(bytes);
        s = gst_wstr_alloc(reinterpret_cast<const GstWideChar *>(u.data()),
                           static_cast<uint32_t>(u.size()));
        // The destructor does not run when a constructor throws, and with a null pointer there is
        // nothing to free.
        if (!s)
            throw std::bad_alloc();
    }
    ~WideArg() { gst_wstr_free(s); }
    WideArg(const WideArg &) = delete;
    WideArg &operator=(const WideArg &) = delete;
    GstWideChar *s;
};

} // namespace

// Keeps the number beside the translated message, so the status need not be parsed back out of the
// text.
CodeSenseError::CodeSenseError(const std::string &operation, int32_t status)
    : std::runtime_error(StatusText(operation, status)), status_(status)
{
}

// ---------------------------------------------------------------------------

ISelectionRange ISelectionRange::Adopt(GstSelectionRange *range)
{
    ISelectionRange r;
    r.Take(range);
    return r;
}

// Stops a call on an empty range before its table is dereferenced. The operation starts the
// message, as in "set start line on no selection range".
GstSelectionRange *ISelectionRange::Checked(const char *operation) const
{
    if (!p_)
        throw CodeSenseError(std::string(operation) + " on no selection range", GST_E_FAIL);
    return p_;
}

// The number goes to the control as given, with no range check or shift here. Each of the four
// positions is its own call, so when a later one throws, the earlier ones remain set.
void ISelectionRange::SetStartLine(int32_t line)
{
    auto *p = Checked("set start line");
    Check("set start line", p->vtbl->SetStartLine(p, line));
}

void ISelectionRange::SetStartColumn(int32_t column)
{
    auto *p = Checked("set start column");
    Check("set start column", p->vtbl->SetStartColumn(p, column));
}

void ISelectionRange::SetEndLine(int32_t line)
{
    auto *p = Checked("set end line");
    Check("set end line", p->vtbl->SetEndLine(p, line));
}

void ISelectionRange::SetEndColumn(int32_t column)
{
    auto *p = Checked("set end column");
    Check("set end column", p->vtbl->SetEndColumn(p, column));
}

void ISelectionRange::SetColumnSelection(bool flag)
{
    auto *p = Checked("set range flag");
    Check("set range flag", p->vtbl->SetColumnSelection(p, flag ? 1 : 0));
}

// Checked runs while the arguments for Read are evaluated, so an empty range throws before Read
// uses `p_`.
int32_t ISelectionRange::GetStartLine() const
{
    return Read("read start line", Checked("read start line")->vtbl->GetStartLine);
}

int32_t ISelectionRange::GetStartColumn() const
{
    return Read("read start column", Checked("read start column")->vtbl->GetStartColumn);
}

int32_t ISelectionRange::GetEndLine() const
{
    return Read("read end line", Checked("read end line")->vtbl->GetEndLine);
}

int32_t ISelectionRange::GetEndColumn() const
{
    return Read("read end column", Checked("read end column")->vtbl->GetEndColumn);
}

bool ISelectionRange::GetColumnSelection() const
{
    // The control answers with an integer; any nonzero value counts as true.
    return Read("read range flag", Checked("read range flag")->vtbl->GetColumnSelection) != 0;
}

// Shared by the getters. `p_` is not tested again here, so callers must have gone through Checked
// first.
int32_t ISelectionRange::Read(const char *operation,
                              int32_t (*getter)(GstSelectionRange *, int32_t *)) const
{
    int32_t v = 0;
    Check(operation, getter(p_, &v));
    return v;
}

// ---------------------------------------------------------------------------

ICodeSense ICodeSense::FromObject(GstUnknown *object)
{
    if (!object)
        throw CodeSenseError("query for the editor control interface", GST_E_NOINTERFACE);
    void *out = nullptr;
    // Only a control that answers the second identifier has the functions
    // after ReplaceSelection; an older host's table may end there.
    if (object->vtbl->QueryInterface(object, &GST_IID_ICodeSense2, &out) == GST_OK && out) {
        ICodeSense c = Adopt(static_cast<GstCodeSense *>(out));
        // This mark lets the undo and first-visible-line methods look at the later table entries.
        c.extended_ = true;
        return c;
    }
    // Cleared so that a value left by the first query cannot pass for the answer to the second.
    out = nullptr;
    int32_t status = object->vtbl->QueryInterface(object, &GST_IID_ICodeSense, &out);
    // A query that reports success but gives no pointer is thrown as GST_E_NOINTERFACE, so the
    // error does not carry GST_OK.
    if (status != GST_OK || !out)
        throw CodeSenseError("query for the editor control interface",
                             status != GST_OK ? status : GST_E_NOINTERFACE);
    return Adopt(static_cast<GstCodeSense *>(out));
}

ICodeSense ICodeSense::Adopt(GstCodeSense *control)
{
    ICodeSense c;
    c.Take(control);
    return c;
}

GstCodeSense *ICodeSense::Checked(const char *operation) const
{
    if (!p_)
        throw CodeSenseError(std::string(operation) + " without an editor control", GST_E_FAIL);
    return p_;
}

std::string ICodeSense::GetText() const
{
    auto *p = Checked("read text");
    GstWideChar *s = nullptr;
    int32_t status = p->vtbl->GetText(p, &s);
    if (status != GST_OK) {
        // The control may have set the string even though it failed, so it is freed before the
        // throw.
        gst_wstr_free(s);
        throw CodeSenseError("read text", status);
    }
    return TakeWide(s);
}

ISelectionRange ICodeSense::GetSelection() const
{
    auto *p = Checked("read selection");
    GstSelectionRange *r = nullptr;
    int32_t status = p->vtbl->GetSelection(p, &r);
    // Wrapped before the status is checked, so a range returned along with an error already has an
    // owner when Check throws.
    ISelectionRange range = ISelectionRange::Adopt(r);
    Check("read selection", status);
    // Success without a range is an error too; callers can rely on a usable range.
    if (!range)
        throw CodeSenseError("read selection", GST_E_FAIL);
    return range;
}

void ICodeSense::SetSelection(const ISelectionRange &range) const
{
    auto *p = Checked("set selection");
    if (!range)
        throw CodeSenseError("set selection without a range", GST_E_INVALIDARG);
    Check("set selection", p->vtbl->SetSelection(p, range.Raw()));
}

std::string ICodeSense::GetLine(int32_t line) const
{
    auto *p = Checked("read line");
    GstWideChar *s = nullptr;
    int32_t status = p->vtbl->GetLine(p, line, &s);
    if (status != GST_OK) {
        gst_wstr_free(s);
        throw CodeSenseError("read line " + std::to_string(line), status);
    }
    return TakeWide(s);
}

void ICodeSense::GotoLine(int32_t line) const
{
    auto *p = Checked("go to line");
    Check("go to line", p->vtbl->GotoLine(p, line));
}

// `arg` must live until the control returns, since the call is given its raw pointer.
void ICodeSense::ReplaceSelection(const std::string &text) const
{
    auto *p = Checked("replace selection");
    WideArg arg(text);
    Check("replace selection", p->vtbl->ReplaceSelection(p, arg.s));
}

// Does nothing on a control without undo grouping, so callers can bracket their edits without
// asking first. `extended_` must be tested before the entry, because an older table may be too
// short to hold it.
void ICodeSense::BeginUndoAction() const
{
    auto *p = Checked("begin undo action");
    if (extended_ && p->vtbl->BeginUndoAction)
        Check("begin undo action", p->vtbl->BeginUndoAction(p));
}

void ICodeSense::EndUndoAction() const
{
    auto *p = Checked("end undo action");
    if (extended_ && p->vtbl->EndUndoAction)
        Check("end undo action", p->vtbl->EndUndoAction(p));
}

std::optional<int32_t> ICodeSense::GetFirstVisibleLine() const
{
    auto *p = Checked("get first visible line");
    if (!extended_ || !p->vtbl->GetFirstVisibleLine)
        return std::nullopt;
    int32_t line = 0;
    Check("get first visible line", p->vtbl->GetFirstVisibleLine(p, &line));
    return line;
}

// Silently leaves the view alone where the function is not offered, matching the empty result of
// GetFirstVisibleLine.
void ICodeSense::SetFirstVisibleLine(int32_t line) const
{
    auto *p = Checked("set first visible line");
    if (extended_ && p->vtbl->SetFirstVisibleLine)
        Check("set first visible line", p->vtbl->SetFirstVisibleLine(p, line));
}

} // namespace velkora
