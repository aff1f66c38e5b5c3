#pragma once
// Which scene graph draws the window, chosen once before the first window
// exists. Qt Quick's OpenGL scene graph redraws the whole window every frame
// while anything animates, which on a software rasteriser keeps cores busy;
// the software scene graph repaints only what changed. So: software where
// OpenGL has no GPU behind it, OpenGL otherwise, unless the user says which.

#include <QString>

#include <functional>
#include <optional>

namespace korvo::host {

enum class SceneRenderer {
    Software,
    OpenGL,
    QtDefault, // Qt's own variables name neither: Qt decides
};

// The variables the choice reads, as set (empty when unset), and whether the
// machine has a device a GPU driver could use.
struct RendererEnvironment {
    QString korvoRenderer; // KORVO_RENDERER: "software" or "opengl"
    QString quickBackend;  // QT_QUICK_BACKEND
    QString rhiBackend;    // QSG_RHI_BACKEND
    bool gpuDevice = true;
};

struct RendererChoice {
    SceneRenderer renderer = SceneRenderer::QtDefault;
    bool leftToQt = false; // Qt's own variables decide; nothing is applied
    QString reason;
};

// The GL_RENDERER string of a short-lived context; nullopt without usable OpenGL.
using GlRendererProbe = std::function<std::optional<QString>()>;

// llvmpipe, softpipe or swrast: Mesa's rasterisers that run on the CPU.
[[nodiscard]] bool IsSoftwareRasteriser(const QString &glRenderer);
// Qt's variables win, then KORVO_RENDERER; without a GPU device, software;
// else the probe decides (run only then).
[[nodiscard]] RendererChoice ChooseRenderer(const RendererEnvironment &environment, const GlRendererProbe &probe);
[[nodiscard]] const char *SceneRendererName(SceneRenderer renderer);
// The log line: the renderer and why.
[[nodiscard]] std::string DescribeRendererChoice(const RendererChoice &choice);

// A DRM node (/dev/dri), NVIDIA's (/dev/nvidia0) or WSL's (/dev/dxg): without
// one, OpenGL can only run on the CPU, and the probe (loading the GL driver,
// about 130 ms with llvmpipe) is skipped.
[[nodiscard]] bool HasGpuDevice();
[[nodiscard]] RendererEnvironment ReadRendererEnvironment();
// Needs the application object; makes and drops an offscreen context.
[[nodiscard]] std::optional<QString> ProbeGlRenderer();
// Reads the environment, probes where needed, sets the graphics API of every
// window to come and logs the choice once. Before the first Qt Quick window.
RendererChoice ApplyRendererChoice();

} // namespace korvo::host
