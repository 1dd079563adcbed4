#include "objectrender.h"

#include "host.h"

#include "editor/textEdit.h"
#include "editor/viewPreviewSurface.h"
#include "model/causes.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/eventguard.h"
#include "platform/globInfos.h"
#include "preview/openGLLayer.h"
#include "preview/viewScene.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTemporaryDir>

#include <GL/gl.h>

#include <memory>

namespace velkora::host
{

namespace
{

// Messages are collected for the caller, questions declined: nobody is there
// to answer them.
class CollectingDialogs : public velkora::Dialogs
{
  public:
    QStringList messages;
    bool failed = false;

    void Message(const std::string &title, const std::string &text,
                 const std::string &detail = {}) override
    {
        (void)title;
        (void)detail;
        messages << velkora::ToQString(text);
    }
    void Notice(const std::string &title, const std::string &text) override
    {
        Message(title, text);
    }
    void Error(const std::string &text) override
    {
        failed = true;
        messages << velkora::ToQString(text);
    }
    bool AskYesNo(const std::string &title, const std::string &text,
                  const std::string &detail = {}) override
    {
        Message(title, text, detail);
        return false;
    }
    std::optional<std::string> InputText(const std::string &, const std::string &,
                                         const std::string &) override
    {
        return std::nullopt;
    }
    std::optional<uint32_t> PickColor(uint32_t) override { return std::nullopt; }
};

// The preview area of the editor made exactly `area`: the window grows by
// what the area lacks. The value list takes its share of each widening, so
// the width comes closer with each step.
void SizePreviewArea(velkora::TfrmEditor &editor, QSize area)
{
    for (int attempt = 0; attempt < 24; ++attempt) {
        const QSize now = editor.Panel4->contentsRect().size();
        if (now == area)
            return;
        editor.resize(editor.size() + (area - now));
        QCoreApplication::sendPostedEvents();
    }
}

// One frame of the View scene with the view's values, read back.
RenderResult RenderViewFrame(const velkora::ViewValueLookup &values, bool fog, bool asStarted,
                             int tick, QSize area)
{
    RenderResult result;
    QOffscreenSurface surface;
    surface.setFormat(velkora::ViewPreviewSurface::PreviewFormat());
    surface.create();
    QOpenGLContext context;
    context.setFormat(velkora::ViewPreviewSurface::PreviewFormat());
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface)) {
        result.error = QStringLiteral(
            "No OpenGL context can be made here, so no View can be drawn (it needs a display, "
            "e.g. under xvfb-run).");
        return result;
    }
    // The default framebuffer of an offscreen surface may be smaller than the
    // area; a framebuffer object of the area's size is what is drawn into.
    auto *f = context.functions();
    GLuint fbo = 0, colour = 0, depth = 0;
    f->glGenFramebuffers(1, &fbo);
    f->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    f->glGenRenderbuffers(1, &colour);
    f->glBindRenderbuffer(GL_RENDERBUFFER, colour);
    f->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, area.width(), area.height());
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    f->glGenRenderbuffers(1, &depth);
    f->glBindRenderbuffer(GL_RENDERBUFFER, depth);
    f->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, area.width(), area.height());
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (f->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        result.error = QStringLiteral("The OpenGL driver cannot draw offscreen.");
    } else {
        velkora::OpenGLLayer gl([] {});
        const velkora::ViewScene scene =
            velkora::SetUpViewScene(gl, fog, velkora::LoadWallPicture());
        gl.ClearDepth(0);
        velkora::DrawViewFrame(gl, scene, velkora::ShownViewParameters(values, asStarted), tick,
                               area);
        QImage image(area, QImage::Format_RGBA8888);
        f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        f->glReadPixels(0, 0, area.width(), area.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        // OpenGL's rows run bottom-up.
        result.image = image.mirrored().convertToFormat(QImage::Format_RGB888);
    }
    f->glBindFramebuffer(GL_FRAMEBUFFER, context.defaultFramebufferObject());
    f->glDeleteRenderbuffers(1, &depth);
    f->glDeleteRenderbuffers(1, &colour);
    f->glDeleteFramebuffers(1, &fbo);
    context.doneCurrent();
    return result;
}

} // namespace

struct ObjectRenderer::State {
    QTemporaryDir config;
    QByteArray previousConfig;
    bool hadConfig = false;
    CollectingDialogs dialogs;
};

ObjectRenderer::ObjectRenderer(Host &host) : state_(new State), host_(host)
{
    state_->hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    state_->previousConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", state_->config.path().toLocal8Bit());
    host_.makeCurrent();
    velkora::InitGlobInfos("Velkora", Host::callback());
    velkora::SetDialogs(&state_->dialogs);
}

ObjectRenderer::~ObjectRenderer()
{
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

    auto editor = std::make_unique<velkora::TfrmEditor>();
    editor->Kind = velkora::KindOfWord(kind.toStdString()).value_or(velkora::ObjectKind::Text);
    editor->setAttribute(Qt::WA_DontShowOnScreen);
    editor->show();
    // The options a user picks in the preview's menu, for this render only.
    velkora::Guarded([&] { editor->SetPreviewChoice(options.preview); });
    SizePreviewArea(*editor, kRenderArea);
    // The chooser's pick, as a user makes it, inside the guard its signal has.
    const QString entry = found[0].name;
    int item = editor->ComboBox1->findText(entry, Qt::MatchFixedString);
    if (item < 0) {
        editor->ComboBox1->addItem(entry);
        item = editor->ComboBox1->count() - 1;
    }
    editor->ComboBox1->setCurrentIndex(item);
    velkora::Guarded([&] { editor->ComboBox1Change(); });

    if (editor->Kind == velkora::ObjectKind::View) {
        editor->CheckBox2->setChecked(options.fog);
        const velkora::EditorState &state = editor->Document.State;
        const RenderResult frame =
            RenderViewFrame([&state](const std::string &n) { return state.Values.GetValue(n); },
                            editor->CheckBox2->isChecked(), options.preview.asStarted, options.tick,
                            editor->Panel4->contentsRect().size());
        result.image = frame.image;
        result.error = frame.error;
    } else {
        velkora::Guarded([&] { editor->CheckBox1->setChecked(true); });
        result.image = editor->PreviewBitmap.convertToFormat(QImage::Format_RGB888);
        if (result.image.isNull() && result.error.isEmpty())
            result.error = QStringLiteral("The preview of %1 \"%2\" (%3) is empty.")
                               .arg(kind.toUpper(), entry, where);
    }
    result.startsHidden = editor->StartsHidden();
    velkora::Causes causes;
    for (const std::string &c : editor->ObjectCauses())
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
    // Destroyed, not closed: closing would store the window's geometry.
    editor.reset();
    return result;
}

} // namespace velkora::host
