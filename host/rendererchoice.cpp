/*
 * Settles the window's scene graph from environment variables, device nodes and, as the last
 * resort, the name that a real OpenGL context reports. ApplyRendererChoice gathers the inputs, has
 * ChooseRenderer decide, then applies and logs the result. ChooseRenderer reads neither the
 * environment nor OpenGL itself; both come in as arguments, so its rules can be run on made-up
 * values.
 */
#include "rendererchoice.h"

#include "pushlog.h"

#include <QDir>
#include <QFileInfo>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>

namespace korvo::host {

using namespace Qt::StringLiterals;

namespace {

// Case and surrounding blanks do not count, so " OpenGL " is accepted. An unknown name gives
// nullopt, which the caller notes in the reason and otherwise passes over.
std::optional<SceneRenderer> RendererNamed(const QString &value)
{
    const QString name = value.trimmed().toLower();
    if (name == "software"_L1)
        return SceneRenderer::Software;
    if (name == "opengl"_L1)
        return SceneRenderer::OpenGL;
    return std::nullopt;
}

// What Qt runs with its own variables set: software when QT_QUICK_BACKEND
// asks for it, OpenGL when QSG_RHI_BACKEND does (and no other adaptation).
SceneRenderer RendererOfQtVariables(const RendererEnvironment &environment)
{
    const QString backend = environment.quickBackend.trimmed().toLower();
    if (backend == "software"_L1)
        return SceneRenderer::Software;
    const QString rhi = environment.rhiBackend.trimmed().toLower();
    // With QT_QUICK_BACKEND unset, QSG_RHI_BACKEND=gl gives OpenGL, while vulkan falls through to
    // QtDefault.
    if ((backend.isEmpty() || backend == "rhi"_L1) && (rhi == "opengl"_L1 || rhi == "gl"_L1))
        return SceneRenderer::OpenGL;
    return SceneRenderer::QtDefault;
}

} // namespace

bool IsSoftwareRasteriser(const QString &glRenderer)
{
    // Matched as a substring because the driver's string says more than the name, as in "llvmpipe
    // (LLVM ..., 256 bits)".
    for (const auto name : {"llvmpipe"_L1, "softpipe"_L1, "swrast"_L1}) {
        if (glRenderer.contains(name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

RendererChoice ChooseRenderer(const RendererEnvironment &environment, const GlRendererProbe &probe)
{
    // Being set is enough, whatever the value: QT_QUICK_BACKEND=foo gives QtDefault with leftToQt
    // true, and KORVO_RENDERER is not looked at.
    if (!environment.quickBackend.isEmpty() || !environment.rhiBackend.isEmpty()) {
        QStringList set;
        if (!environment.quickBackend.isEmpty())
            set << u"QT_QUICK_BACKEND=%1"_s.arg(environment.quickBackend);
        if (!environment.rhiBackend.isEmpty())
            set << u"QSG_RHI_BACKEND=%1"_s.arg(environment.rhiBackend);
        return {RendererOfQtVariables(environment), true, set.join(u", "_s) + u" is set"_s};
    }
    // Stays empty unless KORVO_RENDERER holds an unknown name, and is added to the reason of each
    // later branch. KORVO_RENDERER=vulkan without a GPU logs "no GPU device; KORVO_RENDERER=vulkan
    // ignored (software or opengl)".
    QString ignored;
    if (!environment.korvoRenderer.isEmpty()) {
        if (const std::optional<SceneRenderer> forced = RendererNamed(environment.korvoRenderer))
            return {*forced, false, u"KORVO_RENDERER=%1 is set"_s.arg(environment.korvoRenderer)};
        ignored = u"; KORVO_RENDERER=%1 ignored (software or opengl)"_s.arg(environment.korvoRenderer);
    }
    if (!environment.gpuDevice)
        return {SceneRenderer::Software, false, u"no GPU device"_s + ignored};
    // An empty probe function counts as no usable OpenGL.
    const std::optional<QString> glRenderer = probe ? probe() : std::nullopt;
    if (!glRenderer)
        return {SceneRenderer::Software, false, u"no usable OpenGL"_s + ignored};
    if (IsSoftwareRasteriser(*glRenderer))
        return {SceneRenderer::Software, false, u"OpenGL runs on the CPU (%1)"_s.arg(*glRenderer) + ignored};
    return {SceneRenderer::OpenGL, false, u"OpenGL runs on %1"_s.arg(*glRenderer) + ignored};
}

const char *SceneRendererName(SceneRenderer renderer)
{
    switch (renderer) {
    case SceneRenderer::Software: return "software scene graph";
    case SceneRenderer::OpenGL: return "OpenGL";
    case SceneRenderer::QtDefault: break;
    }
    return "Qt's default";
}

std::string DescribeRendererChoice(const RendererChoice &choice)
{
    std::string line = "renderer: ";
    line += SceneRendererName(choice.renderer);
    line += choice.leftToQt ? ", left to Qt: " : ": ";
    line += choice.reason.toStdString();
    return line;
}

bool HasGpuDevice()
{
    // The System filter is what lists device nodes. Directories are not asked for, so a /dev/dri
    // that holds only subdirectories counts as empty.
    if (!QDir(u"/dev/dri"_s).entryList(QDir::System | QDir::NoDotAndDotDot).isEmpty())
        return true;
    return QFileInfo::exists(u"/dev/nvidia0"_s) || QFileInfo::exists(u"/dev/dxg"_s);
}

RendererEnvironment ReadRendererEnvironment()
{
    return {qEnvironmentVariable("KORVO_RENDERER"), qEnvironmentVariable("QT_QUICK_BACKEND"),
            qEnvironmentVariable("QSG_RHI_BACKEND"), HasGpuDevice()};
}

std::optional<QString> ProbeGlRenderer()
{
    QOpenGLContext context;
    if (!context.create())
        return std::nullopt;
    QOffscreenSurface surface;
    // The surface takes the format the context really got, since makeCurrent can fail when the two
    // do not match.
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return std::nullopt;
    const auto *name = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    // glGetString may return null, and its text belongs to the driver, so it is copied while the
    // context is still current.
    const QString renderer = name ? QString::fromUtf8(name).trimmed() : QString();
    context.doneCurrent();
    if (renderer.isEmpty())
        return std::nullopt;
    return renderer;
}

RendererChoice ApplyRendererChoice()
{
    const RendererChoice choice = ChooseRenderer(ReadRendererEnvironment(), &ProbeGlRenderer);
    // When leftToQt is false the renderer is Software or OpenGL, never QtDefault, so the two-way
    // choice below covers each case.
    if (!choice.leftToQt) {
        QQuickWindow::setGraphicsApi(choice.renderer == SceneRenderer::OpenGL ? QSGRendererInterface::OpenGL
                                                                              : QSGRendererInterface::Software);
    }
    HostLog("host", Info, DescribeRendererChoice(choice));
    return choice;
}

} // namespace korvo::host
