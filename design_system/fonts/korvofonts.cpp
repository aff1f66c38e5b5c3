/*
 * Loads the bundled fonts into Qt's font database, either directly or on a worker thread started
 * beforehand, and maps the type scale's family to a concrete Inter face. The worker leaves its
 * result in a shared std::future, which registerOnce() collects before it installs the family
 * resolver. That future and g_fontsRegistered are used without a lock, so both public registration
 * functions belong on the GUI thread.
 */
#include "design_system/fonts/korvofonts.h"

#include "design_system/icons/korvoicons.h"
#include "design_system/tokens/fernlotextstyle.h"
#include "design_system/tokens/fernlotypography.h"

#include <QDir>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QPromise>
#include <QResource>

#include <future>

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

Q_LOGGING_CATEGORY(lcFonts, "korvo.ds.fonts")

constexpr auto kFontDir = ":/qt/qml/Korvo/DesignSystem/fonts"_L1;


// A font stored uncompressed in the resources is handed over where it lies
// in the program's read-only data, without a copy of its file.
int addBundledFont(const QString &file)
{
    // fromRawData() only refers to the bytes, so they must outlive the font's use. Compressed data
    // cannot be used in place and takes the path-based call below.
    const QResource resource(file);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.data()) {
        return QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char *>(resource.data()), static_cast<qsizetype>(resource.size())));
    }
    return QFontDatabase::addApplicationFont(file);
}

// Qt's font database takes its own lock, so the files may be added from
// another thread.
bool addBundledFonts()
{
    bool ok = true;
    for (const QString &file : bundledFontFiles()) {
        // A negative id means failure; the loop goes on so that one bad file does not keep out the
        // rest.
        if (addBundledFont(file) < 0) {
            qCWarning(lcFonts) << "could not load font" << file;
            ok = false;
        }
    }
    return ok;
}

// Both touched on the GUI thread only.
std::future<bool> &startedRegistration()
{
    // Invalid both before a start and after get() has taken the result; g_fontsRegistered tells
    // the two apart.
    static std::future<bool> started;
    return started;
}
bool g_fontsRegistered = false;

bool registerOnce()
{
    std::future<bool> &started = startedRegistration();
    // get() blocks until the worker is done.
    const bool ok = started.valid() ? started.get() : addBundledFonts();
    g_fontsRegistered = true;
    setFernloFontFamilyResolver([](const QString &family, const QStringList &features, double opticalSize) {
        return family == QStringView(kFernloFontFamily) ? interFamilyFor(features, opticalSize) : family;
    });
    return ok;
}

} // namespace

QString interFamilyFor(const QStringList &features, double opticalSize)
{
    // The order decides when several conditions hold: "tnum" with "zero" gives the mono face at
    // whatever size, "tnum" at size 32 the display face, and "tnum" at 14 the tabular one.
    if (features.contains(u"zero"_s) || features.contains(u"cv05"_s))
        return QString::fromUtf16(kInterMonoFamily);
    if (opticalSize >= kInterDisplayOpticalSize)
        return QString::fromUtf16(kInterDisplayFamily);
    if (features.contains(u"tnum"_s))
        return QString::fromUtf16(kInterTabularFamily);
    return QString::fromUtf16(kInterTextFamily);
}

QStringList bundledFontFiles()
{
    QStringList files;
    const QDir dir(kFontDir);
    for (const QString &name : dir.entryList({u"*.otf"_s}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    files << iconFontFile();
    return files;
}

bool registerDesignSystemFonts()
{
    // The static runs registerOnce() a single time, so a failure is remembered and not retried.
    static const bool ok = registerOnce();
    return ok;
}

QFuture<void> startDesignSystemFontRegistration()
{
    std::future<bool> &started = startedRegistration();
    if (g_fontsRegistered || started.valid()) {
        return {};
    }
    auto added = std::make_shared<QPromise<void>>();
    QFuture<void> future = added->future();
    added->start();
    // The std::future must be kept: one from std::async waits for its thread when destroyed, so
    // dropping it here would block. The captured shared_ptr keeps the promise alive on the worker.
    started = std::async(std::launch::async, [added] {
        const bool ok = addBundledFonts();
        added->finish();
        return ok;
    });
    return future;
}

} // namespace korvo::ds
