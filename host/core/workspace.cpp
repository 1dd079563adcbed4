/*
 * Keeps the set of open scripts and answers queries about the definitions in them and in the files
 * their includes reach. Queries pass through ensureIndex(), which compares dirty_ and the
 * controls' revisions with the last build and, when something changed, walks the includes again
 * with visit(). That walk takes its scans from scanOf(), which holds one cache for open controls
 * and another for files on disk. The lookup tables and the DEFINE aliases are derived from the
 * index and point into it by position, so they are rebuilt with it. Opening, closing and saving
 * work on the open entries by path, and the public methods first turn a given name into such a
 * path with findOpenScript().
 */
#include "workspace.h"

#include "rescan.h"

#include "scriptfile.h"

#include "platform/codePage.h"

#include <QDir>

#include <QFileInfo>
#include <algorithm>

namespace velkora::host
{

namespace
{
// Include chains deeper than this are cut off, so a pathological project
// cannot exhaust the stack.
constexpr int kMaxIncludeDepth = 64;
// Looked up once and compared with ScannedElement::kind. A lookup that failed would give -1, which
// equals no element's kind because that field is unsigned.
const int kPathKind = KindIndex(u"path");
const int kDefineKind = KindIndex(u"define");
// Longer DEFINE chains than this are taken as running in a circle.
constexpr int kMaxAliasChain = 256;

// The kinds for which elements() tries a second lookup through the DEFINE names. For other kinds,
// a name without a definition of its own gives an empty list.
bool FollowsAliases(const QString &kindWord)
{
    for (const char *word : {"bmap", "font", "fnt", "string", "function"})
        if (kindWord == QLatin1String(word))
            return true;
    return false;
}
} // namespace

Workspace::Workspace(QObject *parent) : QObject(parent)
{
    // A null factory installs the default one, so openScript() can call factory_ without testing
    // it.
    setControlFactory(nullptr);
}

Workspace::~Workspace()
{
    // A control may outlive its workspace (a plug-in holds it); it tells nobody then.
    for (const OpenEntry &entry : open_)
        entry.control->setEditListener({});
}

void Workspace::setControlFactory(ControlFactory factory)
{
    if (!factory) {
        factory = [](const QString &, const QString &text) {
            return std::make_shared<MemoryEditorControl>(text);
        };
    }
    factory_ = std::move(factory);
}

// The paths of scripts already open stay as they are. The index is marked stale because the
// project folder decides where includes and relative PATH folders are looked for.
void Workspace::setProjectFolder(const QString &folder)
{
    userProjectFolder_ = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
    dirty_ = true;
}

QString Workspace::projectFolder() const
{
    // The user's folder wins over the first script's. The slash is added only when missing, so
    // "/games/a" becomes "/games/a/" while the root "/" stays as it is; findOpenScript() appends a
    // name directly to the result.
    QString folder = !userProjectFolder_.isEmpty() ? userProjectFolder_ : firstScriptFolder_;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

int Workspace::indexOf(const QString &path) const
{
    for (int i = 0; i < open_.size(); ++i)
        if (open_[i].path == path)
            return i;
    return -1;
}

// Tries the plain path comparison first and asks for file identities only when that fails, which
// finds a script opened under another name of the same file. An empty path stops after the first
// comparison, so it is not matched by identity.
int Workspace::indexOfFile(const QString &path) const
{
    const int exact = indexOf(path);
    if (exact >= 0 || path.isEmpty())
        return exact;
    const QString identity = FileIdentity(path);
    for (int i = 0; i < open_.size(); ++i)
        if (FileIdentity(open_[i].path) == identity)
            return i;
    return -1;
}

// An absolute name is tried as it stands, then through ResolveScriptPath. A relative one is looked
// for in the project folder first and in the current directory second, so a project file hides one
// of the same name in the current directory. An empty result means that nothing was found.
QString Workspace::resolveName(const QString &name) const
{
    QString written = name.trimmed();
    written.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (written.isEmpty())
        return {};
    if (QDir::isAbsolutePath(written))
        return QFileInfo::exists(written) ? NormalizedPath(written)
                                          : ResolveScriptPath(QString(), written);
    const QString project = projectFolder();
    if (!project.isEmpty()) {
        const QString inProject = ResolveScriptPath(project, written);
        if (!inProject.isEmpty())
            return inProject;
    }
    return ResolveScriptPath(QDir::currentPath(), written);
}

// Matches in three steps, from strict to loose: the exact path, the path with letter case ignored,
// then the identity of the file the name resolves to. With the project folder "/p/", the name
// "sub\a.wdl" is compared as "/p/sub/a.wdl". Exact comes first so that two open files differing
// only in letter case can each be reached by their own spelling.
QString Workspace::findOpenScript(const QString &name) const
{
    if (name.isEmpty())
        return {};
    QString written = name;
    written.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString direct =
        QDir::isAbsolutePath(written)
            ? QDir::cleanPath(written)
            : NormalizedPath(projectFolder().isEmpty() ? written : projectFolder() + written);
    if (indexOf(direct) >= 0)
        return direct;
    for (const OpenEntry &entry : open_)
        if (entry.path.compare(direct, Qt::CaseInsensitive) == 0)
            return entry.path;
    const int i = indexOfFile(resolveName(name));
    return i >= 0 ? open_[i].path : QString();
}

// A script that is already open is only activated; its control and text are not replaced. Reading
// the file and making the control come before any member changes, so a failure leaves the
// workspace as it was. The error pointer must not be null, since a factory that returns nothing is
// reported through it.
bool Workspace::openScript(const QString &name, QString *error)
{
    const QString already = findOpenScript(name);
    if (!already.isEmpty())
        return activateScript(already);
    QString path = resolveName(name);
    // When no existing file was found, the name is still turned into a path, and the read below
    // decides whether it can be opened.
    if (path.isEmpty())
        path = NormalizedPath(name);
    const int same = indexOfFile(path);
    if (same >= 0)
        return activateScript(open_[same].path);
    QString text;
    ScriptFormat format;
    QByteArray digest;
    if (!ReadScriptFile(path, &text, error, &format, &digest))
        return false;
    std::shared_ptr<EditorControl> control = factory_(path, text);
    if (!control) {
        *error = QStringLiteral("No editor for \"%1\" could be made.").arg(path);
        return false;
    }
    // Set once and kept even after that script is closed, so the fallback project folder does not
    // move during a session.
    if (firstScriptFolder_.isEmpty())
        firstScriptFolder_ = QFileInfo(path).absolutePath();
    // Looked up at each edit: a save under another name changes the path.
    control->setEditListener([this, raw = control.get()](int first, int last, int added) {
        // The raw pointer serves only for comparison. A shared pointer captured here would make
        // the control own itself through its listener and keep it alive.
        for (const OpenEntry &entry : open_)
            if (entry.control.get() == raw) {
                OpenScan &cached = openScans_[entry.path];
                cached.editedFrom = cached.editedFrom < 0 ? first : std::min(cached.editedFrom, first);
                emit scriptEdited(entry.path, first, last, added);
                return;
            }
    });
    open_.push_back({path, std::move(control), format, digest});
    dirty_ = true;
    // Emitted once the entry is in the list, so a slot can already find the script; the change of
    // the active script follows from activateScript().
    emit scriptOpened(path);
    return activateScript(path);
}

bool Workspace::activateScript(const QString &name)
{
    const QString path = findOpenScript(name);
    if (path.isEmpty())
        return false;
    // Activating the script that is already active succeeds without a signal.
    if (path != active_) {
        active_ = path;
        emit activeScriptChanged(path);
    }
    return true;
}

bool Workspace::closeScript(const QString &name)
{
    const QString path = findOpenScript(name);
    const int i = indexOf(path);
    if (i < 0)
        return false;
    // The control may live on in other hands, and its edits must no longer reach this workspace.
    open_[i].control->setEditListener({});
    open_.removeAt(i);
    openScans_.remove(path);
    dirty_ = true;
    emit scriptClosed(path);
    if (active_ == path) {
        active_.clear();
        // After the removal, position i holds the next script, which becomes active. Closing the
        // last of three (i = 2) leaves two, and min(2, 1) picks the new last one. With none left,
        // the active path stays empty and the signal carries that empty path.
        if (!open_.isEmpty())
            active_ = open_[std::min<int>(i, int(open_.size()) - 1)].path;
        emit activeScriptChanged(active_);
    }
    return true;
}

// The common part of both saves: checks for changes on disk, encodes the text and writes it. The
// entry's format and digest change only after a successful write, so a refused or failed save
// leaves them describing the old state. The path, the modified flag and the signals are left to
// the caller.
bool Workspace::writeEntry(int i, const QString &target, QString *error, const SaveChoices &choices,
                           SaveQuestion *question)
{
    const auto ask = [&](SaveQuestion which, const QString &why) {
        if (question)
            *question = which;
        *error = why;
        return false;
    };
    if (question)
        *question = SaveQuestion::None;
    OpenEntry &entry = open_[i];
    // The digest belongs to the entry's own file, so a save to another target skips this question.
    // An empty digest for the file on disk raises no question either, and the save goes on.
    if (target == entry.path && !choices.overwriteChangedFile) {
        const QByteArray now = DigestOfFile(target);
        if (!now.isEmpty() && now != entry.digest)
            return ask(SaveQuestion::ChangedOnDisk,
                       QStringLiteral("\"%1\" was changed by another program since its tab read "
                                      "or wrote it; saving would write over that change.")
                           .arg(target));
    }
    ScriptFormat format = entry.format;
    if (choices.switchToUtf8 && !format.utf8Bom)
        format = {true, false};
    const QString text = entry.control->text();
    QByteArray bytes;
    if (!EncodeScript(text, format, &bytes)) {
        QString lost;
        for (const char32_t c : QStringView(text).toUcs4()) {
            // ASCII and U+00A0 to U+00FF have the same values in Windows-1252, so they cannot be
            // the ones lost. Others need the round trip below: the euro sign lies outside these
            // ranges, yet Windows-1252 holds it.
            if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
                continue;
            const QString one = QString::fromUcs4(&c, 1);
            // Each lost character is listed once, and the list stops growing at 40 UTF-16 units.
            // The size is tested before appending, so a surrogate pair added at 39 can bring it to
            // 41.
            if (lost.size() < 40 && !lost.contains(one) &&
                velkora::ToQString(velkora::FromQString(one)) != one)
                lost += one;
        }
        return ask(SaveQuestion::NeedsUtf8,
                   QStringLiteral("\"%1\" is saved as Windows-1252, which cannot hold these "
                                  "characters: %2. Save it as UTF-8 with a byte-order mark "
                                  "instead, or cancel.")
                       .arg(target, lost));
    }
    if (!WriteScriptBytes(target, bytes, error))
        return false;
    entry.format = format;
    // Taken from the bytes just written, so the next save compares the file with this version and
    // does not mistake the host's own write for a foreign change.
    entry.digest = DigestOfBytes(bytes);
    return true;
}

bool Workspace::saveScript(const QString &name, QString *error, const SaveChoices &choices,
                           SaveQuestion *question)
{
    const QString path = findOpenScript(name);
    const int i = indexOf(path);
    if (i < 0) {
        *error = QStringLiteral("\"%1\" is not open.").arg(name);
        return false;
    }
    if (!writeEntry(i, path, error, choices, question))
        return false;
    open_[i].control->setModified(false);
    // While the script is open its text comes from the control, but after closing it an include
    // may read the file again; a scan cached before this save would then be out of date. The index
    // needs no rebuild, because saving does not change the control's text.
    disk_.remove(path);
    emit scriptSaved(path);
    return true;
}

bool Workspace::saveScriptAs(const QString &name, const QString &newFile, QString *error,
                             const SaveChoices &choices, SaveQuestion *question)
{
    const QString path = findOpenScript(name);
    const int i = indexOf(path);
    if (i < 0) {
        *error = QStringLiteral("\"%1\" is not open.").arg(name);
        return false;
    }
    // A target that is the same file under another name counts as an ordinary save, so the entry
    // keeps its path. Any other open script is refused as a target, since its tab would no longer
    // match its file.
    const QString target = NormalizedPath(newFile);
    const int other = indexOfFile(target);
    if (other == i)
        return saveScript(path, error, choices, question);
    if (other >= 0) {
        *error = QStringLiteral("\"%1\" is open in another tab; close it first to save over it.")
                     .arg(target);
        return false;
    }
    if (!writeEntry(i, target, error, choices, question))
        return false;
    // The entry moves to the new path only after the write succeeded. Scans are cached by path, so
    // the old path's scan of the control is dropped, and so is any disk scan of the target, whose
    // content was just replaced.
    open_[i].path = target;
    open_[i].control->setModified(false);
    openScans_.remove(path);
    disk_.remove(target);
    dirty_ = true;
    if (active_ == path)
        active_ = target;
    // The rename is told first, so that listeners know the new path before the saved and active
    // signals use it.
    emit scriptRenamed(path, target);
    emit scriptSaved(target);
    if (active_ == target)
        emit activeScriptChanged(target);
    return true;
}

// Renewing the digest makes the comparison in writeEntry() pass for the file as it is now. A later
// change by another program still raises the question.
void Workspace::acceptDiskVersion(const QString &name)
{
    const int i = indexOf(findOpenScript(name));
    if (i >= 0)
        open_[i].digest = DigestOfFile(open_[i].path);
}

ScriptFormat Workspace::format(const QString &name) const
{
    const int i = indexOf(findOpenScript(name));
    return i >= 0 ? open_[i].format : ScriptFormat();
}

QStringList Workspace::openScripts() const
{
    QStringList names;
    for (const OpenEntry &entry : open_)
        names << entry.path;
    return names;
}

// The caller shares ownership, so the control stays valid after the script is closed, though its
// edits are then no longer reported here.
std::shared_ptr<EditorControl> Workspace::control(const QString &name) const
{
    const int i = indexOf(findOpenScript(name));
    return i < 0 ? nullptr : open_[i].control;
}

// Gives the scan of an open script's current text, or else of the file on disk. A scan is replaced
// and not altered, because index_ may still share the old one. On failure the result is null and
// *error, which must be given, holds the reason.
std::shared_ptr<const ScanResult> Workspace::scanOf(const QString &path, QString *error)
{
    const int i = indexOf(path);
    if (i >= 0) {
        OpenScan &cached = openScans_[path];
        const uint64_t revision = open_[i].control->revision();
        // The listener can create a cache record before the first scan, so a matching revision
        // alone does not prove that there is one.
        if (cached.revision != revision || !cached.scan) {
            const QString text = open_[i].control->text();
            // An edit inside one definition scans that one again, not the script.
            std::optional<ScanResult> rescanned;
            if (cached.scan && cached.editedFrom > 0)
                rescanned = RescanEdited(*cached.scan, text, cached.editedFrom);
            cached.scan = std::make_shared<const ScanResult>(rescanned ? std::move(*rescanned)
                                                                       : ScanScript(text));
            cached.revision = revision;
            cached.editedFrom = -1;
        }
        return cached.scan;
    }
    auto it = disk_.find(path);
    if (it == disk_.end()) {
        // A failed read is cached too, so an unreadable include is not tried again at each
        // indexing but only after its entry was removed by refresh(), forgetDiskCopy() or a save.
        DiskEntry entry;
        QString text;
        entry.ok = ReadScriptFile(path, &text, &entry.error);
        if (entry.ok)
            entry.scan = std::make_shared<const ScanResult>(ScanScript(text));
        it = disk_.insert(path, entry);
    }
    if (!it->ok) {
        *error = it->error;
        return nullptr;
    }
    return it->scan;
}

// Walks the includes depth first and lists a file before those it includes. "done" holds the files
// met so far and "stack" those still being read. If A includes B and C, and both include D, the
// order is A, B, D, C: the second include of D is no cycle and returns at once.
void Workspace::visit(const QString &path, int depth, QStringList &stack, QSet<QString> &done,
                      const QHash<QString, QString> &openByIdentity, const QStringList &roots)
{
    const QString identity = FileIdentity(path);
    if (done.contains(identity))
        return;
    // Marked before the scan, so a file that cannot be read is reported once even if several
    // scripts include it.
    done.insert(identity);
    QString error;
    const std::shared_ptr<const ScanResult> scan = scanOf(path, &error);
    if (!scan) {
        diagnostics_ << error;
        return;
    }
    loaded_ << path;
    for (const QString &problem : scan->problems)
        diagnostics_ << QStringLiteral("%1: %2").arg(path, problem);
    index_.push_back({path, scan});
    stack.push_back(identity);
    const auto isPath = [&](size_t i) { return scan->elements[i].kind == kPathKind; };
    size_t nextElement = 0;
    for (const ScannedInclude &include : scan->includes) {
        // The engine searches the PATH folders named before the include, in
        // reading order.
        for (; nextElement < scan->elements.size() &&
               scan->elements[nextElement].line <= include.line;
             ++nextElement)
            if (isPath(nextElement))
                searchFolders_ << scan->string(scan->elements[nextElement].name);
        const QString where = QStringLiteral("%1, line %2").arg(path).arg(include.line + 1);
        QStringList searched;
        QString target = findInclude(QFileInfo(path).absolutePath(), include.name, &searched);
        // One file under another name (a symlink, a hard link) is still the
        // open script, read from its tab.
        const QString targetIdentity = target.isEmpty() ? QString() : FileIdentity(target);
        target = openByIdentity.value(targetIdentity, target);
        if (target.isEmpty()) {
            const bool other = std::any_of(searched.begin(), searched.end(), [&](const QString &f) {
                return !listings_.resolveEntry(f, include.name).isEmpty();
            });
            diagnostics_ << (other ? QStringLiteral("%1: the included \"%2\" is not a regular "
                                                    "file (a folder, FIFO or device)")
                                         .arg(where, include.name)
                                   : QStringLiteral("%1: the included file \"%2\" does not exist "
                                                    "in any folder searched: %3. Put it into one "
                                                    "of them, or name its folder with a PATH "
                                                    "statement before the include.")
                                         .arg(where, include.name,
                                              searched.join(QStringLiteral(", "))));
        } else if (stack.contains(targetIdentity)) {
            // Only files on the current chain count as a cycle; the include is skipped and the
            // walk goes on with the next one.
            diagnostics_ << QStringLiteral("%1: include cycle: \"%2\" is already being read")
                                .arg(where, include.name);
        } else if (depth + 1 >= kMaxIncludeDepth) {
            // An opened script has depth 0, so files are read down to depth 63 and an include
            // found there is refused.
            diagnostics_ << QStringLiteral("%1: includes nested deeper than %2 levels")
                                .arg(where)
                                .arg(kMaxIncludeDepth);
        } else {
            // Being outside is only reported; the file is read all the same. mid(1) leaves out the
            // including script's own folder, so a file that was itself reached outside does not
            // vouch for its neighbours.
            const QString canonical = QFileInfo(target).canonicalFilePath();
            QStringList allowed = roots;
            for (const QString &folder : includeFolders(QFileInfo(path).absolutePath()).mid(1))
                allowed << QFileInfo(folder).canonicalFilePath();
            // The slash keeps "/p/a" from matching "/p/abc/x.wdl". A folder that does not exist
            // has an empty canonical path; without the first test, it would turn into "/" and
            // match every absolute Unix path.
            const bool inside = std::any_of(allowed.begin(), allowed.end(), [&](const QString &r) {
                return !r.isEmpty() &&
                       (canonical == r ||
                        canonical.startsWith(r.endsWith(QLatin1Char('/')) ? r
                                                                          : r + QLatin1Char('/')));
            });
            if (!inside)
                diagnostics_ << QStringLiteral("%1: the included \"%2\" is read from \"%3\", "
                                               "outside the project folder and its PATH folders")
                                    .arg(where, include.name, canonical);
            visit(target, depth + 1, stack, done, openByIdentity, roots);
        }
    }
    stack.pop_back();
    // PATH statements after the last include, or in a script without includes, still count for
    // files read later in the walk.
    for (; nextElement < scan->elements.size(); ++nextElement)
        if (isPath(nextElement))
            searchFolders_ << scan->string(scan->elements[nextElement].name);
}

// The order is the search order, and removing duplicates keeps the first occurrence. With the
// project "/p/", a PATH written as "lib\\gfx" gives "/p/lib/gfx". Without a project folder, a
// relative PATH adds nothing.
QStringList Workspace::includeFolders(const QString &scriptFolder) const
{
    QStringList folders{QDir::cleanPath(scriptFolder)};
    const QString project = projectFolder();
    if (!project.isEmpty())
        folders << QDir::cleanPath(project);
    // An absolute PATH folder stands as written, any other lies below the
    // project folder; doubled backslashes fall away as empty components.
    for (QString folder : searchFolders_) {
        folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString own = QDir::isAbsolutePath(folder) ? folder : QString();
        for (const QString &candidate :
             {own, project.isEmpty() ? QString() : QDir(project).filePath(folder)})
            if (!candidate.isEmpty())
                folders << QDir::cleanPath(candidate);
    }
    folders.removeDuplicates();
    return folders;
}

QString Workspace::findInclude(const QString &scriptFolder, const QString &name,
                               QStringList *searched)
{
    for (const QString &folder : includeFolders(scriptFolder)) {
        *searched << folder;
        const QString found = listings_.resolveFile(folder, name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

// Returns at once when neither dirty_ is set nor any open path or revision differs from the last
// build. Edits are noticed through the revisions, so they need not set dirty_. A rebuild walks all
// includes again but reuses the scans that scanOf() has cached.
void Workspace::ensureIndex()
{
    QList<QPair<QString, uint64_t>> state;
    for (const OpenEntry &entry : open_)
        state.push_back({entry.path, entry.control->revision()});
    if (!dirty_ && state == indexedState_)
        return;
    const QStringList before = diagnostics_;
    const QStringList loadedBefore = loaded_;
    index_.clear();
    names_.clear();
    namesReady_ = false;
    byKind_.clear();
    loaded_.clear();
    searchFolders_.clear();
    diagnostics_.clear();
    QSet<QString> done;
    QStringList stack;
    QHash<QString, QString> openByIdentity;
    // Beside the project folder and the PATH folders, the folders of the
    // scripts the user opened are their own choice.
    QStringList roots;
    if (!projectFolder().isEmpty())
        roots << QFileInfo(projectFolder()).canonicalFilePath();
    for (const OpenEntry &entry : open_) {
        openByIdentity.insert(FileIdentity(entry.path), entry.path);
        roots << QFileInfo(QFileInfo(entry.path).absolutePath()).canonicalFilePath();
    }
    // An open script that an earlier one includes is indexed at the place of that include and
    // skipped when its own turn comes.
    for (const OpenEntry &entry : open_)
        visit(entry.path, 0, stack, done, openByIdentity, roots);
    findAliases();
    indexedState_ = state;
    // Marked current before the signals go out, so a slot that queries the workspace does not
    // start another rebuild unless something changed again. Only diagnostics absent from the
    // previous build are sent as messages.
    dirty_ = false;
    for (const QString &line : std::as_const(diagnostics_))
        if (!before.contains(line))
            emit message(line);
    if (loaded_ != loadedBefore)
        emit loadedFilesChanged();
}

// Takes two passes, because a chain may lead through a DEFINE in a file read later; circles can be
// judged only once the map is complete.
void Workspace::findAliases()
{
    aliases_.clear();
    for (const IndexedFile &file : std::as_const(index_))
        for (const ScannedElement &e : file.scan->elements) {
            if (e.kind != kDefineKind)
                continue;
            const QString key = file.scan->string(e, e.name).toLower();
            // The first DEFINE that gives a single name wins. One that gives none does not claim
            // the name: after "DEFINE x, 5;" a later "DEFINE x, y;" still makes x stand for y.
            if (aliases_.contains(key))
                continue;
            const QString target = DefineTarget(file.scan->string(e, e.definition));
            if (!target.isEmpty())
                aliases_.insert(key, target);
        }
    // Each circle is told once, from the name of it read first.
    QSet<QString> told;
    for (const IndexedFile &file : std::as_const(index_))
        for (const ScannedElement &e : file.scan->elements) {
            if (e.kind != kDefineKind)
                continue;
            QStringList chain;
            const QString name = file.scan->string(e, e.name);
            // A name that only leads into a circle is not told for it.
            if (!followAliases(name, &chain).isEmpty() ||
                chain.front().compare(name, Qt::CaseInsensitive) != 0)
                continue;
            // The chain repeats its first name at the end, which is cut off here. Lower-casing and
            // sorting give one key per circle: "b -> c -> b" and "c -> b -> c" both become "b,c".
            QStringList members = chain.mid(0, chain.size() - 1);
            for (QString &m : members)
                m = m.toLower();
            members.sort();
            const QString key = members.join(QLatin1Char(','));
            if (told.contains(key))
                continue;
            told.insert(key);
            diagnostics_ << QStringLiteral("%1 line %2: DEFINE %3 runs in a circle: %4")
                                .arg(file.path)
                                .arg(e.line + 1)
                                .arg(chain.front(), chain.join(QLatin1String(" -> ")));
        }
}

QString Workspace::resolveAlias(const QString &name, QStringList *chain)
{
    // followAliases() itself must not do this, because findAliases() calls it in the middle of a
    // rebuild, while the index still counts as stale.
    ensureIndex();
    return followAliases(name, chain);
}

// With a to b, b to c and c to b, starting at a collects a, b, c, b. The repeated b ends the loop,
// and the chain told starts at its first occurrence: b, c, b. A name without an alias is returned
// unchanged, with itself as the whole chain.
QString Workspace::followAliases(const QString &name, QStringList *chain) const
{
    QStringList seen{name};
    QString current = name;
    for (;;) {
        const auto next = aliases_.constFind(current.toLower());
        if (next == aliases_.constEnd())
            break;
        current = *next;
        const bool circle =
            seen.contains(current, Qt::CaseInsensitive) || seen.size() > kMaxAliasChain;
        seen << current;
        if (circle) {
            // From the first name of the circle on.
            qsizetype from = 0;
            while (from + 1 < seen.size() && seen[from].compare(current, Qt::CaseInsensitive) != 0)
                ++from;
            // When the length limit ended the loop without a repeated name, the search above finds
            // no earlier occurrence and the whole chain is given.
            if (chain)
                *chain = seen.mid(from + 1 < seen.size() ? from : 0);
            return QString();
        }
    }
    if (chain)
        *chain = seen;
    return current;
}

QList<Element> Workspace::elements(const QString &kind, const QString &filter)
{
    ensureIndex();
    const int k = KindIndex(kind);
    if (k < 0)
        return {};
    QList<Element> found = definitions(k, filter);
    if (!found.isEmpty() || filter.isEmpty() || !FollowsAliases(KindWords()[k]))
        return found;
    // Reached only when no definition bears the name itself, so a real definition wins over an
    // alias. A circle gives an empty target and thus an empty result.
    const QString target = followAliases(filter, nullptr);
    if (target.isEmpty() || target.compare(filter, Qt::CaseInsensitive) == 0)
        return found;
    found = definitions(k, target);
    for (Element &e : found)
        e.name = filter;
    return found;
}

// Builds the tables from index_ as pairs of file and element positions, valid until ensureIndex()
// clears them with the index. The table by kind is sized even for an empty index, so a non-empty
// byKind_ means that it was built. The table by name is made only once a filter asks for it.
void Workspace::ensureLookup(bool byName)
{
    if (byKind_.empty()) {
        byKind_.resize(size_t(KindWords().size()));
        for (int f = 0; f < int(index_.size()); ++f) {
            const ScanResult &scan = *index_[f].scan;
            for (int i = 0; i < int(scan.elements.size()); ++i)
                if (scan.elements[size_t(i)].kind < byKind_.size())
                    byKind_[scan.elements[size_t(i)].kind].emplace_back(f, i);
        }
    }
    if (!byName || namesReady_)
        return;
    std::size_t count = 0;
    for (const IndexedFile &file : std::as_const(index_))
        count += file.scan->elements.size();
    names_.reset(count);
    QString scratch;
    for (int f = 0; f < int(index_.size()); ++f) {
        const ScanResult &scan = *index_[f].scan;
        for (int i = 0; i < int(scan.elements.size()); ++i) {
            const ScannedElement &e = scan.elements[size_t(i)];
            names_.add(e.kind, scan.view(e, e.name, &scratch), f, i);
        }
    }
    namesReady_ = true;
}

// Expects a valid kind index and a current index, both of which elements() ensures.
QList<Element> Workspace::definitions(int k, const QString &filter)
{
    ensureLookup(!filter.isEmpty());
    const QString &kindWord = KindWords()[k];
    QList<Element> found;
    QString scratch;
    if (!filter.isEmpty()) {
        names_.forEach(k, filter, [&](int f, int i) {
            const IndexedFile &file = index_[f];
            const ScanResult &scan = *file.scan;
            const ScannedElement &e = scan.elements[size_t(i)];
            // The name is compared once more, so an entry handed over by the name index counts
            // only if it really equals the filter, letter case aside.
            if (scan.view(e, e.name, &scratch).compare(filter, Qt::CaseInsensitive) != 0)
                return;
            found.push_back({kindWord, scan.string(e, e.name), scan.string(e, e.keyword),
                             scan.string(e, e.definition), e.line, file.path});
        });
        return found;
    }
    const auto &all = byKind_[size_t(k)];
    found.reserve(qsizetype(all.size()));
    // Keywords are mostly written alike; one string serves each spelling in a row.
    QString keyword;
    for (const auto &[f, i] : all) {
        const IndexedFile &file = index_[f];
        const ScanResult &scan = *file.scan;
        const ScannedElement &e = scan.elements[size_t(i)];
        const QStringView written = scan.view(e, e.keyword, &scratch);
        // For PANEL, PANEL, panel two strings are made. The elements in a row share one through
        // QString's implicit sharing, which saves an allocation for each definition.
        if (written != keyword)
            keyword = written.toString();
        found.push_back({kindWord, scan.string(e, e.name), keyword, scan.string(e, e.definition),
                         e.line, file.path});
    }
    return found;
}

QStringList Workspace::loadedFiles()
{
    ensureIndex();
    return loaded_;
}

QStringList Workspace::diagnostics()
{
    ensureIndex();
    return diagnostics_;
}

bool Workspace::reloadScript(const QString &name, QString *error)
{
    const int i = indexOf(findOpenScript(name));
    if (i < 0) {
        *error = QStringLiteral("\"%1\" is not open.").arg(name);
        return false;
    }
    QString text;
    // Format and digest go straight into the entry, so the next save uses the encoding of the file
    // as read now and compares against its content. If the read fails, the control keeps its text.
    if (!ReadScriptFile(open_[i].path, &text, error, &open_[i].format, &open_[i].digest))
        return false;
    open_[i].control->setText(text);
    open_[i].control->setModified(false);
    return true;
}

// The path must be spelled as in loadedFiles(), since the cache is looked up by the exact text. A
// scan the index still shares lives on until the rebuild.
void Workspace::forgetDiskCopy(const QString &path)
{
    disk_.remove(path);
    dirty_ = true;
}

void Workspace::refresh()
{
    // The scans of open controls are kept, because they depend on the control's revision and not
    // on the disk.
    disk_.clear();
    dirty_ = true;
    ensureIndex();
}

} // namespace velkora::host
