/*
 * gst/plugin.h - the interface between the GST-Builder host and its plug-ins.
 *
 * Plain C, self-contained (only <stdint.h>, <stdlib.h>, <string.h>), shared by
 * both sides. A plug-in is a shared library that exports the six functions
 * declared at the end of this file. The host hands GSTUserPluginInit one
 * callback; everything the plug-in asks of the host goes through it.
 *
 * Memory rule: wide strings and variants are allocated with malloc and freed
 * with free through the helpers below, so whichever side clears a variant can
 * free what the other side stored in it.
 */
#ifndef GST_PLUGIN_H
#define GST_PLUGIN_H

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The calling convention of the callback and of three exports: stdcall where
 * the platform has one (32-bit x86), the platform's own convention elsewhere. */
#if defined(__i386__)
#define GST_STDCALL __attribute__((stdcall))
#else
#define GST_STDCALL
#endif

#if defined(__GNUC__)
#define GST_EXPORT __attribute__((visibility("default")))
#else
#define GST_EXPORT
#endif

/* ---------------------------------------------------------------------------
 * Wide strings
 *
 * UTF-16 code units. A wide string is passed as the address of its first
 * character; the 32-bit length of the string in bytes (not counting the
 * terminator) stands in the four bytes before it, and a zero code unit follows
 * the last character. A null pointer is a valid, empty string.
 * ------------------------------------------------------------------------- */
typedef uint16_t GstWideChar;

/* Length in code units; 0 for a null string. */
static inline uint32_t gst_wstr_len(const GstWideChar *s)
{
    uint32_t bytes;
    if (!s)
        return 0;
    memcpy(&bytes, (const char *)s - sizeof(uint32_t), sizeof bytes);
    return bytes / (uint32_t)sizeof(GstWideChar);
}

/* A new wide string holding `len` code units copied from `chars` (which may be
 * null when len is 0). Returns null when memory runs out or len is too large
 * for the 32-bit byte length. Free it with gst_wstr_free. */
static inline GstWideChar *gst_wstr_alloc(const GstWideChar *chars, uint32_t len)
{
    uint32_t bytes;
    char *block;
    GstWideChar *s;
    if (len > (UINT32_MAX - sizeof(uint32_t) - sizeof(GstWideChar)) / sizeof(GstWideChar))
        return NULL;
    bytes = len * (uint32_t)sizeof(GstWideChar);
    block = (char *)malloc(sizeof(uint32_t) + bytes + sizeof(GstWideChar));
    if (!block)
        return NULL;
    memcpy(block, &bytes, sizeof bytes);
    s = (GstWideChar *)(block + sizeof(uint32_t));
    if (len)
        memcpy(s, chars, bytes);
    s[len] = 0;
    return s;
}

static inline void gst_wstr_free(GstWideChar *s)
{
    if (s)
        free((char *)s - sizeof(uint32_t));
}

/* ---------------------------------------------------------------------------
 * Interface identifiers and the base interface every object offers
 * ------------------------------------------------------------------------- */
typedef struct GstGuid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
} GstGuid;

static inline int gst_guid_equal(const GstGuid *a, const GstGuid *b)
{
    return memcmp(a, b, sizeof(GstGuid)) == 0;
}

/* Status codes of interface operations. */
#define GST_OK 0
#define GST_E_FAIL ((int32_t)0x80004005)
#define GST_E_NOINTERFACE ((int32_t)0x80004002)
#define GST_E_INVALIDARG ((int32_t)0x80070057)
#define GST_E_OUTOFMEMORY ((int32_t)0x8007000E)

typedef struct GstUnknown GstUnknown;
typedef struct GstUnknownVtbl {
    /* On success stores an added reference in *out and returns GST_OK; on an
     * unknown identifier stores null and returns GST_E_NOINTERFACE. */
    int32_t (*QueryInterface)(GstUnknown *self, const GstGuid *iid, void **out);
    uint32_t (*AddRef)(GstUnknown *self);
    uint32_t (*Release)(GstUnknown *self);
} GstUnknownVtbl;

/* Every interface object starts with a pointer to its function table, and every
 * table starts with the three functions of GstUnknownVtbl. */
struct GstUnknown {
    const GstUnknownVtbl *vtbl;
};

/* ---------------------------------------------------------------------------
 * Variants: 16 bytes, a 16-bit type tag, three reserved words, an 8-byte value
 * ------------------------------------------------------------------------- */
#define GST_VT_EMPTY 0
#define GST_VT_I4 3     /* 32-bit signed integer in .value.i4 */
#define GST_VT_BSTR 8   /* wide string in .value.str, owned by the variant */
#define GST_VT_OBJECT 9 /* interface object in .value.object, one reference owned */
#define GST_VT_BOOL 11  /* .value.boolean: -1 (GST_TRUE) for true, 0 for false */

#define GST_TRUE ((int16_t)-1)
#define GST_FALSE ((int16_t)0)

typedef struct GstVariant {
    uint16_t type;
    uint16_t reserved1;
    uint16_t reserved2;
    uint16_t reserved3;
    union {
        int32_t i4;
        int16_t boolean;
        GstWideChar *str;
        GstUnknown *object;
        int64_t raw;
    } value;
} GstVariant;

#ifdef __cplusplus
static_assert(sizeof(GstVariant) == 16, "GstVariant must be 16 bytes");
#else
_Static_assert(sizeof(GstVariant) == 16, "GstVariant must be 16 bytes");
#endif

static inline void gst_variant_init(GstVariant *v)
{
    memset(v, 0, sizeof *v);
}

/* Frees what the variant owns (its string, its object reference) and leaves it
 * empty. */
static inline void gst_variant_clear(GstVariant *v)
{
    if (!v)
        return;
    if (v->type == GST_VT_BSTR)
        gst_wstr_free(v->value.str);
    else if (v->type == GST_VT_OBJECT && v->value.object)
        v->value.object->vtbl->Release(v->value.object);
    gst_variant_init(v);
}

/* Stores a copy of `len` code units as the variant's string. Returns 0 when
 * memory runs out (the variant is then empty). */
static inline int gst_variant_set_string(GstVariant *v, const GstWideChar *chars, uint32_t len)
{
    gst_variant_clear(v);
    v->value.str = gst_wstr_alloc(chars, len);
    if (!v->value.str)
        return 0;
    v->type = GST_VT_BSTR;
    return 1;
}

static inline void gst_variant_set_bool(GstVariant *v, int truth)
{
    gst_variant_clear(v);
    v->type = GST_VT_BOOL;
    v->value.boolean = truth ? GST_TRUE : GST_FALSE;
}

static inline void gst_variant_set_int(GstVariant *v, int32_t i)
{
    gst_variant_clear(v);
    v->type = GST_VT_I4;
    v->value.i4 = i;
}

/* Takes over one reference of `object`. */
static inline void gst_variant_set_object(GstVariant *v, GstUnknown *object)
{
    gst_variant_clear(v);
    v->type = GST_VT_OBJECT;
    v->value.object = object;
}

/* ---------------------------------------------------------------------------
 * The script editor control and its selection range
 *
 * The host hands the control of a script for the command "get:codesense:"
 * (in the callback's extra variant, as an object). Querying that object for
 * GST_IID_ICodeSense yields a GstCodeSense whose table ends with
 * ReplaceSelection; querying it for GST_IID_ICodeSense2 yields one whose table
 * also holds the functions after it (a host that does not answer that
 * query may have a shorter table). Lines are numbered from 0, columns
 * count characters from 0. Strings returned through out-parameters are new
 * wide strings that the caller frees with gst_wstr_free.
 * ------------------------------------------------------------------------- */

/* {515DB298-D15B-44BA-91C7-0134233EC305} */
static const GstGuid GST_IID_ICodeSense = {
    0x515DB298u, 0xD15Bu, 0x44BAu, {0x91u, 0xC7u, 0x01u, 0x34u, 0x23u, 0x3Eu, 0xC3u, 0x05u}};

/* {A3E1C6D2-7B54-4F19-8E0A-2D9C4B6F1E73}: GST_IID_ICodeSense with undo steps
 * and the first visible line. */
static const GstGuid GST_IID_ICodeSense2 = {
    0xA3E1C6D2u, 0x7B54u, 0x4F19u, {0x8Eu, 0x0Au, 0x2Du, 0x9Cu, 0x4Bu, 0x6Fu, 0x1Eu, 0x73u}};

/* {6B2B4F0E-3C1D-4E55-9A27-5E7A1C0D9B41} */
static const GstGuid GST_IID_ISelectionRange = {
    0x6B2B4F0Eu, 0x3C1Du, 0x4E55u, {0x9Au, 0x27u, 0x5Eu, 0x7Au, 0x1Cu, 0x0Du, 0x9Bu, 0x41u}};

/* {00000000-0000-0000-C000-000000000046}: every object answers it. */
static const GstGuid GST_IID_IUnknown = {
    0x00000000u, 0x0000u, 0x0000u, {0xC0u, 0x00u, 0x00u, 0x00u, 0x00u, 0x00u, 0x00u, 0x46u}};

typedef struct GstSelectionRange GstSelectionRange;
typedef struct GstSelectionRangeVtbl {
    int32_t (*QueryInterface)(GstSelectionRange *self, const GstGuid *iid, void **out);
    uint32_t (*AddRef)(GstSelectionRange *self);
    uint32_t (*Release)(GstSelectionRange *self);

    int32_t (*SetStartLine)(GstSelectionRange *self, int32_t line);
    int32_t (*SetStartColumn)(GstSelectionRange *self, int32_t column);
    int32_t (*SetEndLine)(GstSelectionRange *self, int32_t line);
    int32_t (*SetEndColumn)(GstSelectionRange *self, int32_t column);
    /* A flag of the range whose meaning is the control's own (a column
     * selection in the host's control); the plug-in sets it to 0. */
    int32_t (*SetColumnSelection)(GstSelectionRange *self, int32_t flag);

    int32_t (*GetStartLine)(GstSelectionRange *self, int32_t *line);
    int32_t (*GetStartColumn)(GstSelectionRange *self, int32_t *column);
    int32_t (*GetEndLine)(GstSelectionRange *self, int32_t *line);
    int32_t (*GetEndColumn)(GstSelectionRange *self, int32_t *column);
    int32_t (*GetColumnSelection)(GstSelectionRange *self, int32_t *flag);
} GstSelectionRangeVtbl;

struct GstSelectionRange {
    const GstSelectionRangeVtbl *vtbl;
};

typedef struct GstCodeSense GstCodeSense;
typedef struct GstCodeSenseVtbl {
    int32_t (*QueryInterface)(GstCodeSense *self, const GstGuid *iid, void **out);
    uint32_t (*AddRef)(GstCodeSense *self);
    uint32_t (*Release)(GstCodeSense *self);

    /* The whole script; lines separated by the file's own line ends. */
    int32_t (*GetText)(GstCodeSense *self, GstWideChar **text);
    /* A new range object (one reference for the caller) describing the
     * current selection; start and end coincide at the caret when nothing is
     * selected. */
    int32_t (*GetSelection)(GstCodeSense *self, GstSelectionRange **range);
    /* Makes the range the selection and shows it (see GotoLine). */
    int32_t (*SetSelection)(GstCodeSense *self, GstSelectionRange *range);
    /* The text of one line without its line end; GST_E_INVALIDARG past the
     * last line. */
    int32_t (*GetLine)(GstCodeSense *self, int32_t line, GstWideChar **text);
    /* Puts the caret at the start of the line (an empty selection there) and
     * shows it; GST_E_INVALIDARG past the last line. Like SetSelection, it
     * scrolls the line (and the selection's start) into the part of the
     * script area that no other window of the host's process covers, such as
     * a plug-in's editor beside or over the scripts; the plug-in need not tell
     * the host where its windows stand. */
    int32_t (*GotoLine)(GstCodeSense *self, int32_t line);
    /* Replaces the selection by the text; inserts at the caret when nothing is
     * selected. */
    int32_t (*ReplaceSelection)(GstCodeSense *self, const GstWideChar *text);
    /* Only in the table of GST_IID_ICodeSense2. Everything replaced between
     * BeginUndoAction and the matching
     * EndUndoAction is one step of the control's own undo. Pairs may nest;
     * the outermost pair makes the step. */
    int32_t (*BeginUndoAction)(GstCodeSense *self);
    int32_t (*EndUndoAction)(GstCodeSense *self);
    /* The line shown at the top of the script area, and scrolling so that a
     * line is there (clamped to the script): a plug-in that writes into the
     * script puts the view back where the user had it. */
    int32_t (*GetFirstVisibleLine)(GstCodeSense *self, int32_t *line);
    int32_t (*SetFirstVisibleLine)(GstCodeSense *self, int32_t line);
} GstCodeSenseVtbl;

struct GstCodeSense {
    const GstCodeSenseVtbl *vtbl;
};

/* ---------------------------------------------------------------------------
 * The host callback
 *
 * reply:    an empty variant; the host stores its answer there. The plug-in
 *           clears it after the call.
 * category: wide string, e.g. "script". With "builder", the command
 *           "get:scriptarea" asks where the host shows its scripts: the reply
 *           is "left,top,width,height" in screen pixels, or empty. "unwritten"
 *           answers the event
 *           "host:quit:ask" (see GSTUserPluginDispatcher).
 * command:  wide string, or null for an empty command.
 * extra:    an empty variant; the host fills it only for "get:codesense:",
 *           with the editor control as an object. Cleared by the plug-in.
 * ------------------------------------------------------------------------- */
typedef void(GST_STDCALL *GstHostCallback)(GstVariant *reply, const GstWideChar *category,
                                           const GstWideChar *command, GstVariant *extra);

/* ---------------------------------------------------------------------------
 * The six exports of a plug-in
 *
 * Strings are zero-terminated byte strings in Windows-1252. Every export
 * returns normally; the integer results are 0 except GSTUserPluginState.
 * ------------------------------------------------------------------------- */

/* Called once after loading; the plug-in registers its tool items here. */
GST_EXPORT int32_t GST_STDCALL GSTUserPluginInit(GstHostCallback callback);
/* Called once before unloading; the argument is ignored. */
GST_EXPORT void GST_STDCALL GSTUserPluginExit(int32_t reserved);
/* An event for the plug-in: the plug-in it concerns, the event name and an
 * item. gst-builder sends these:
 *   "tools:tree:dblclick"  item: the identifier of the plug-in's tool item.
 *   "script:changed"       item: a script file another program changed.
 *   "script:edited"        item: "first:last:file". Text of the open script
 *                          `file` was typed, replaced or undone in its editor
 *                          control; zero-based lines first through last of
 *                          the script as it is now hold what changed (lines
 *                          after them may have moved up or down). Sent once
 *                          the user has paused for a moment, one event per
 *                          script for all changes since the last one; edits
 *                          a plug-in made itself through the control come
 *                          the same way.
 *   "host:quit:ask"        item: empty. The host is about to quit and asks
 *                          once for everything that would be lost. The
 *                          plug-in answers, during the call, by calling the
 *                          callback with category "unwritten" and, as the
 *                          command, a description the user knows (for an
 *                          editor, its caption and the object's name) once
 *                          for each of its windows with edits not yet written
 *                          into a script; no call means nothing would be lost.
 *   "host:quit:write"      item: empty. The user chose to keep everything: the
 *                          plug-in writes those edits into their scripts and
 *                          names, as above, each one it could not write, so
 *                          the host stays open. The host saves the scripts
 *                          afterwards.
 *   "host:quit:discard"    item: empty. The user chose to drop the edits; the
 *                          plug-in asks nothing about them again.
 * A host that quits without asking (or a run with nobody to answer) just
 * calls GSTUserPluginExit: nothing is written, and the plug-in says on stderr
 * what it dropped. */
GST_EXPORT int32_t GST_STDCALL GSTUserPluginDispatcher(int32_t reserved, const char *plugin,
                                                       const char *event, const char *item);
/* Runs the plug-in's own command (its options); returns when it is done. */
GST_EXPORT int32_t GSTUserPluginExecute(void);
/* 1 while the plug-in is busy, 0 when idle. */
GST_EXPORT int32_t GSTUserPluginState(void);
/* The plug-in's name; valid while the library is loaded. */
GST_EXPORT const char *GSTUserPluginName(void);

/* Pointer types for resolving the exports with dlsym. */
typedef int32_t(GST_STDCALL *GstPluginInitFn)(GstHostCallback);
typedef void(GST_STDCALL *GstPluginExitFn)(int32_t);
typedef int32_t(GST_STDCALL *GstPluginDispatcherFn)(int32_t, const char *, const char *,
                                                    const char *);
typedef int32_t (*GstPluginExecuteFn)(void);
typedef int32_t (*GstPluginStateFn)(void);
typedef const char *(*GstPluginNameFn)(void);

#ifdef __cplusplus
}
#endif

#endif /* GST_PLUGIN_H */
