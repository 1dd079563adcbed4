#pragma once
#include <Qsci/qscilexercpp.h>

namespace velkora::host
{

// WDL highlighting: comments, strings and numbers as in C, the WDL keywords
// in lower case, upper case and capitalised (the lexer compares exactly).
class WdlLexer : public QsciLexerCPP
{
    Q_OBJECT
  public:
    explicit WdlLexer(QObject *parent = nullptr);
    const char *language() const override { return "WDL"; }
    const char *keywords(int set) const override;
};

} // namespace velkora::host
