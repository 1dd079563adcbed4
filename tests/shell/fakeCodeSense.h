/*
 * Each fake places its C interface struct first in a larger struct, and the vtable functions cast
 * the interface pointer back to reach the state behind it. A test fills in lines, the offers flags
 * and failStatus, passes &base to the code under test, then looks at refs, selection, replaced and
 * gRangesAlive. The two objects differ in ownership: GetSelection creates heap ranges that delete
 * themselves on their last Release, while the control belongs to the test and its Release only
 * counts.
 */
#pragma once
// An in-memory editor control behind the C interface, counting its references,
// for tests of the ICodeSense wrapper and of GetEditorControl.
#include <gst/plugin.h>

#include <string>
#include <vector>

namespace velkora::test
{

// base must stay the first member, since Self turns a pointer to it into a pointer to the whole
// struct.
struct FakeRange {
    GstSelectionRange base;
    int refs = 1;
    int32_t startLine = 0, startColumn = 0, endLine = 0, endColumn = 0, flag = 1;
    // Any non-zero value is returned by the setters and getters before they touch a field or the
    // output.
    int32_t failStatus = GST_OK;
};

// As with FakeRange, base has to come first for the cast in Self to hold.
struct FakeCodeSense {
    GstCodeSense base;
    int refs = 1;
    // When false the object answers only GST_IID_IUnknown.
    bool offersCodeSense = true;
    // Whether it also answers GST_IID_ICodeSense2, as a current host does.
    bool offersCodeSense2 = false;
    // A non-zero value makes the text, line and selection methods return it at once, leaving
    // outputs and state alone. Query and the reference counting ignore it.
    int32_t failStatus = GST_OK;
    std::vector<std::u16string> lines;
    std::u16string replaced;
    // A stored value, not an object that is handed out: GetSelection copies from it and
    // SetSelection copies into it.
    FakeRange selection{};

    FakeCodeSense();
};

// Range objects not yet released.
inline int gRangesAlive = 0;

namespace fake_detail
{

inline FakeCodeSense *Self(GstCodeSense *s)
{
    return reinterpret_cast<FakeCodeSense *>(s);
}
inline FakeRange *Self(GstSelectionRange *r)
{
    return reinterpret_cast<FakeRange *>(r);
}

// Allocates a new string for each call and keeps no pointer to it, so the result is the caller's
// to free.
inline GstWideChar *Wide(const std::u16string &s)
{
    return gst_wstr_alloc(reinterpret_cast<const GstWideChar *>(s.data()), uint32_t(s.size()));
}

inline int32_t RQuery(GstSelectionRange *self, const GstGuid *iid, void **out)
{
    if (gst_guid_equal(iid, &GST_IID_ISelectionRange) || gst_guid_equal(iid, &GST_IID_IUnknown)) {
        // A successful query hands out a reference, which the caller has to release.
        ++Self(self)->refs;
        *out = self;
        return GST_OK;
    }
    *out = nullptr;
    return GST_E_NOINTERFACE;
}
inline uint32_t RAddRef(GstSelectionRange *self)
{
    return uint32_t(++Self(self)->refs);
}
inline uint32_t RRelease(GstSelectionRange *self)
{
    // Kept in a local because the delete below destroys the counter that the return value is taken
    // from.
    int left = --Self(self)->refs;
    if (left == 0) {
        delete Self(self);
        --gRangesAlive;
    }
    return uint32_t(left);
}
// The lambdas capture nothing, so they convert to the plain function pointers that the vtable
// holds.
#define FAKE_RANGE_SET(field)                                                                      \
    [](GstSelectionRange *self, int32_t v) -> int32_t {                                            \
        if (Self(self)->failStatus)                                                                \
            return Self(self)->failStatus;                                                         \
        Self(self)->field = v;                                                                     \
        return GST_OK;                                                                             \
    }
#define FAKE_RANGE_GET(field)                                                                      \
    [](GstSelectionRange *self, int32_t *v) -> int32_t {                                           \
        if (Self(self)->failStatus)                                                                \
            return Self(self)->failStatus;                                                         \
        *v = Self(self)->field;                                                                    \
        return GST_OK;                                                                             \
    }
// The entries are matched by position, so their order must follow the declaration of
// GstSelectionRangeVtbl.
inline const GstSelectionRangeVtbl kRangeVtbl = {
    RQuery,
    RAddRef,
    RRelease,
    FAKE_RANGE_SET(startLine),
    FAKE_RANGE_SET(startColumn),
    FAKE_RANGE_SET(endLine),
    FAKE_RANGE_SET(endColumn),
    FAKE_RANGE_SET(flag),
    FAKE_RANGE_GET(startLine),
    FAKE_RANGE_GET(startColumn),
    FAKE_RANGE_GET(endLine),
    FAKE_RANGE_GET(endColumn),
    FAKE_RANGE_GET(flag),
};
#undef FAKE_RANGE_SET
#undef FAKE_RANGE_GET

inline int32_t Query(GstCodeSense *self, const GstGuid *iid, void **out)
{
    // IUnknown is answered whatever the flags say; with both flags off, a request for the editor
    // interface ends in GST_E_NOINTERFACE.
    if (gst_guid_equal(iid, &GST_IID_IUnknown) ||
        (Self(self)->offersCodeSense && gst_guid_equal(iid, &GST_IID_ICodeSense)) ||
        (Self(self)->offersCodeSense2 && gst_guid_equal(iid, &GST_IID_ICodeSense2))) {
        ++Self(self)->refs;
        *out = self;
        return GST_OK;
    }
    *out = nullptr;
    return GST_E_NOINTERFACE;
}
inline uint32_t AddRef(GstCodeSense *self)
{
    return uint32_t(++Self(self)->refs);
}
// The test owns the object; references only count.
inline uint32_t Release(GstCodeSense *self)
{
    return uint32_t(--Self(self)->refs);
}
inline int32_t GetText(GstCodeSense *self, GstWideChar **text)
{
    if (Self(self)->failStatus)
        return Self(self)->failStatus;
    std::u16string all;
    for (size_t i = 0; i < Self(self)->lines.size(); ++i) {
        // The line break goes between lines and not after the last: "a" and "b" give "a\r\nb", and
        // no lines give an empty text.
        if (i)
            all += u"\r\n";
        all += Self(self)->lines[i];
    }
    *text = Wide(all);
    return GST_OK;
}
inline int32_t GetSelection(GstCodeSense *self, GstSelectionRange **range)
{
    if (Self(self)->failStatus)
        return Self(self)->failStatus;
    // Each call makes a separate copy with one reference, so setters on the range reach the
    // control only when it is passed to SetSelection.
    auto *r = new FakeRange(Self(self)->selection);
    r->base.vtbl = &kRangeVtbl;
    r->refs = 1;
    ++gRangesAlive;
    *range = &r->base;
    return GST_OK;
}
inline int32_t SetSelection(GstCodeSense *self, GstSelectionRange *range)
{
    if (Self(self)->failStatus)
        return Self(self)->failStatus;
    // Copies the whole struct, failStatus included. The copied count does no harm, because
    // GetSelection sets refs and the vtable afresh.
    Self(self)->selection = *Self(range);
    return GST_OK;
}
inline int32_t GetLine(GstCodeSense *self, int32_t line, GstWideChar **text)
{
    if (Self(self)->failStatus)
        return Self(self)->failStatus;
    // Lines count from 0. The sign is tested first, because a negative number cast to size_t would
    // become huge.
    if (line < 0 || size_t(line) >= Self(self)->lines.size())
        return GST_E_INVALIDARG;
    *text = Wide(Self(self)->lines[size_t(line)]);
    return GST_OK;
}
inline int32_t GotoLine(GstCodeSense *self, int32_t line)
{
    if (Self(self)->failStatus)
        return Self(self)->failStatus;
    if (line < 0 || size_t(line) >= Self(self)->lines.size())
        return GST_E_INVALIDARG;
    // Collapses the selection to a caret at column 0 of the line; flag keeps its value.
    FakeRange &s = Self(self)->selection;
    s.startLine = s.endLine = line;
    s.startColumn = s.endColumn = 0;
    return GST_OK;
}
inline int32_t ReplaceSelection(GstCodeSense *self, const GstWideChar *text)
{
    if (Self(self)->failStatus)
        return Self(self)->failStatus;
    // Only records the text. lines stays as it was, so a test checks what was asked for and not an
    // edited document.
    Self(self)->replaced.assign(reinterpret_cast<const char16_t *>(text), gst_wstr_len(text));
    return GST_OK;
}
inline const GstCodeSenseVtbl kVtbl = {Query,   AddRef,       Release,
                                       GetText, GetSelection, SetSelection,
                                       GetLine, GotoLine,     ReplaceSelection,
                                       // A control of an older host, without these.
                                       nullptr, nullptr,      nullptr,
                                       nullptr};

} // namespace fake_detail

// Defined down here because it needs the address of kVtbl, which in turn needs the functions
// above.
inline FakeCodeSense::FakeCodeSense()
{
    base.vtbl = &fake_detail::kVtbl;
}

} // namespace velkora::test
