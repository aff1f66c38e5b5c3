// The scene graph chosen at start-up: Qt's own variables, KORVO_RENDERER and
// the GL renderer string of the probe.
#include "pushlog.h"
#include "rendererchoice.h"

#include <gtest/gtest.h>

using namespace korvo::host;
using namespace Qt::StringLiterals;

TEST(RendererChoice, ChoosesFromVariablesAndTheProbe)
{
    struct Case {
        const char *what;
        RendererEnvironment environment;
        std::optional<QString> glRenderer; // the probe's answer
        SceneRenderer expected;
        bool leftToQt;
        bool probed;
        const char *line;
    };
    const QString llvmpipe = u"llvmpipe (LLVM 15.0.6, 256 bits)"_s;
    const Case cases[] = {
        {"no OpenGL", {}, std::nullopt, SceneRenderer::Software, false, true,
         "renderer: software scene graph: no usable OpenGL"},
        {"no GPU device: no probe", {{}, {}, {}, false}, u"AMD Radeon"_s, SceneRenderer::Software, false, false,
         "renderer: software scene graph: no GPU device"},
        {"forced OpenGL without a GPU device", {u"opengl"_s, {}, {}, false}, std::nullopt, SceneRenderer::OpenGL,
         false, false, "renderer: OpenGL: KORVO_RENDERER=opengl is set"},
        {"llvmpipe", {}, llvmpipe, SceneRenderer::Software, false, true,
         "renderer: software scene graph: OpenGL runs on the CPU (llvmpipe (LLVM 15.0.6, 256 bits))"},
        {"softpipe", {}, u"softpipe"_s, SceneRenderer::Software, false, true, nullptr},
        {"swrast, any case", {}, u"Mesa SWRast"_s, SceneRenderer::Software, false, true, nullptr},
        {"a GPU", {}, u"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"_s, SceneRenderer::OpenGL, false, true,
         "renderer: OpenGL: OpenGL runs on AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"},
        {"forced software on a GPU", {u"software"_s, {}, {}}, u"Mesa Intel(R) UHD Graphics 620"_s,
         SceneRenderer::Software, false, false, "renderer: software scene graph: KORVO_RENDERER=software is set"},
        {"forced OpenGL on llvmpipe", {u"OpenGL"_s, {}, {}}, llvmpipe, SceneRenderer::OpenGL, false, false,
         "renderer: OpenGL: KORVO_RENDERER=OpenGL is set"},
        {"unknown value falls back to the probe", {u"vulkan"_s, {}, {}}, llvmpipe, SceneRenderer::Software, false,
         true, nullptr},
        {"Qt's software backend wins", {u"opengl"_s, u"software"_s, {}}, u"NVIDIA GeForce"_s,
         SceneRenderer::Software, true, false,
         "renderer: software scene graph, left to Qt: QT_QUICK_BACKEND=software is set"},
        {"Qt's RHI backend wins", {u"software"_s, {}, u"opengl"_s}, std::nullopt, SceneRenderer::OpenGL, true, false,
         "renderer: OpenGL, left to Qt: QSG_RHI_BACKEND=opengl is set"},
        {"both of Qt's", {{}, u"rhi"_s, u"vulkan"_s}, llvmpipe, SceneRenderer::QtDefault, true, false,
         "renderer: Qt's default, left to Qt: QT_QUICK_BACKEND=rhi, QSG_RHI_BACKEND=vulkan is set"},
    };
    for (const Case &c : cases) {
        bool probed = false;
        const RendererChoice choice = ChooseRenderer(c.environment, [&] {
            probed = true;
            return c.glRenderer;
        });
        EXPECT_EQ(choice.renderer, c.expected) << c.what;
        EXPECT_EQ(choice.leftToQt, c.leftToQt) << c.what;
        EXPECT_EQ(probed, c.probed) << c.what;
        if (c.line) {
            EXPECT_EQ(DescribeRendererChoice(choice), c.line) << c.what;
        }
    }
}

TEST(RendererChoice, AnIgnoredValueIsNamedInTheLine)
{
    const RendererChoice choice =
        ChooseRenderer({u"fast"_s, {}, {}}, [] { return std::optional<QString>(u"llvmpipe"_s); });
    EXPECT_EQ(DescribeRendererChoice(choice),
              "renderer: software scene graph: OpenGL runs on the CPU (llvmpipe); KORVO_RENDERER=fast ignored "
              "(software or opengl)");
    EXPECT_EQ(FormatHostLogLine("host", Info, DescribeRendererChoice(choice)).rfind("[host] info: renderer: ", 0), 0u);
}
