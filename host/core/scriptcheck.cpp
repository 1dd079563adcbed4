/*
 * Checks the scripts of a workspace and returns the problems sorted by file, line and column. A
 * Checker lives for one run: it turns the messages of the index into problems, looks up and
 * decodes the files of pictures and fonts, then parses panels, texts and views to test their
 * references and their place on the screen, and last looks for repeated names. The picture sizes
 * found in the file pass are what the screen tests measure with, so that pass must come first.
 * Lines are zero-based inside and become one-based when a problem is stored.
 */
#include "scriptcheck.h"

#include "workspace.h"

#include "imaging/pictureFormats.h"
#include "model/elementFields.h"
#include "model/objectKind.h"
#include "platform/codePage.h"
#include "platform/numberFormat.h"
#include "script/definitionParser.h"
#include "script/objectReader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRect>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <optional>

namespace velkora::host
{

namespace
{

// The ids tie the table to the rest: the checks pass them to add(), the options name them to
// silence a kind, and SeverityOf finds the severity by them. A new check needs its row here, or it
// is reported as a warning.
const QList<CheckKind> kKinds = {
    {"undefined-bmap", Severity::Error, "a BMAP named that no definition (or DEFINE) gives"},
    {"undefined-font", Severity::Error, "a FONT or FNT named that no definition gives"},
    {"undefined-string", Severity::Error, "a STRING named that no definition gives"},
    {"undefined-function", Severity::Error, "a function named that no definition gives"},
    {"define-cycle", Severity::Error, "DEFINEs that name one another in a circle"},
    {"missing-file", Severity::Error, "the picture or font file of a BMAP or FONT is not there"},
    {"unreadable-file", Severity::Error, "the picture or font file cannot be read or decoded"},
    {"file-case", Severity::Warning,
     "the file is found only under another letter case: works where names ignore case, fails "
     "where they do not"},
    {"unclosed-definition", Severity::Error, "a PANEL, TEXT or VIEW without its closing \"}\""},
    {"off-screen", Severity::Warning, "a panel, element or text reaches past the screen"},
    {"hidden-button", Severity::Warning, "an element drawn later covers a button"},
    {"duplicate-definition", Severity::Error, "a name defined twice, outside IFDEF branches"},
    {"include-not-found", Severity::Error, "an included file that is not there"},
    {"include-cycle", Severity::Error, "files that include one another in a circle"},
    {"script-problem", Severity::Warning,
     "anything else the reading of the scripts meets: an unterminated comment or string, "
     "includes too deep or from outside the project"},
};

Severity SeverityOf(const QString &id)
{
    for (const CheckKind &k : kKinds)
        if (id == QLatin1String(k.id))
            return k.severity;
    return Severity::Warning;
}

// The bytes of the files the check reads, each read once.
class Files
{
  public:
    // A file that cannot be opened is kept as empty text and not tried again in this run. The
    // reference points into the hash, so use it before asking for another file, which may move the
    // entries.
    const std::string &bytes(const QString &path)
    {
        auto it = bytes_.find(path);
        if (it == bytes_.end()) {
            QFile f(path);
            std::string text;
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray all = f.readAll();
                text.assign(all.constData(), size_t(all.size()));
            }
            it = bytes_.insert(path, text);
        }
        return it.value();
    }
    // The one-based column at which `word` (letter case ignored) first stands
    // on zero-based `line`, 1 when it does not.
    int column(const QString &path, int line, const QString &word)
    {
        // A line past the end of the text, or an empty word, gives column 1 rather than an error.
        const std::string &text = bytes(path);
        const size_t at = LineOffset(text, line);
        if (at == std::string::npos || word.isEmpty())
            return 1;
        const size_t end = text.find_first_of("\r\n", at);
        const QString lineText =
            ToQString(text.substr(at, end == std::string::npos ? end : end - at));
        const qsizetype found = lineText.indexOf(word, 0, Qt::CaseInsensitive);
        // The text before the word is turned back into bytes, so the column counts bytes of the
        // file and not UTF-16 units. In `BMAP x = <a.pcx>;` the word a.pcx has ten characters
        // before it and gets column 11.
        return found < 0 ? 1 : int(FromQString(lineText.left(found)).size()) + 1;
    }

  private:
    QHash<QString, std::string> bytes_;
};

// Where a statement of a parsed definition stands: zero-based line, one-based column.
std::pair<int, int> Place(const ParsedDefinition &d, size_t offset)
{
    const std::string &text = d.source.text;
    int line = d.source.startLine;
    size_t lineStart = 0;
    bool first = true;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        // A CR followed by LF is passed over and counted at the LF, so the pair makes one line; a
        // CR alone makes one of its own.
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++line;
            lineStart = i + 1;
            first = false;
        }
    }
    const int column = first ? d.source.startColumn + int(offset) : int(offset - lineStart);
    return {line, column + 1};
}

// Filters what is worth looking up: empty text, anything that is not a script name, and the word
// null in any letter case are taken as naming nothing and give no problem.
bool NamesSomething(const std::string &name)
{
    return !name.empty() && IsScriptName(name) &&
           QString::fromLatin1(name.c_str()).compare(QLatin1String("null"), Qt::CaseInsensitive) !=
               0;
}

// What decoding a picture file gave, kept while the file stays as it was:
// the Problems pane checks again at every save, and most pictures did not
// change since.
struct DecodeResult {
    QSize size;
    QString refusal;
};

// The cache is static and so outlives the Checker. An entry is good while both size and
// modification time match; refusals are kept as well, so a broken picture is not decoded again at
// each check.
DecodeResult Decode(const QString &path)
{
    struct Kept {
        qint64 size = -1;
        QDateTime modified;
        DecodeResult result;
    };
    static QHash<QString, Kept> kept;
    const QFileInfo info(path);
    const auto it = kept.constFind(path);
    if (it != kept.constEnd() && it->size == info.size() && it->modified == info.lastModified())
        return it->result;
    const DecodedPicture decoded = LoadImageFile(FromQString(path));
    DecodeResult result{decoded.image.size(),
                        decoded.Refused() ? ToQString(decoded.refusal) : QString()};
    // Bounds the memory by dropping the whole cache once it has passed 4096 entries; the pictures
    // are then decoded again as they are met.
    if (kept.size() > 4096)
        kept.clear();
    kept.insert(path, Kept{info.size(), info.lastModified(), result});
    return result;
}

std::optional<int> Integer(const std::string &text)
{
    const std::optional<std::int32_t> v = ParseInt32(text);
    return v ? std::optional<int>(*v) : std::nullopt;
}

class Checker
{
  public:
    Checker(Workspace &ws, const CheckOptions &options) : ws_(ws), options_(options) {}

    // The order matters: searchFolders() needs project_ and pathFolders_, and checkObjects() needs
    // the pictures_ that checkFiles() fills. The sort and the removal of repeats come last, when
    // all problems are in.
    QList<CheckProblem> run()
    {
        files_order_ = ws_.loadedFiles();
        project_ = ws_.projectFolder();
        for (const Element &p : ws_.elements(QStringLiteral("path")))
            pathFolders_ << QString(p.name).replace(u'\\', u'/');
        indexProblems();
        checkFiles(QStringLiteral("bmap"));
        checkFiles(QStringLiteral("font"));
        checkFiles(QStringLiteral("fnt"));
        checkObjects();
        checkDuplicates();
        // Files rank by their place in the loading order; a file that is not in that list has
        // index -1 and sorts before the others. The sort is stable, so problems at one place stay
        // in the order the checks found them.
        std::stable_sort(problems_.begin(), problems_.end(),
                         [&](const CheckProblem &a, const CheckProblem &b) {
                             const qsizetype fa = files_order_.indexOf(a.file),
                                             fb = files_order_.indexOf(b.file);
                             if (fa != fb)
                                 return fa < fb;
                             if (a.line != b.line)
                                 return a.line < b.line;
                             return a.column < b.column;
                         });
        // std::unique removes only equal neighbours, which is why it follows the sort.
        problems_.erase(std::unique(problems_.begin(), problems_.end()), problems_.end());
        return problems_;
    }

  private:
    // The size counts only when ok is set; an entry without it stands for a definition whose file
    // was not found, read or decoded, or that names none.
    struct Picture {
        bool ok = false;
        QSize size;
    };

    // Takes a zero-based line and a one-based column. Ignored kinds are dropped here alone, so the
    // checks need not know the options.
    void add(const QString &id, const QString &file, int zeroLine, int column, const QString &text)
    {
        if (options_.ignored.contains(id))
            return;
        problems_ << CheckProblem{file,           zeroLine + 1, std::max(column, 1),
                                  SeverityOf(id), text,         id};
    }

    // Shortens a path below the project for messages. The project folder itself becomes empty,
    // which checkFiles() prints as a dot.
    QString shown(const QString &path) const
    {
        return !project_.isEmpty() && path.startsWith(project_) ? path.mid(project_.size()) : path;
    }

    // What the index met while reading: missing includes, circles, and the rest.
    void indexProblems()
    {
        static const QRegularExpression placed(QStringLiteral("^(.+?)(?:,|:)? line (\\d+): (.*)$"));
        // Tried second, for messages that begin with an absolute path but give no line right after
        // it. A line number is then looked for in the rest; without one the problem goes to the
        // first line.
        static const QRegularExpression unplaced(QStringLiteral("^(/[^:]+): (.*)$"));
        for (const QString &d : ws_.diagnostics()) {
            QString file, text = d;
            int line = 0;
            if (const QRegularExpressionMatch m = placed.match(d); m.hasMatch()) {
                file = m.captured(1);
                line = m.captured(2).toInt() - 1;
                text = m.captured(3);
            } else if (const QRegularExpressionMatch u = unplaced.match(d); u.hasMatch()) {
                file = u.captured(1);
                text = u.captured(2);
                static const QRegularExpression lineWord(QStringLiteral("line (\\d+)"));
                if (const QRegularExpressionMatch l = lineWord.match(text); l.hasMatch())
                    line = l.captured(1).toInt() - 1;
            }
            // The kind is told from the wording of the message, so a change of wording where the
            // messages are made moves them to script-problem without any error. The first match
            // wins.
            QString id = QStringLiteral("script-problem");
            if (text.contains(QLatin1String("include cycle")))
                id = QStringLiteral("include-cycle");
            else if (text.startsWith(QLatin1String("the included")) &&
                     (text.contains(QLatin1String("does not exist")) ||
                      text.contains(QLatin1String("not a regular file"))))
                id = QStringLiteral("include-not-found");
            else if (text.contains(QLatin1String("runs in a circle")))
                id = QStringLiteral("define-cycle");
            // The longer form goes first. With the project `/p/`, the text `/p/a.wdl in /p`
            // becomes `a.wdl in /p` and then `a.wdl in .`; the other order would leave `./a.wdl`.
            if (!project_.isEmpty()) {
                text.replace(project_, QString());
                text.replace(project_.chopped(1), QStringLiteral("."));
            }
            add(id, file, std::max(line, 0), 1, text);
        }
    }

    // The file a BMAP or bitmap FONT names: between "<" and ">" (or quotes,
    // for a BMAP); empty for a TrueType font's face.
    static QString FileOf(const QString &kind, const QString &definition, QString *rest)
    {
        // Only a BMAP may put its file in quotes. For the other kinds a quoted text is a face
        // name, so without "<" the result is empty and no file is looked for.
        const bool bmap = kind == QLatin1String("bmap");
        const qsizetype open = bmap
                                   ? definition.indexOf(QRegularExpression(QStringLiteral("[<\"]")))
                                   : definition.indexOf(u'<');
        if (open < 0)
            return {};
        // The closing mark must pair with the one that opened, so a quote inside angle brackets
        // does not end the name.
        const QChar closing = definition[open] == u'<' ? u'>' : u'"';
        const qsizetype close = definition.indexOf(closing, open + 1);
        if (close < 0)
            return {};
        // For `<a.pcx>, 0, 0, 64, 32;` the rest is `, 0, 0, 64, 32;`, with the comma still in
        // front.
        if (rest)
            *rest = definition.mid(close + 1);
        return definition.mid(open + 1, close - open - 1).trimmed();
    }

    // A name whose path matches without regard to case, component by component.
    static QString MatchIgnoringCase(const QString &folder, const QString &relative)
    {
        // Goes down one folder level per component and takes the first entry equal but for case.
        // The listing leaves out the dot entries, so a path with `..` in it finds nothing this
        // way.
        QString at = folder;
        for (const QString &part : relative.split(u'/', Qt::SkipEmptyParts)) {
            const QDir dir(at);
            if (!dir.exists())
                return {};
            QString hit;
            for (const QString &entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                      QDir::Hidden | QDir::System))
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    hit = entry;
                    break;
                }
            if (hit.isEmpty())
                return {};
            at = dir.filePath(hit);
        }
        return at;
    }

    // The project folder, then each PATH folder (relative ones below the project).
    QStringList searchFolders() const
    {
        // The order is the search order: in checkFiles() the first folder that holds the exact
        // name wins.
        QStringList folders;
        if (!project_.isEmpty())
            folders << project_;
        for (const QString &p : pathFolders_) {
            if (QDir::isAbsolutePath(p))
                folders << p;
            else if (!project_.isEmpty())
                folders << QDir(project_).filePath(p);
        }
        return folders;
    }

    // Takes each definition from name to decoded picture and stops at the first step that fails,
    // so one definition gives at most one error, besides a possible file-case warning.
    void checkFiles(const QString &kind)
    {
        QSet<QString> seen;
        for (const Element &e : ws_.elements(kind)) {
            // File and line identify a definition; one that the workspace lists twice is checked
            // once. bmapSize() builds the same key, so the two must change together.
            const QString key = e.fileName + u':' + QString::number(e.line);
            if (seen.contains(key))
                continue;
            seen.insert(key);
            QString rest;
            const QString name = FileOf(kind, e.definition, &rest);
            // Makes the entry with ok unset before any test can leave the loop, so a failed
            // definition reads as size unknown. The reference stays good because nothing else is
            // inserted into pictures_ during this pass.
            Picture &picture = pictures_[key];
            if (name.isEmpty())
                continue;
            const QString relative = QString(name).replace(u'\\', u'/');
            const QString label = QStringLiteral("%1 %2").arg(kind.toUpper(), e.name);
            const int column = files_.column(e.fileName, e.line, name);
            QString found, foundByCase;
            const QStringList folders = searchFolders();
            // The search goes on after a match by case only, because an exact name in a later
            // folder beats it. Of several matches by case, the one from the earliest folder is
            // kept.
            for (const QString &folder : folders) {
                const QString exact = QDir(folder).filePath(relative);
                if (QFileInfo(exact).isFile()) {
                    found = exact;
                    break;
                }
                if (foundByCase.isEmpty()) {
                    const QString other = MatchIgnoringCase(folder, relative);
                    if (!other.isEmpty() && QFileInfo(other).isFile())
                        foundByCase = other;
                }
            }
            if (found.isEmpty() && !foundByCase.isEmpty()) {
                add(QStringLiteral("file-case"), e.fileName, e.line, column,
                    QStringLiteral("%1: \"%2\" is found only as \"%3\", another letter case; "
                                   "it is not found where file names heed case")
                        .arg(label, name, shown(foundByCase)));
                // The checks continue with the file under its other spelling, so a damaged picture
                // is still told and a good one still gives its size.
                found = foundByCase;
            }
            if (found.isEmpty()) {
                QStringList tried;
                for (const QString &f : folders)
                    tried << (shown(f).isEmpty() ? QStringLiteral(".") : shown(f));
                add(QStringLiteral("missing-file"), e.fileName, e.line, column,
                    QStringLiteral("%1: the file \"%2\" is not there (looked in %3)")
                        .arg(label, name, tried.join(QStringLiteral(", "))));
                continue;
            }
            QFile file(found);
            // Opened only to get the system's reason when it cannot be read; Decode() reads the
            // file again by its path.
            if (!file.open(QIODevice::ReadOnly)) {
                add(QStringLiteral("unreadable-file"), e.fileName, e.line, column,
                    QStringLiteral("%1: \"%2\" cannot be read: %3")
                        .arg(label, shown(found), file.errorString()));
                continue;
            }
            file.close();
            const DecodeResult decoded = Decode(found);
            if (!decoded.refusal.isEmpty()) {
                add(QStringLiteral("unreadable-file"), e.fileName, e.line, column,
                    QStringLiteral("%1: \"%2\" gives no picture: %3")
                        .arg(label, shown(found), decoded.refusal));
                continue;
            }
            picture.ok = true;
            picture.size = decoded.size;
            // A BMAP of a part of its picture: x, y, width, height after the file.
            const std::vector<std::string> numbers =
                SplitArguments(FromQString(QString(rest).remove(u';')));
            // The text after the file starts with a comma, so index 0 is the empty piece before
            // it, x and y are 1 and 2, and width and height are 3 and 4. With `, 0, 0, 64, 32` the
            // size becomes 64 x 32; values that are missing, unreadable or not positive leave the
            // size of the whole picture.
            if (kind == QLatin1String("bmap") && numbers.size() >= 5) {
                const std::optional<int> w = Integer(numbers[3]), h = Integer(numbers[4]);
                if (w && h && *w > 0 && *h > 0)
                    picture.size = QSize(*w, *h);
            }
        }
    }

    // The picture size of the BMAP `name`, empty when unknown.
    QSize bmapSize(const std::string &name)
    {
        // An empty size means unknown, and the callers leave out or reduce their screen tests for
        // it. Of several definitions with the name, the first the workspace returns is measured.
        if (!NamesSomething(name))
            return {};
        const QList<Element> found = ws_.elements(QStringLiteral("bmap"), ToQString(name));
        if (found.isEmpty())
            return {};
        const auto it = pictures_.find(found[0].fileName + u':' + QString::number(found[0].line));
        return it == pictures_.end() || !it->ok ? QSize() : it->size;
    }

    // Reports a name that has no definition of the wanted kind. The place is a zero-based line
    // with a one-based column, as Place() returns it, and `where` opens the message.
    void reference(const QString &kind, const std::string &name, const QString &file,
                   std::pair<int, int> place, const QString &where)
    {
        if (!NamesSomething(name))
            return;
        const QString n = ToQString(name);
        QStringList chain;
        if (ws_.resolveAlias(n, &chain).isEmpty())
            return; // told as define-cycle where the DEFINE stands
        bool defined = !ws_.elements(kind, n).isEmpty();
        // FONT and FNT definitions both satisfy a font reference, so either is enough.
        if (!defined && kind == QLatin1String("font"))
            defined = !ws_.elements(QStringLiteral("fnt"), n).isEmpty();
        if (defined)
            return;
        const QString word =
            kind == QLatin1String("function") ? QStringLiteral("function") : kind.toUpper();
        // The id is made from the kind, so the kind must be bmap, font, string or function, the
        // ones with an undefined row in kKinds; another would fall back to a warning.
        add(QStringLiteral("undefined-") + kind, file, place.first, place.second,
            QStringLiteral("%1 names the %2 \"%3\", which no script defines").arg(where, word, n));
    }

    // Parses each panel, text and view again from the file's bytes, since the index gives only
    // where it starts. Views are tested just for their closing brace; texts and panels also for
    // references and position.
    void checkObjects()
    {
        for (const char *kindWord : {"panel", "text", "view"}) {
            const QString kind = QLatin1String(kindWord);
            for (const Element &e : ws_.elements(kind)) {
                const std::string &script = files_.bytes(e.fileName);
                ParsedDefinition d;
                try {
                    d = ParseDefinitionText(script, e.line, *KindOfWord(kindWord));
                } catch (const std::exception &) {
                    continue; // the header stands where the index said; a race with an edit
                }
                const QString label = QStringLiteral("%1 %2").arg(kind.toUpper(), e.name);
                const int headerColumn = d.source.startColumn + 1;
                if (!d.closed)
                    add(QStringLiteral("unclosed-definition"), e.fileName, e.line, headerColumn,
                        QStringLiteral("%1 has no closing \"}\": it runs to the end of the file")
                            .arg(label));
                // A statement index outside the list, such as a negative one, falls back to the
                // header of the definition, so a problem still gets a usable place.
                const auto placeOf = [&](int statement) {
                    if (statement < 0 || size_t(statement) >= d.source.statements.size())
                        return std::pair<int, int>{e.line, headerColumn};
                    return Place(d, d.source.statements[size_t(statement)].range.begin);
                };
                std::map<std::string, ParsedProperty> props;
                for (const ParsedProperty &p : d.properties) {
                    // emplace keeps the first of a repeated property, and the position tests use
                    // that one. The references below are checked for every repetition.
                    props.emplace(p.name, p);
                    const auto place = placeOf(p.statement);
                    if (kind == QLatin1String("panel")) {
                        if (p.name == "bmap" || p.name == "mouse_map")
                            reference(QStringLiteral("bmap"), p.value, e.fileName, place, label);
                        else if (p.name == "on_click")
                            reference(QStringLiteral("function"), p.value, e.fileName, place,
                                      label);
                    } else if (kind == QLatin1String("text")) {
                        if (p.name == "font")
                            reference(QStringLiteral("font"), p.value, e.fileName, place, label);
                        else if (p.name == "string")
                            for (const std::string &s : SplitArguments(p.value))
                                reference(QStringLiteral("string"), s, e.fileName, place, label);
                    }
                }
                // A property that is not there counts as 0, while one that is there but is no
                // integer gives nothing. The difference matters: the first is tested at 0, the
                // second turns the screen tests off.
                const auto number = [&](const char *name) {
                    const auto it = props.find(name);
                    return it == props.end() ? std::optional<int>(0) : Integer(it->second.value);
                };
                const std::optional<int> px = number("pos_x"), py = number("pos_y");
                if (kind == QLatin1String("text")) {
                    // Only the starting point of a text is tested, as its extent is not worked out
                    // here. On a screen of 640 x 480 the x values 0 to 639 are inside and 640 is
                    // outside.
                    if (px && py && !QRect(QPoint(0, 0), options_.screen).contains(*px, *py)) {
                        const auto it = props.find("pos_x");
                        add(QStringLiteral("off-screen"), e.fileName,
                            it == props.end() ? e.line : placeOf(it->second.statement).first,
                            it == props.end() ? headerColumn : placeOf(it->second.statement).second,
                            QStringLiteral("%1 starts at %2, %3, outside the screen of %4 x %5")
                                .arg(label)
                                .arg(*px)
                                .arg(*py)
                                .arg(options_.screen.width())
                                .arg(options_.screen.height()));
                    }
                }
                if (kind != QLatin1String("panel"))
                    continue;
                const QRect screen(QPoint(0, 0), options_.screen);
                // The fallback to 0 only gives the elements a common origin. Which of them overlap
                // does not depend on it, and the screen tests are off in that case.
                const QPoint origin(px.value_or(0), py.value_or(0));
                if (px && py) {
                    const auto bmap = props.find("bmap");
                    const QSize size =
                        bmap == props.end() ? QSize(1, 1) : bmapSize(bmap->second.value);
                    // A panel without a BMAP, or with one of unknown size, is tested as a single
                    // pixel, so a corner off the screen is still told.
                    const QRect r(origin, size.isEmpty() ? QSize(1, 1) : size);
                    // QRect::right() is the last column covered, hence the + 1 in the message. A
                    // panel at 600, 0 with a 64 x 32 picture is told as 600, 0 to 664, 32 on a 640
                    // x 480 screen.
                    if (!screen.contains(r))
                        add(QStringLiteral("off-screen"), e.fileName, e.line, headerColumn,
                            QStringLiteral("%1 covers %2, %3 to %4, %5, past the screen of %6 x %7")
                                .arg(label)
                                .arg(r.left())
                                .arg(r.top())
                                .arg(r.right() + 1)
                                .arg(r.bottom() + 1)
                                .arg(options_.screen.width())
                                .arg(options_.screen.height()));
                }
                // The elements are visited even when the panel's position is unreadable, because
                // their references and overlaps can still be checked.
                checkElements(d, e, label, origin, screen, placeOf, px && py);
            }
        }
    }

    // Works in two steps: the first loop checks each element's references and works out its
    // rectangle, the second compares those rectangles to find covered buttons. `placed` false
    // leaves out only the screen test.
    template <typename PlaceOf>
    void checkElements(const ParsedDefinition &d, const Element &e, const QString &label,
                       QPoint origin, const QRect &screen, PlaceOf placeOf, bool placed)
    {
        // An empty rectangle stands for an element whose size is not known; it neither covers a
        // button nor counts as covered.
        struct Drawn {
            QRect rect;
            bool button = false;
            std::pair<int, int> place;
            QString word;
        };
        std::vector<Drawn> drawn;
        for (const ParsedElement &pe : d.elements) {
            const TPanelSubElement &el = pe.element;
            // Row i describes argument i. The older form has its own rows, chosen by the number of
            // arguments as well, so taking the wrong table would read a name as a number or the
            // reverse.
            const std::span<const ElementFieldRow> rows =
                pe.olderForm ? OlderElementFields(el.elementType, pe.arguments.size())
                             : ElementFields(el.elementType);
            const auto place = placeOf(pe.statement);
            const QString word =
                pe.statement >= 0 && size_t(pe.statement) < d.source.statements.size()
                    ? ToQString(d.source.statements[size_t(pe.statement)].keyword).toUpper()
                    : QStringLiteral("element");
            const QString where = QStringLiteral("%1, its %2").arg(label, word);
            QSize size;
            std::string bmapOn, bmapOff;
            int dx = 0, dy = 0;
            // Stops at the shorter of the two lists, so an element with too few arguments is
            // checked as far as it goes and extra ones are passed over.
            for (size_t i = 0; i < rows.size() && i < pe.arguments.size(); ++i) {
                const std::string &arg = pe.arguments[i];
                switch (rows[i].kind) {
                case pkBmapRef:
                    reference(QStringLiteral("bmap"), arg, e.fileName, place, where);
                    break;
                case pkFontRef:
                    reference(QStringLiteral("font"), arg, e.fileName, place, where);
                    break;
                case pkFunctionRef:
                    reference(QStringLiteral("function"), arg, e.fileName, place, where);
                    break;
                default:
                    break;
                }
                // Gathers the arguments that give the size, whichever form the element has:
                // bmapOff serves both a plain picture and the off state of a button.
                if (rows[i].field == ElementField::BmapOff || rows[i].field == ElementField::Bmap)
                    bmapOff = arg;
                if (rows[i].field == ElementField::BmapOn)
                    bmapOn = arg;
                // An offset that is no integer becomes 0, which makes a window's size empty and so
                // leaves it out of the tests on size.
                if (rows[i].field == ElementField::Dx)
                    dx = Integer(arg).value_or(0);
                if (rows[i].field == ElementField::Dy)
                    dy = Integer(arg).value_or(0);
            }
            // A window states its own width and height; the other elements are as large as their
            // picture. An element without a known picture keeps an empty size.
            if (el.elementType == etWindow)
                size = QSize(dx, dy);
            else
                size = bmapSize(bmapOff);
            // A button may have no usable off picture, so its on picture is measured instead.
            if (size.isEmpty() && el.elementType == etButton)
                size = bmapSize(bmapOn);
            // Element positions are relative to the panel, so the panel's origin is added to get
            // screen coordinates.
            const QRect rect(origin + QPoint(el.x, el.y), size);
            if (placed && !size.isEmpty() && !screen.contains(rect))
                add(QStringLiteral("off-screen"), e.fileName, place.first, place.second,
                    QStringLiteral("%1 covers %2, %3 to %4, %5 on the screen, past its %6 x %7")
                        .arg(where)
                        .arg(rect.left())
                        .arg(rect.top())
                        .arg(rect.right() + 1)
                        .arg(rect.bottom() + 1)
                        .arg(screen.width())
                        .arg(screen.height()));
            // Elements of unknown size are stored too, with an empty rectangle, which both loops
            // below skip.
            drawn.push_back(
                {size.isEmpty() ? QRect() : rect, el.elementType == etButton, place, word});
        }
        // Elements are drawn in script order: a later one lies over an earlier button.
        for (size_t b = 0; b < drawn.size(); ++b) {
            if (!drawn[b].button || drawn[b].rect.isEmpty())
                continue;
            // Only later elements are looked at, and a partial overlap is enough. Edges that
            // merely touch do not count: a button at x 10 with width 20 ends at 29, and an element
            // starting at 30 is beside it.
            for (size_t o = b + 1; o < drawn.size(); ++o) {
                if (drawn[o].rect.isEmpty() || !drawn[o].rect.intersects(drawn[b].rect))
                    continue;
                add(QStringLiteral("hidden-button"), e.fileName, drawn[b].place.first,
                    drawn[b].place.second,
                    QStringLiteral("%1: the BUTTON is covered by the %2 of line %3, drawn over it")
                        .arg(label, drawn[o].word)
                        .arg(drawn[o].place.first + 1));
                // One covering element is enough; without this a button under three elements would
                // be told three times.
                break;
            }
        }
    }

    // Open IFDEF/IFNDEF blocks at each line of a file, so names defined in
    // both branches of one are not told as defined twice.
    const std::vector<int> &conditionalDepth(const QString &file)
    {
        // Worked out once per file. The vector has one entry per line, so it can be read with the
        // zero-based line of a definition after a bounds check.
        auto it = depths_.find(file);
        if (it != depths_.end())
            return it->second;
        std::vector<int> depth;
        const QString text = ToQString(files_.bytes(file));
        static const QRegularExpression word(QStringLiteral("^\\s*(ifdef|ifndef|endif)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
        int open = 0;
        // CR LF stands first in the pattern, so the pair splits once and the index matches the
        // line numbers. An opening word counts before the push and ENDIF after it, so both lines
        // belong to the block: VAR, IFDEF, VAR, ENDIF, VAR gives 0, 1, 1, 1, 0.
        for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
            const QRegularExpressionMatch m = word.match(line);
            if (m.hasMatch() &&
                m.captured(1).compare(QLatin1String("endif"), Qt::CaseInsensitive) != 0)
                ++open;
            depth.push_back(open);
            if (m.hasMatch() &&
                m.captured(1).compare(QLatin1String("endif"), Qt::CaseInsensitive) == 0)
                open = std::max(0, open - 1);
        }
        return depths_.emplace(file, std::move(depth)).first->second;
    }

    // One table serves all the kinds, so a PANEL and a VAR of the same name are told as well,
    // letter case ignored. The kinds are gone through in the order of the list, so the definition
    // met first need not be the one that stands first in the scripts.
    void checkDuplicates()
    {
        QHash<QString, Element> first;
        for (const char *kindWord :
             {"panel", "text", "view", "bmap", "font", "fnt", "string", "function", "var"}) {
            for (const Element &e : ws_.elements(QLatin1String(kindWord))) {
                const std::vector<int> &depth = conditionalDepth(e.fileName);
                // A definition inside a conditional block is left out altogether: it is neither
                // told nor remembered as the first of its name.
                if (size_t(e.line) < depth.size() && depth[size_t(e.line)] > 0)
                    continue;
                const QString key = e.name.toLower();
                const auto it = first.find(key);
                if (it == first.end()) {
                    // The first entry is never replaced, so a second and a third definition both
                    // point back to the same place.
                    first.insert(key, e);
                    continue;
                }
                // The same file and line means the same definition met again, not a second one.
                if (it->fileName == e.fileName && it->line == e.line)
                    continue;
                add(QStringLiteral("duplicate-definition"), e.fileName, e.line,
                    files_.column(e.fileName, e.line, e.secondField),
                    QStringLiteral("%1 %2 is defined again; %3 %4 is at %5:%6")
                        .arg(e.kind.toUpper(), e.name, it->kind.toUpper(), it->name,
                             shown(it->fileName))
                        .arg(it->line + 1));
            }
        }
    }

    Workspace &ws_;
    // Held by reference, so the options must outlive the Checker; CheckScripts() uses it within a
    // single expression.
    const CheckOptions &options_;
    // The loading order of the files, read only as the rank of a file when the problems are
    // sorted.
    QStringList files_order_;
    QString project_;
    QStringList pathFolders_;
    Files files_;
    QHash<QString, Picture> pictures_; // by "file:line" of the BMAP
    // A std::map, whose entries stay in place when others are added, so the references that
    // conditionalDepth() returns stay good.
    std::map<QString, std::vector<int>> depths_;
    QList<CheckProblem> problems_;
};

} // namespace

const QList<CheckKind> &CheckKinds()
{
    return kKinds;
}

// Compares exactly, so an id in another letter case is not known.
bool IsCheckId(const QString &id)
{
    return std::any_of(kKinds.begin(), kKinds.end(),
                       [&](const CheckKind &k) { return id == QLatin1String(k.id); });
}

QList<CheckProblem> CheckScripts(Workspace &workspace, const CheckOptions &options)
{
    // Each call gets a new Checker and so reads the scripts anew; only the decoded pictures are
    // kept from one call to the next.
    return Checker(workspace, options).run();
}

// Gives a line such as `main.wdl:12:5: error: text [missing-file]`. The file is passed apart from
// the problem, so the caller chooses how the path is written; line and column are already
// one-based and are printed as they are.
QString ProblemLine(const CheckProblem &problem, const QString &file)
{
    return QStringLiteral("%1:%2:%3: %4: %5 [%6]")
        .arg(file)
        .arg(problem.line)
        .arg(problem.column)
        .arg(problem.severity == Severity::Error ? QStringLiteral("error")
                                                 : QStringLiteral("warning"),
             problem.text, problem.id);
}

} // namespace velkora::host
