// korvo-gallery --element <Name> --appearance dark|light|highContrast
//               --width <px> --height <px> --out file.png
// korvo-gallery --list
#include "design_system/fonts/korvofonts.h"
#include "galleryareas.h"
#include "galleryregistry.h"
#include "galleryrenderer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>
#include <QTextStream>
#include <QtQml/qqmlextensionplugin.h>

// Refers to the plugin class by name so that a static link keeps the module's QML registrations;
// without it, importing Korvo.DesignSystem could fail at run time.
Q_IMPORT_QML_PLUGIN(Korvo_DesignSystemPlugin)

using namespace Qt::StringLiterals;
using korvo::ds::AppearanceMode;

namespace {

// Returns the exit code 1, so main can report and stop in a single return statement.
int failWith(const QString &message)
{
    QTextStream(stderr) << "korvo-gallery: " << message << '\n';
    return 1;
}

} // namespace

// The platform variable must be set before QApplication is built, because its constructor loads
// the platform plugin. The arguments are then checked one by one before the costly render starts.
int main(int argc, char **argv)
{
    // A command-line tool: render without a display unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // some elements use Qt Charts, which needs QApplication
    QApplication::setApplicationName(u"korvo-gallery"_s);
    korvo::ds::registerDesignSystemFonts();
    // Fills the static table behind galleryElements; before this call the listing and the lookup
    // below would find nothing.
    korvo::ds::registerGalleryAreas();

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Renders a design-system element to PNG."_s);
    parser.addHelpOption();
    const QCommandLineOption list(u"list"_s, u"List the registered elements."_s);
    const QCommandLineOption element(u"element"_s, u"Element name."_s, u"name"_s);
    const QCommandLineOption appearance(u"appearance"_s, u"dark, light or highContrast."_s, u"mode"_s, u"dark"_s);
    const QCommandLineOption width(u"width"_s, u"Width in px."_s, u"px"_s, u"800"_s);
    const QCommandLineOption height(u"height"_s, u"Height in px."_s, u"px"_s, u"600"_s);
    const QCommandLineOption out(u"out"_s, u"PNG file to write."_s, u"file"_s);
    parser.addOptions({list, element, appearance, width, height, out});
    // Ends the program itself on --help or an unknown option, so the code below sees only
    // arguments that parsed.
    parser.process(app);

    const auto &elements = korvo::ds::galleryElements();
    // Handled before the other checks, so --list works without --element or --out. QMap iterates
    // in key order, which makes the names come out sorted.
    if (parser.isSet(list)) {
        QTextStream stdOut(stdout);
        for (const auto &e : elements)
            stdOut << e.name << '\n';
        return 0;
    }

    const QString name = parser.value(element);
    // Nothing is registered after this point, so the iterator stays valid until the render.
    const auto found = elements.constFind(name);
    if (found == elements.constEnd())
        return failWith(u"no element named \"%1\"; known: %2"_s.arg(name, QStringList(elements.keys()).join(u", ")));

    const QMetaEnum modes = QMetaEnum::fromType<AppearanceMode>();
    bool modeOk = false;
    // Matches the enumerator's exact spelling, so highContrast is accepted and highcontrast is
    // not.
    const int mode = modes.keyToValue(parser.value(appearance).toLatin1().constData(), &modeOk);
    // system is a real key of the enum, so it passes keyToValue and has to be refused separately.
    if (!modeOk || mode == static_cast<int>(AppearanceMode::system))
        return failWith(u"appearance must be dark, light or highContrast"_s);

    bool wOk = false;
    bool hOk = false;
    // Text such as 80.5 gives 0 with its flag false. A parsed 0 fails isEmpty, and 8193 fails the
    // upper bound.
    const QSize size(parser.value(width).toInt(&wOk), parser.value(height).toInt(&hOk));
    if (!wOk || !hOk || size.isEmpty() || size.width() > 8192 || size.height() > 8192)
        return failWith(u"width and height must be whole pixels from 1 to 8192"_s);
    if (!parser.isSet(out))
        return failWith(u"--out is required"_s);

    QString error;
    // error starts empty, which the QML path needs to tell whether a message was already written.
    const QImage image = korvo::ds::renderGalleryElement(*found, static_cast<AppearanceMode>(mode), size, &error);
    if (image.isNull())
        return failWith(u"cannot render %1: %2"_s.arg(name, error));
    const QString path = parser.value(out);
    // mkpath also succeeds when the folder exists; for shots/a/b.png it makes shots/a first. The
    // format is passed explicitly, so the file's suffix does not choose it.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !image.save(path, "PNG"))
        return failWith(u"cannot write %1"_s.arg(path));
    return 0;
}
