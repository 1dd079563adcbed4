#pragma once
// C++ view of the host's script editor control (GstCodeSense) and its
// selection range. Each wrapper holds one reference; every failing status
// becomes a CodeSenseError.
#include <gst/plugin.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace velkora
{

class CodeSenseError : public std::runtime_error
{
  public:
    CodeSenseError(const std::string &operation, int32_t status);
    int32_t Status() const { return status_; }

  private:
    int32_t status_;
};

// One counted reference to a C interface object whose table starts with
// QueryInterface, AddRef and Release.
template <class T> class InterfaceRef
{
  public:
    InterfaceRef() = default;
    ~InterfaceRef() { Reset(); }
    InterfaceRef(const InterfaceRef &other) : p_(other.p_)
    {
        if (p_)
            p_->vtbl->AddRef(p_);
    }
    InterfaceRef &operator=(const InterfaceRef &other)
    {
        T *p = other.p_;
        if (p)
            p->vtbl->AddRef(p);
        Reset();
        p_ = p;
        return *this;
    }
    InterfaceRef(InterfaceRef &&other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    InterfaceRef &operator=(InterfaceRef &&other) noexcept
    {
        if (this != &other) {
            Reset();
            p_ = other.p_;
            other.p_ = nullptr;
        }
        return *this;
    }

    explicit operator bool() const { return p_ != nullptr; }
    T *Raw() const { return p_; }
    void Reset()
    {
        if (p_) {
            T *p = p_;
            p_ = nullptr;
            p->vtbl->Release(p);
        }
    }

  protected:
    // Takes over one reference of `p` (which may be null).
    void Take(T *p)
    {
        Reset();
        p_ = p;
    }
    T *p_ = nullptr;
};

class ISelectionRange : public InterfaceRef<GstSelectionRange>
{
  public:
    // Takes over one reference of `range` (which may be null).
    static ISelectionRange Adopt(GstSelectionRange *range);

    void SetStartLine(int32_t line);
    void SetStartColumn(int32_t column);
    void SetEndLine(int32_t line);
    void SetEndColumn(int32_t column);
    void SetColumnSelection(bool flag);
    int32_t GetStartLine() const;
    int32_t GetStartColumn() const;
    int32_t GetEndLine() const;
    int32_t GetEndColumn() const;
    bool GetColumnSelection() const;

  private:
    GstSelectionRange *Checked(const char *operation) const;
    int32_t Read(const char *operation, int32_t (*getter)(GstSelectionRange *, int32_t *)) const;
};

class ICodeSense : public InterfaceRef<GstCodeSense>
{
  public:
    // Asks `object` for GST_IID_ICodeSense2, else GST_IID_ICodeSense; throws
    // when it offers neither (a null object included). The caller keeps its
    // own reference.
    static ICodeSense FromObject(GstUnknown *object);
    // Takes over one reference of `control` (which may be null).
    static ICodeSense Adopt(GstCodeSense *control);

    std::string GetText() const;
    ISelectionRange GetSelection() const;
    void SetSelection(const ISelectionRange &range) const;
    // Fails past the last line.
    std::string GetLine(int32_t line) const;
    void GotoLine(int32_t line) const;
    void ReplaceSelection(const std::string &text) const;
    // A control that does not answer GST_IID_ICodeSense2 (an older host)
    // groups nothing and keeps no view: the calls do nothing and the line is
    // unknown, and its table is never read past ReplaceSelection.
    void BeginUndoAction() const;
    void EndUndoAction() const;
    std::optional<int32_t> GetFirstVisibleLine() const;
    void SetFirstVisibleLine(int32_t line) const;

  private:
    GstCodeSense *Checked(const char *operation) const;
    bool extended_ = false;
};

} // namespace velkora
