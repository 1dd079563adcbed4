#pragma once
#include <Qsci/qscilexercustom.h>

#include <QByteArray>
#include <functional>

namespace velkora::host
{

// What a WDL line leaves open for the next one.
enum class WdlOpen { Nothing = 0, Comment = 1, String = 2 };

// WDL highlighting: `//` and `/* */` comments and lines whose first non-blank
// character is `#`, string literals that may run over several lines, numbers,
// file names in angle brackets, and the WDL keywords in any letter case.
class WdlLexer : public QsciLexerCustom
{
    Q_OBJECT
  public:
    enum Style { Default = 0, Comment = 1, String = 2, Number = 3, Keyword = 4, FileName = 5 };

    explicit WdlLexer(QObject *parent = nullptr);

    const char *language() const override { return "WDL"; }
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    void styleText(int start, int end) override;

    // Styles the bytes of one line (UTF-8, without its line end) that starts
    // in state `open`: `out` gets consecutive runs of length and style.
    // Returns what the line leaves open.
    static WdlOpen StyleLine(const QByteArray &line, WdlOpen open,
                             const std::function<void(int length, int style)> &out);
};

} // namespace velkora::host
