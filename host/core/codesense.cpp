/*
 * Wraps an editor control and text ranges as reference-counted objects that a plug-in drives
 * through C function tables. A call enters by a table slot, the self pointer is cast back to its
 * object, and WithControl locks the weakly held control, runs the operation and returns a status.
 * Out pointers are checked before the control is looked for, so a null one gives GST_E_INVALIDARG
 * even after the script was closed. Objects start with one reference and delete themselves when
 * the count reaches zero.
 */
#include "codesense.h"

#include <atomic>
#include <new>

namespace velkora::host
{

namespace
{

std::atomic<int> g_liveObjects{0};

// An exception must not unwind into the plug-in's C call, so it ends here as a status: a failed
// allocation as GST_E_OUTOFMEMORY, anything else as GST_E_FAIL.
template <typename F> int32_t Guard(F &&f)
{
    try {
        return f();
    } catch (const std::bad_alloc &) {
        return GST_E_OUTOFMEMORY;
    } catch (...) {
        return GST_E_FAIL;
    }
}

// The interface pointer is the first member, so the object's address is the
// interface's address.
struct RangeObject {
    GstSelectionRange iface;
    std::atomic<uint32_t> refs;
    int32_t values[5]; // start line, start column, end line, end column, flag
};

RangeObject *Range(GstSelectionRange *self)
{
    return reinterpret_cast<RangeObject *>(self);
}

// A refused query leaves *out null; an accepted one adds a reference that the caller must release.
int32_t RangeQuery(GstSelectionRange *self, const GstGuid *iid, void **out)
{
    if (!out)
        return GST_E_INVALIDARG;
    *out = nullptr;
    if (!iid ||
        !(gst_guid_equal(iid, &GST_IID_ISelectionRange) || gst_guid_equal(iid, &GST_IID_IUnknown)))
        return GST_E_NOINTERFACE;
    self->vtbl->AddRef(self);
    *out = self;
    return GST_OK;
}

uint32_t RangeAddRef(GstSelectionRange *self)
{
    return ++Range(self)->refs;
}

uint32_t RangeRelease(GstSelectionRange *self)
{
    // The decremented count is taken once: when two threads release together, just one sees 0 and
    // deletes. The return value comes from this local because the object may be gone by then.
    const uint32_t left = --Range(self)->refs;
    if (left == 0) {
        delete Range(self);
        --g_liveObjects;
    }
    return left;
}

template <int Index> int32_t RangeSet(GstSelectionRange *self, int32_t value)
{
    Range(self)->values[Index] = value;
    return GST_OK;
}

template <int Index> int32_t RangeGet(GstSelectionRange *self, int32_t *value)
{
    if (!value)
        return GST_E_INVALIDARG;
    *value = Range(self)->values[Index];
    return GST_OK;
}

// Slots are filled by position. The five setters share one signature, as do the five getters, so
// the compiler would not catch swapped indexes; each index must match the order of
// RangeObject::values.
const GstSelectionRangeVtbl kRangeVtbl = {
    RangeQuery,  RangeAddRef, RangeRelease, RangeSet<0>, RangeSet<1>, RangeSet<2>, RangeSet<3>,
    RangeSet<4>, RangeGet<0>, RangeGet<1>,  RangeGet<2>, RangeGet<3>, RangeGet<4>};

// As with RangeObject, iface must stay the first member, or the casts in Sense and
// CreateCodeSenseObject break.
struct CodeSenseObject {
    GstCodeSense iface;
    std::atomic<uint32_t> refs;
    // Owned by this object and deleted in SenseRelease; the weak_ptr it points to does not keep
    // the control alive.
    std::weak_ptr<EditorControl> *control;
};

CodeSenseObject *Sense(GstCodeSense *self)
{
    return reinterpret_cast<CodeSenseObject *>(self);
}

int32_t SenseQuery(GstCodeSense *self, const GstGuid *iid, void **out)
{
    if (!out)
        return GST_E_INVALIDARG;
    *out = nullptr;
    if (!iid ||
        !(gst_guid_equal(iid, &GST_IID_ICodeSense) || gst_guid_equal(iid, &GST_IID_ICodeSense2) ||
          gst_guid_equal(iid, &GST_IID_IUnknown)))
        return GST_E_NOINTERFACE;
    self->vtbl->AddRef(self);
    *out = self;
    return GST_OK;
}

uint32_t SenseAddRef(GstCodeSense *self)
{
    return ++Sense(self)->refs;
}

uint32_t SenseRelease(GstCodeSense *self)
{
    const uint32_t left = --Sense(self)->refs;
    if (left == 0) {
        delete Sense(self)->control;
        delete Sense(self);
        --g_liveObjects;
    }
    return left;
}

// Runs f with the control, or fails when the control is gone.
template <typename F> int32_t WithControl(GstCodeSense *self, F &&f)
{
    return Guard([&]() -> int32_t {
        // Holding the shared pointer until f returns keeps the control alive even if the script is
        // closed during the call.
        const std::shared_ptr<EditorControl> control = Sense(self)->control->lock();
        if (!control)
            return GST_E_FAIL;
        return f(*control);
    });
}

// ToWide reports a failed allocation as null rather than by throwing, so Guard would not see it
// and it is turned into a status here.
int32_t StoreWide(const QString &text, GstWideChar **out)
{
    *out = ToWide(text);
    return *out ? GST_OK : GST_E_OUTOFMEMORY;
}

int32_t SenseGetText(GstCodeSense *self, GstWideChar **text)
{
    if (!text)
        return GST_E_INVALIDARG;
    *text = nullptr;
    return WithControl(self, [&](EditorControl &c) { return StoreWide(c.text(), text); });
}

// The range is a snapshot: changing it does not move the control's selection until it is passed to
// SenseSetSelection.
int32_t SenseGetSelection(GstCodeSense *self, GstSelectionRange **range)
{
    if (!range)
        return GST_E_INVALIDARG;
    *range = nullptr;
    return WithControl(self, [&](EditorControl &c) {
        *range = CreateSelectionRange(c.selection());
        return GST_OK;
    });
}

int32_t SenseSetSelection(GstCodeSense *self, GstSelectionRange *range)
{
    if (!range)
        return GST_E_INVALIDARG;
    return WithControl(self, [&](EditorControl &c) -> int32_t {
        // The range is read through its own function table, not cast to RangeObject, so another
        // implementation of the interface works too. The first getter that fails ends the reading,
        // and its status is returned with the selection untouched.
        int32_t v[4] = {};
        int32_t status = range->vtbl->GetStartLine(range, &v[0]);
        if (status == GST_OK)
            status = range->vtbl->GetStartColumn(range, &v[1]);
        if (status == GST_OK)
            status = range->vtbl->GetEndLine(range, &v[2]);
        if (status == GST_OK)
            status = range->vtbl->GetEndColumn(range, &v[3]);
        if (status != GST_OK)
            return status;
        const int lines = c.lineCount();
        if (v[0] < 0 || v[0] >= lines || v[2] < 0 || v[2] >= lines)
            return GST_E_INVALIDARG;
        c.setSelection({{v[0], std::max(0, v[1])}, {v[2], std::max(0, v[3])}});
        return GST_OK;
    });
}

int32_t SenseGetLine(GstCodeSense *self, int32_t line, GstWideChar **text)
{
    if (!text)
        return GST_E_INVALIDARG;
    *text = nullptr;
    return WithControl(self, [&](EditorControl &c) -> int32_t {
        // EditorControl::line leaves the range check to its caller.
        if (line < 0 || line >= c.lineCount())
            return GST_E_INVALIDARG;
        return StoreWide(c.line(line), text);
    });
}

int32_t SenseGotoLine(GstCodeSense *self, int32_t line)
{
    return WithControl(self, [&](EditorControl &c) -> int32_t {
        if (line < 0 || line >= c.lineCount())
            return GST_E_INVALIDARG;
        c.gotoLine(line);
        return GST_OK;
    });
}

int32_t SenseReplaceSelection(GstCodeSense *self, const GstWideChar *text)
{
    return WithControl(self, [&](EditorControl &c) {
        // FromWide makes a null text an empty string, so passing null deletes the selection.
        c.replaceSelection(FromWide(text));
        return GST_OK;
    });
}

int32_t SenseBeginUndoAction(GstCodeSense *self)
{
    return WithControl(self, [&](EditorControl &c) {
        c.beginUndoAction();
        return GST_OK;
    });
}

int32_t SenseEndUndoAction(GstCodeSense *self)
{
    return WithControl(self, [&](EditorControl &c) {
        c.endUndoAction();
        return GST_OK;
    });
}

// When the control is gone, *line keeps its old value; there is no null to store first as in the
// pointer getters.
int32_t SenseGetFirstVisibleLine(GstCodeSense *self, int32_t *line)
{
    if (!line)
        return GST_E_INVALIDARG;
    return WithControl(self, [&](EditorControl &c) {
        *line = c.firstVisibleLine();
        return GST_OK;
    });
}

int32_t SenseSetFirstVisibleLine(GstCodeSense *self, int32_t line)
{
    return WithControl(self, [&](EditorControl &c) {
        // No range check here, since the control clamps the line.
        c.setFirstVisibleLine(line);
        return GST_OK;
    });
}

const GstCodeSenseVtbl kSenseVtbl = {
    SenseQuery,           SenseAddRef,          SenseRelease,
    SenseGetText,         SenseGetSelection,    SenseSetSelection,
    SenseGetLine,         SenseGotoLine,        SenseReplaceSelection,
    SenseBeginUndoAction, SenseEndUndoAction,   SenseGetFirstVisibleLine,
    SenseSetFirstVisibleLine};

} // namespace

GstUnknown *CreateCodeSenseObject(std::weak_ptr<EditorControl> control)
{
    auto *object = new CodeSenseObject{
        {&kSenseVtbl}, {1}, new std::weak_ptr<EditorControl>(std::move(control))};
    ++g_liveObjects;
    return reinterpret_cast<GstUnknown *>(object);
}

GstSelectionRange *CreateSelectionRange(const TextRange &range)
{
    auto *object = new RangeObject{
        {&kRangeVtbl},
        {1},
        {range.start.line, range.start.column, range.end.line, range.end.column, 0}};
    ++g_liveObjects;
    return &object->iface;
}

int LiveInterfaceObjects()
{
    return g_liveObjects;
}

QString FromWide(const GstWideChar *text)
{
    if (!text)
        return {};
    // QString copies the characters, so the plug-in may free its buffer afterwards.
    return QString(reinterpret_cast<const QChar *>(text), qsizetype(gst_wstr_len(text)));
}

GstWideChar *ToWide(const QString &text)
{
    return gst_wstr_alloc(reinterpret_cast<const GstWideChar *>(text.utf16()),
                          uint32_t(text.size()));
}

} // namespace velkora::host
