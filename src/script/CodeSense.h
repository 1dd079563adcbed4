#pragma once
// C++ view of the host's script editor control (GstCodeSense) and its
// selection range. Each wrapper holds one reference; every failing status
// becomes a CodeSenseError.
#include <gst/plugin.h>

#include <cstdint>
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

class ISelectionRange
{
  public:
    ISelectionRange() = default;
    // Takes over one reference of `range` (which may be null).
    static ISelectionRange Adopt(GstSelectionRange *range);
    ~ISelectionRange() { Reset(); }
    ISelectionRange(const ISelectionRange &other);
    ISelectionRange &operator=(const ISelectionRange &other);
    ISelectionRange(ISelectionRange &&other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    ISelectionRange &operator=(ISelectionRange &&other) noexcept;

    explicit operator bool() const { return p_ != nullptr; }
    GstSelectionRange *Raw() const { return p_; }
    void Reset();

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
    GstSelectionRange *p_ = nullptr;
};

class ICodeSense
{
  public:
    ICodeSense() = default;
    // Asks `object` for GST_IID_ICodeSense; throws when it does not offer it
    // (a null object included). The caller keeps its own reference.
    static ICodeSense FromObject(GstUnknown *object);
    // Takes over one reference of `control` (which may be null).
    static ICodeSense Adopt(GstCodeSense *control);
    ~ICodeSense() { Reset(); }
    ICodeSense(const ICodeSense &other);
    ICodeSense &operator=(const ICodeSense &other);
    ICodeSense(ICodeSense &&other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    ICodeSense &operator=(ICodeSense &&other) noexcept;

    explicit operator bool() const { return p_ != nullptr; }
    GstCodeSense *Raw() const { return p_; }
    void Reset();

    std::string GetText() const;
    ISelectionRange GetSelection() const;
    void SetSelection(const ISelectionRange &range) const;
    // Fails past the last line.
    std::string GetLine(int32_t line) const;
    void GotoLine(int32_t line) const;
    void ReplaceSelection(const std::string &text) const;

  private:
    GstCodeSense *Checked(const char *operation) const;
    GstCodeSense *p_ = nullptr;
};

} // namespace velkora
