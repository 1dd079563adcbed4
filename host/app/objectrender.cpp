#include "objectrender.h"

#include "collectingdialogs.h"
#include "host.h"

#include "editor/editorController.h"
#include "editor/previewSettings.h"
#include "editor/editorKind.h"
#include "model/causes.h"
#include "platform/codePage.h"
#include "platform/dialogs.h"
#include "platform/eventGuard.h"
#include "platform/filePath.h"
#include "platform/pluginState.h"
#include "script/pictureCache.h"

#include <QTemporaryDir>

namespace velkora::host
{

struct ObjectRenderer::State {
    QTemporaryDir config;
    QByteArray previousConfig;
    bool hadConfig = false;
    CollectingDialogs dialogs;
    // A BMAP that many objects use is decoded once for all of them.
    velkora::PictureCacheScope pictures;
    // And its file found once: the lookups' listings of folders and tests
    // of names cost a gallery more than its drawing, and contend in the
    // kernel between its processes.
    velkora::FileLookupScope lookups;
};

ObjectRenderer::ObjectRenderer(Host &host) : state_(new State), host_(host)
{
    state_->hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    state_->previousConfig = qgetenv("XDG_CONFIG_HOME");
    // Changed before InitGlobInfos, so settings looked up under XDG_CONFIG_HOME come from the
    // temporary folder from the start.
    qputenv("XDG_CONFIG_HOME", state_->config.path().toLocal8Bit());
    host_.makeCurrent();
    velkora::InitGlobInfos("Velkora", Host::callback());
    velkora::SetDialogs(&state_->dialogs);
}

ObjectRenderer::~ObjectRenderer()
{
    // The dialogs are part of `state_`, so they are unhooked before it is deleted. An exception
    // leaving a destructor would end the program, so one from DoneGlobInfos is swallowed below.
    velkora::SetDialogs(nullptr);
    try {
        velkora::DoneGlobInfos();
    } catch (...) {
        // The settings were a temporary copy; nothing of the user's is lost.
    }
    if (state_->hadConfig)
        qputenv("XDG_CONFIG_HOME", state_->previousConfig);
    else
        qunsetenv("XDG_CONFIG_HOME");
    delete state_;
}

RenderResult ObjectRenderer::render(const QString &kind, const QString &name,
                                    const RenderOptions &options)
{
    RenderResult result;
    Workspace &ws = host_.workspace();
    const QList<Element> found = ws.elements(kind, name);
    if (found.isEmpty()) {
        result.error = QStringLiteral("No %1 named \"%2\" is defined in %3.")
                           .arg(kind.toUpper(), name, ws.loadedFiles().join(QStringLiteral(", ")));
        return result;
    }
    const QString where =
        QStringLiteral("%1 line %2").arg(found[0].fileName).arg(found[0].line + 1);
    CollectingDialogs &dialogs = state_->dialogs;
    dialogs.messages.clear();
    dialogs.failed = false;
    const int refusedBefore = velkora::RefusedLoads();

    velkora::EditorController editor;
    editor.Kind = velkora::KindOfWord(kind.toStdString()).value_or(velkora::ObjectKind::Text);
    editor.NewObject();
    // The options a user picks in the preview's menu, for this render only:
    // set on the controller, not written to the settings as the menu does,
    // which would cost synced file writes for every object.
    velkora::Guarded([&] {
        editor.PreviewChoice = options.preview;
        velkora::LoadBackdropBmap(velkora::ChannelIfAny(), editor.PreviewChoice,
                                  editor.BackdropCauses);
    });
    const QString entry = found[0].name;
    velkora::Guarded([&] {
        velkora::TGSTCommon *channel = velkora::ChannelIfAny();
        if (!channel)
            return;
        // What the reading meets is what the object lacks, as in the window.
        const velkora::CollectCauses collect(editor.ReadCauses);
        editor.Pick(*channel, velkora::FromQString(entry), false, false);
    });

    editor.Fog = options.fog;
    velkora::EditorController::Picture picture;
    velkora::Guarded([&] { picture = editor.RenderPicture(kRenderArea, options.tick); });
    result.image = picture.image;
    result.error = picture.error;
    if (velkora::KindOf(editor.Kind).DrawsPicture() && result.image.isNull() &&
        result.error.isEmpty())
        result.error = QStringLiteral("The preview of %1 \"%2\" (%3) is empty.")
                           .arg(kind.toUpper(), entry, where);
    result.startsHidden = editor.StartsHidden();
    velkora::Causes causes;
    for (const std::string &c : editor.ObjectCauses())
        causes.Add(c);
    for (const QString &m : dialogs.messages)
        causes.Add(velkora::FromQString(m));
    // Files inside the project are named as the scripts name them.
    const QString project = ws.projectFolder();
    for (const std::string &c : causes.Folded()) {
        QString cause = velkora::ToQString(c);
        if (project.endsWith(u'/'))
            cause.replace(project, QString());
        result.causes << cause;
    }
    result.pictureRefused = velkora::RefusedLoads() != refusedBefore;
    if (dialogs.failed && result.error.isEmpty())
        result.error =
            QStringLiteral("%1 \"%2\" (%3) could not be read.").arg(kind.toUpper(), entry, where);
    return result;
}

} // namespace velkora::host
