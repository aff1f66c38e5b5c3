#pragma once
// The harnesses that lay out text or build renderer models need a GUI
// application (fonts, colours); neither libFuzzer nor the replay makes one.
#include <QGuiApplication>

namespace korvo::fuzz {

inline void ensureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "korvo-fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

} // namespace korvo::fuzz
