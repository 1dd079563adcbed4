/*
 * Answers the text commands that plug-ins send to the host and keeps a bounded log of what happens
 * meanwhile. A call enters through one plain C function, which looks up the current host and
 * passes the command to handle(); that picks a branch by category, asks the workspace, the tools
 * tree or the settings, and writes the answer into the caller's variant. Unknown commands end up
 * as notes in the log instead of an error for the caller. makeCurrent() has to run before plug-ins
 * send commands, since without a current host the call returns with the reply untouched.
 */
#include "host.h"

#include "codesense.h"
#include "escape.h"
#include "hoststore.h"

#include <QLoggingCategory>

namespace velkora::host
{

Q_LOGGING_CATEGORY(lcHost, "gst.host")

namespace
{

Host *g_current = nullptr;

// The length counts UTF-16 units, not characters. When the string cannot be set, the variant is
// initialised again, so the caller finds an empty one.
void SetString(GstVariant *v, const QString &text)
{
    if (!gst_variant_set_string(v, reinterpret_cast<const GstWideChar *>(text.utf16()),
                                uint32_t(text.size())))
        gst_variant_init(v);
}

extern "C" void GST_STDCALL HostCallbackFunction(GstVariant *reply, const GstWideChar *category,
                                                 const GstWideChar *command, GstVariant *extra)
{
    // Nothing may unwind into the plug-in.
    try {
        // Takes the answer when the caller passes no reply, so the handlers can write to their
        // reply without testing it for null.
        GstVariant scratch;
        gst_variant_init(&scratch);
        Host *host = Host::current();
        if (!host)
            return;
        const QString cmd = command ? FromWide(command) : QString();
        host->handle(reply ? reply : &scratch, FromWide(category), cmd, extra);
        gst_variant_clear(&scratch);
    } catch (const std::exception &e) {
        qCWarning(lcHost, "host command failed: %s", e.what());
    } catch (...) {
        qCWarning(lcHost, "host command failed");
    }
}

} // namespace

HostSettings LoadHostSettings()
{
    // One read of the store serves all three look-ups. The members' initial values are the
    // fallbacks, so a missing key keeps the default, while a key stored with an empty text
    // replaces it.
    const QVariantMap store = HostStore().values();
    HostSettings s;
    s.engineVersion =
        store.value(QStringLiteral("builder/engineversion"), s.engineVersion).toString();
    s.language = store.value(QStringLiteral("builder/language"), s.language).toString();
    s.projectFolder = store.value(QStringLiteral("builder/project"), QString()).toString();
    return s;
}

Host::Host(const HostSettings &settings, QObject *parent) : QObject(parent), settings_(settings)
{
    workspace_.setProjectFolder(settings_.projectFolder);
    // Workspace messages take the path of the host's own notes and so carry the same source name
    // in the log.
    connect(&workspace_, &Workspace::message, this, &Host::note);
}

Host::~Host()
{
    // A later host may have become current in the meantime; destroying an older one must not unset
    // it.
    if (g_current == this)
        g_current = nullptr;
}

void Host::makeCurrent()
{
    g_current = this;
}
Host *Host::current()
{
    return g_current;
}
GstHostCallback Host::callback()
{
    return &HostCallbackFunction;
}

void Host::note(const QString &line)
{
    record(line, {QDateTime::currentDateTime(), QStringLiteral("gst-builder"), line});
}

void Host::noteDebug(const QString &text)
{
    record(text, DebugLineEntry(text));
}

void Host::record(const QString &line, const LogEntry &entry)
{
    // The log keeps the latest lines only; a chatty plug-in cannot fill memory.
    constexpr qsizetype kMaxLogLines = LogModel::kMaxEntries;
    // Makes room for one line before adding it: at 5000 lines one is removed, and the append below
    // brings the count back to 5000. The model has the same limit, so both hold the same lines.
    if (log_.size() >= kMaxLogLines)
        log_.remove(0, log_.size() - kMaxLogLines + 1);
    log_ << line;
    logModel_.add(entry);
    // Matches texts such as "abc: additem:...", in this letter case only. They are kept out of
    // stderr under LogEcho::Problems but still enter the log.
    const bool chatter = line.contains(QLatin1String(": additem:"));
    if (echo_ == LogEcho::Everything || (echo_ == LogEcho::Problems && !chatter))
        qCInfo(lcHost).noquote() << line;
    // Comes last, so a receiver already finds the line in log() and in the model.
    emit logged(line);
}

void Host::clearLog()
{
    log_.clear();
    logModel_.clear();
}

QString FormatElements(const QList<Element> &elements)
{
    QString out;
    for (const Element &e : elements) {
        out += EncodeText(e.name) + u':' + EncodeText(e.secondField) + u':' +
               EncodeText(e.definition) + u':' + QString::number(e.line) + u':' +
               EncodeText(e.fileName) + QLatin1String("\r\n");
    }
    return out;
}

QString Host::evaluate(const QString &expression) const
{
    QString result = expression;
    // Replaces every occurrence and leaves other text alone: with the project folder /work/demo,
    // "$projectpath$/inc" becomes "/work/demo/inc".
    result.replace(QLatin1String("$ProjectPath$"), workspace_.projectFolder(), Qt::CaseInsensitive);
    return result;
}

void Host::handle(GstVariant *reply, const QString &category, const QString &command,
                  GstVariant *extra)
{
    // Folded for matching only; the note on an unknown category shows the plug-in's own spelling.
    const QString cat = category.toLower();
    if (cat == u"tools") {
        QString error;
        if (!command.startsWith(QLatin1String("additem:"), Qt::CaseInsensitive))
            note(QStringLiteral("tools: unknown command \"%1\"").arg(command));
        else if (!tools_.addFromCommand(command.mid(8), &error))
            note(error);
    } else if (cat == u"script") {
        handleScript(reply, command, extra);
    } else if (cat == u"element") {
        handleElement(reply, command);
    } else if (cat == u"builder") {
        // Without the "get:" prefix the name stays empty, matches no setting and falls through to
        // the note.
        const QString name = command.startsWith(QLatin1String("get:"), Qt::CaseInsensitive)
                                 ? command.mid(4).toLower()
                                 : QString();
        if (name == u"engineversion")
            SetString(reply, settings_.engineVersion);
        else if (name == u"language")
            SetString(reply, settings_.language);
        else if (name == u"scriptarea") {
            // "left,top,width,height" in screen pixels; empty when not shown.
            const QRect r = scriptArea_ ? scriptArea_() : QRect();
            // A rectangle at 100,50 of 800 by 600 gives "100,50,800,600"; one without width or
            // height counts as empty.
            SetString(reply, r.isEmpty() ? QString()
                                         : QStringLiteral("%1,%2,%3,%4")
                                               .arg(r.x())
                                               .arg(r.y())
                                               .arg(r.width())
                                               .arg(r.height()));
        }
        else
            note(QStringLiteral("builder: unknown setting \"%1\"").arg(command));
    } else if (cat == u"evaluate") {
        SetString(reply, evaluate(command));
    } else if (cat == u"text:encode") {
        SetString(reply, EncodeText(command));
    } else if (cat == u"text:decode") {
        SetString(reply, DecodeText(command));
    } else if (cat == u"debug") {
        noteDebug(command);
    } else if (cat == u"refresh") {
        workspace_.refresh();
    } else if (cat == u"unwritten") {
        // Gathers until takeUnwritten() fetches and empties the list.
        unwritten_ << command;
    } else {
        note(QStringLiteral("unknown command category \"%1\"").arg(category));
    }
}

void Host::handleScript(GstVariant *reply, const QString &command, GstVariant *extra)
{
    // Each mid() below skips exactly the length of its prefix, 9 for "activate:" and 14 for
    // "get:codesense:"; a renamed command needs both changed.
    const auto starts = [&](const char *prefix) {
        return command.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
    };
    if (command.compare(QLatin1String("getactive"), Qt::CaseInsensitive) == 0) {
        SetString(reply, workspace_.activeScript());
    } else if (command.compare(QLatin1String("getall"), Qt::CaseInsensitive) == 0) {
        QStringList names;
        // Paths are encoded here because they are joined with colons; "getactive" returns its
        // single path unencoded.
        for (const QString &path : workspace_.openScripts())
            names << EncodeText(path);
        SetString(reply, names.join(QLatin1Char(':')));
    } else if (starts("activate:")) {
        gst_variant_set_bool(reply, workspace_.activateScript(DecodeText(command.mid(9))));
    } else if (starts("open:")) {
        QString error;
        const bool opened = workspace_.openScript(DecodeText(command.mid(5)), &error);
        if (!opened)
            note(error);
        gst_variant_set_bool(reply, opened);
    } else if (starts("get:codesense:")) {
        const QString name = command.mid(14);
        // The name comes as getactive gave it; a decoded form is taken too.
        QString path = workspace_.findOpenScript(name);
        // Decoding comes second, so an open script whose real path happens to look encoded is
        // still found as written.
        if (path.isEmpty())
            path = workspace_.findOpenScript(DecodeText(name));
        const std::shared_ptr<EditorControl> control = workspace_.control(path);
        if (!control) {
            gst_variant_set_bool(reply, false);
            return;
        }
        // True tells that the script has a control, even if the caller gave no extra variant to
        // receive the object.
        gst_variant_set_bool(reply, true);
        if (extra)
            gst_variant_set_object(extra, CreateCodeSenseObject(control));
    } else {
        note(QStringLiteral("script: unknown command \"%1\"").arg(command));
    }
}

void Host::handleElement(GstVariant *reply, const QString &command)
{
    if (!command.startsWith(QLatin1String("getitem:"), Qt::CaseInsensitive)) {
        note(QStringLiteral("element: unknown command \"%1\"").arg(command));
        return;
    }
    const QString rest = command.mid(8);
    // Only the first colon separates, so "getitem:abc:x:y" asks for kind "abc" with filter "x:y";
    // without a colon the filter is empty.
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    const QString kind = colon < 0 ? rest : rest.left(colon);
    const QString filter = colon < 0 ? QString() : rest.mid(colon + 1);
    const QList<Element> found = workspace_.elements(kind, filter);
    // With nothing found the reply stays as the caller passed it, not set to an empty string.
    if (!found.isEmpty())
        SetString(reply, FormatElements(found));
}

} // namespace velkora::host
