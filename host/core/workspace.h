#pragma once
#include "editorcontrol.h"
#include "folderlistings.h"
#include "nameindex.h"
#include "scriptfile.h"
#include "wdlscanner.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

namespace velkora::host
{

// One definition of the loaded scripts, as the host reports it.
struct Element {
    QString kind;
    QString name;
    QString secondField; // the keyword as written
    QString definition;
    int line = 0;
    QString fileName;
};
} // namespace velkora::host
// Its members move by memcpy, so a growing list is not copied element-wise.
Q_DECLARE_TYPEINFO(velkora::host::Element, Q_RELOCATABLE_TYPE);
namespace velkora::host
{

// What the user has to decide before a save goes ahead.
enum class SaveQuestion {
    None,
    // Another program changed the file since the tab read or wrote it.
    ChangedOnDisk,
    // Windows-1252 cannot hold some characters of the text.
    NeedsUtf8,
};
// The user's answers to those questions.
struct SaveChoices {
    bool overwriteChangedFile = false;
    bool switchToUtf8 = false; // the script is written, and stays, UTF-8 with a mark
};

// The scripts the host has open, each with its editor control, and the files
// their include statements reach. The element index is built from the
// controls' current texts, so it follows edits; included files that are not
// open are read from disk and read again on refresh().
class Workspace : public QObject
{
    Q_OBJECT
  public:
    using ControlFactory =
        std::function<std::shared_ptr<EditorControl>(const QString &path, const QString &text)>;

    explicit Workspace(QObject *parent = nullptr);
    ~Workspace() override;

    // Makes the control of each newly opened script; a MemoryEditorControl by
    // default and after setting a null factory.
    void setControlFactory(ControlFactory factory);

    // A folder given by the user; when empty, the folder of the first script
    // opened serves. projectFolder() ends in "/" and is empty when neither
    // exists.
    void setProjectFolder(const QString &folder);
    QString projectFolder() const;

    // Opens the file (or finds it open) and makes it the active script.
    bool openScript(const QString &name, QString *error);
    bool activateScript(const QString &name);
    bool closeScript(const QString &name);
    // A save that needs an answer first is refused with *question (when
    // given) telling which; saving again with that choice made goes ahead.
    bool saveScript(const QString &name, QString *error, const SaveChoices &choices = {},
                    SaveQuestion *question = nullptr);
    // Writes the script's text to another file, which the open script then
    // stands for; the old file stays as it was. Refused when that file is
    // open as another script.
    bool saveScriptAs(const QString &name, const QString &newFile, QString *error,
                      const SaveChoices &choices = {}, SaveQuestion *question = nullptr);
    // The file as it is on disk now is what the script's next save may write
    // over (the user chose to keep the tab's text over another program's).
    void acceptDiskVersion(const QString &name);
    // How the open script's bytes stand for its text.
    ScriptFormat format(const QString &name) const;

    QStringList openScripts() const;
    QString activeScript() const { return active_; }
    // The open script that a name denotes (absolute or relative to the
    // project folder, letter case ignored when nothing matches exactly), or
    // an empty text.
    QString findOpenScript(const QString &name) const;
    std::shared_ptr<EditorControl> control(const QString &name) const;

    // Every definition of the kind (letter case ignored) in script order;
    // with a filter only those whose name equals it, letter case ignored.
    // A bitmap, font, string or function that no definition has that name
    // for is looked for under the name its DEFINE gives, chains followed:
    // its definitions are answered under the name asked for.
    QList<Element> elements(const QString &kind, const QString &filter = QString());
    // The name that `name` stands for after following its DEFINEs; `name`
    // itself when it is no alias. Empty when the chain runs in a circle;
    // *chain (when given) then holds the names of the circle, the first
    // again at its end.
    QString resolveAlias(const QString &name, QStringList *chain = nullptr);
    // The open scripts and every file their includes reach, in reading order.
    QStringList loadedFiles();
    // What the latest indexing found wrong: unreadable or missing includes,
    // include cycles, unterminated comments and strings.
    QStringList diagnostics();
    // Reads the included files again and rebuilds the index.
    void refresh();
    // Reads an open script's file into its control, which is then unmodified.
    bool reloadScript(const QString &name, QString *error);
    // The file (an include not open as a script) is read again when next
    // needed.
    void forgetDiskCopy(const QString &path);
    // The index is built anew when next asked for (a folder changed, so an
    // include that was missing may be there now).
    void invalidate() { dirty_ = true; }

  signals:
    void scriptOpened(const QString &path);
    void activeScriptChanged(const QString &path);
    void scriptClosed(const QString &path);
    void scriptRenamed(const QString &from, const QString &to);
    // The host itself wrote the open script's file.
    void scriptSaved(const QString &path);
    // The text of an open script changed in its control (see
    // EditorControl::EditListener).
    void scriptEdited(const QString &path, int first, int last, int linesAdded);
    void message(const QString &text);
    // The files the index reads (loadedFiles()) are others than before.
    void loadedFilesChanged();

  private:
    struct OpenEntry {
        QString path;
        std::shared_ptr<EditorControl> control;
        ScriptFormat format;
        QByteArray digest; // of the file's bytes as the tab last read or wrote them
    };
    // Scans are shared: the index holds those it lists while the caches
    // change beneath it.
    struct DiskEntry {
        bool ok = false;
        QString error;
        std::shared_ptr<const ScanResult> scan;
    };
    struct OpenScan {
        uint64_t revision = 0;
        std::shared_ptr<const ScanResult> scan;
        // The first line the edits since the scan changed; -1 for none told.
        int editedFrom = -1;
    };
    struct IndexedFile {
        QString path;
        std::shared_ptr<const ScanResult> scan;
    };

    void ensureIndex();
    void findAliases();
    QString followAliases(const QString &name, QStringList *chain) const;
    QList<Element> definitions(int kind, const QString &filter);
    void visit(const QString &path, int depth, QStringList &stack, QSet<QString> &done,
               const QHash<QString, QString> &openByIdentity, const QStringList &roots);
    bool writeEntry(int i, const QString &target, QString *error, const SaveChoices &choices,
                    SaveQuestion *question);
    std::shared_ptr<const ScanResult> scanOf(const QString &path, QString *error);
    QString resolveName(const QString &name) const;
    // The file an include names: beside the including script, in the project
    // folder, then in each PATH folder read so far. Every folder tried is
    // added to *searched.
    QString findInclude(const QString &scriptFolder, const QString &name, QStringList *searched);
    // The script's folder first, then the project folder and the PATH folders.
    QStringList includeFolders(const QString &scriptFolder) const;
    int indexOf(const QString &path) const;
    // The open script that is this file under any of its names.
    int indexOfFile(const QString &path) const;

    ControlFactory factory_;
    QList<OpenEntry> open_;
    QString active_;
    QString userProjectFolder_;
    QString firstScriptFolder_;
    QHash<QString, DiskEntry> disk_;
    QHash<QString, OpenScan> openScans_;
    QList<IndexedFile> index_; // in reading order
    // The definitions of index_ by kind alone (file and element, in script
    // order) and by kind and name; each made at the first lookup that needs
    // it after the index changed.
    void ensureLookup(bool byName);
    NameIndex names_;
    bool namesReady_ = false;
    std::vector<std::vector<std::pair<int, int>>> byKind_;
    // DEFINE name → the name it stands for (lower-case key, first one read).
    QHash<QString, QString> aliases_;
    QStringList loaded_;
    QStringList searchFolders_; // PATH folders as written, in reading order
    QStringList diagnostics_;
    QList<QPair<QString, uint64_t>> indexedState_;
    FolderListings listings_;
    bool dirty_ = true;
};

} // namespace velkora::host
