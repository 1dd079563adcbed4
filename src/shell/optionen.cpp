/*
 * Rewrites a name in the letter case that the global CharCase selects, and sets up a small modal
 * Options window with a translated title.
 */
#include "shell/optionen.h"

#include "platform/codepage.h"
#include "shell/globInfos.h"

namespace velkora {
namespace {

char ToLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

char ToUpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

} // namespace

std::string ApplyCharCase(const std::string &name)
{
    std::string out = name;
    switch (CharCase) {
    case 0:
        for (char &c : out)
            c = ToLowerAscii(c);
        break;
    case 1:
        for (char &c : out)
            c = ToUpperAscii(c);
        break;
    // Lowering comes first, then the first character is raised: "fooBAR" becomes "foobar" and then
    // "Foobar". An empty name has no first character to touch.
    case 2:
        for (char &c : out)
            c = ToLowerAscii(c);
        if (!out.empty())
            out[0] = ToUpperAscii(out[0]);
        break;
    default:
        break;
    }
    return out;
}

TfrmOptionen::TfrmOptionen(QWidget *parent) : QDialog(parent)
{
    setObjectName("frmOptionen");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ToQString(LangString("Optionen", "caption", "Options")));
    setModal(true);
    resize(275, 76);
}

} // namespace velkora
