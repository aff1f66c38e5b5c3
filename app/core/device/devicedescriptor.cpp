/*
 * Turns what the platform reports about this computer into a label and an operating-system text
 * fit to show. A loader yields a variant, describe() applies the naming rule for the alternative
 * it holds, and each text then passes through normalizeDescriptor, which bounds characters and
 * length in one place. On Linux the loader reads os-release and the system's own values
 * synchronously. describeThisDevice runs the loader under a timeout and answers its failures with
 * an empty descriptor.
 */
#include "core/device/devicedescriptor.h"

#include "core/kernel/async.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <QSysInfo>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr qsizetype maxDescriptorLength = 64;

QString unquoteOsReleaseValue(const QString &raw)
{
    // Single quotes in shell take everything literally, so only the outer pair goes. The size
    // check keeps a lone quote from counting as both ends.
    if (raw.size() >= 2 && raw.front() == u'\'' && raw.back() == u'\'')
        return raw.mid(1, raw.size() - 2);
    if (raw.size() >= 2 && raw.front() == u'"' && raw.back() == u'"') {
        const QString inner = raw.mid(1, raw.size() - 2);
        QString out;
        out.reserve(inner.size());
        for (qsizetype i = 0; i < inner.size(); ++i) {
            const QChar c = inner.at(i);
            // Only the four characters tested below lose their backslash, as in shell double
            // quotes: a\$b becomes a$b, while a\nb keeps its backslash. One at the very end stays
            // too.
            if (c == u'\\' && i + 1 < inner.size()) {
                const QChar next = inner.at(i + 1);
                if (next == u'"' || next == u'\\' || next == u'$' || next == u'`') {
                    out.append(next);
                    ++i;
                    continue;
                }
            }
            out.append(c);
        }
        return out;
    }
    return raw;
}

DeviceDescriptor describe(const DeviceInfo &info)
{
    if (const auto *windows = std::get_if<WindowsDeviceInfo>(&info)) {
        return {normalizeDescriptor(windowsLabel(windows->computerName, windows->productName)),
                normalizeDescriptor(windowsOs(windows->displayVersion, windows->buildNumber))};
    }
    if (const auto *onLinux = std::get_if<LinuxDeviceInfo>(&info)) {
        // The same naming rule as on Windows, with the distribution as product.
        return {normalizeDescriptor(windowsLabel(onLinux->hostName, onLinux->prettyName)),
                normalizeDescriptor(linuxOs(onLinux->name, onLinux->versionId, onLinux->kernelRelease))};
    }
    return {};
}

} // namespace

std::optional<QString> normalizeDescriptor(const QString &text)
{
    // One walk by code points: drop control characters, fold white-space runs
    // into one space between words.
    QString out;
    out.reserve(text.size());
    bool spaceWaiting = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        char32_t codePoint = c.unicode();
        qsizetype units = 1;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(c, text.at(i + 1));
            units = 2;
        }
        // The space is only remembered here and written before the next kept character, which
        // trims both ends: leading blanks find `out` empty, and nothing follows trailing ones.
        // Tabs and line breaks are white space as well as control characters, so this test must
        // come first; a, tab, line break, b gives "a b".
        if (QChar::isSpace(codePoint)) {
            spaceWaiting = !out.isEmpty();
        } else if (codePoint >= 32 && codePoint != 127) {
            if (spaceWaiting)
                out.append(u' ');
            spaceWaiting = false;
            out.append(QStringView(text).mid(i, units));
        }
        i += units;
    }
    if (out.size() > maxDescriptorLength) {
        out.truncate(maxDescriptorLength);
        // Never leave half of a surrogate pair at the cut.
        if (out.back().isHighSurrogate())
            out.chop(1);
    }
    if (out.isEmpty())
        return std::nullopt;
    return out;
}

QString windowsLabel(const QString &computerName, const QString &productName)
{
    if (computerName.trimmed().isEmpty())
        return productName;
    // A full host name such as "desk.lan" gives "desk".
    const qsizetype dot = computerName.indexOf(u'.');
    return dot < 0 ? computerName : computerName.left(dot);
}

QString windowsOs(const QString &displayVersion, qint64 buildNumber)
{
    return u"Windows "_s + displayVersion + u" (build "_s + QString::number(buildNumber) + u")"_s;
}

QString linuxOs(const QString &name, const QString &versionId, const QString &kernelRelease)
{
    // A blank version or kernel release drops out together with its punctuation, so "Debian" and
    // "12" alone give "Debian 12".
    QString os = name.trimmed().isEmpty() ? u"Linux"_s : name;
    if (!versionId.trimmed().isEmpty())
        os += u' ' + versionId;
    if (!kernelRelease.trimmed().isEmpty())
        os += u" (build "_s + kernelRelease + u')';
    return os;
}

QHash<QString, QString> parseOsRelease(const QByteArray &contents)
{
    QHash<QString, QString> fields;
    const QStringList lines = QString::fromUtf8(contents).split(u'\n');
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        // Skips lines without a key: -1 means there is no "=", 0 that nothing stands before it.
        // Only the first "=" splits, so A=b=c gives the value b=c.
        const qsizetype equals = trimmed.indexOf(u'=');
        if (equals <= 0)
            continue;
        // insert() replaces, so the last of several equal keys wins, as when a shell sources the
        // file.
        fields.insert(trimmed.left(equals).trimmed(), unquoteOsReleaseValue(trimmed.mid(equals + 1).trimmed()));
    }
    return fields;
}

LinuxDeviceInfo readLinuxDeviceInfo(const QString &osReleasePath)
{
    // os-release(5): /etc/os-release, else /usr/lib/os-release.
    const QStringList paths = osReleasePath.isEmpty() ? QStringList{u"/etc/os-release"_s, u"/usr/lib/os-release"_s}
                                                      : QStringList{osReleasePath};
    QHash<QString, QString> fields;
    for (const QString &path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            // At most 64 KiB are read, which bounds the work for an unexpectedly large file. The
            // first file that opens decides, even if it yields no fields.
            fields = parseOsRelease(file.read(64 * 1024));
            break;
        }
    }
    LinuxDeviceInfo info;
    info.hostName = QSysInfo::machineHostName();
    // These defaults cover absent keys only; a NAME that is present but empty stays empty and is
    // caught in linuxOs.
    info.name = fields.value(u"NAME"_s, u"Linux"_s);
    info.prettyName = fields.value(u"PRETTY_NAME"_s, u"Linux"_s);
    info.versionId = fields.value(u"VERSION_ID"_s);
    info.kernelRelease = QSysInfo::kernelVersion();
    return info;
}

DeviceInfoLoader platformDeviceInfoLoader()
{
#ifdef Q_OS_LINUX
    return [] { return Future<DeviceInfo>::ready(readLinuxDeviceInfo()); };
#else
    return [] { return Future<DeviceInfo>::ready(std::monostate{}); };
#endif
}

Future<DeviceDescriptor> describeThisDevice(DeviceInfoLoader loader, qint64 timeoutMs, TimerFactory &timers)
{
    Future<DeviceInfo> info;
    try {
        // An empty loader gives an invalid future, answered by the check below. The catch is for a
        // loader that throws directly instead of through its future.
        info = loader ? loader() : Future<DeviceInfo>();
    } catch (...) {
        return Future<DeviceDescriptor>::ready({});
    }
    if (!info.isValid())
        return Future<DeviceDescriptor>::ready({});

    Promise<DeviceDescriptor> promise;
    withTimeout(info, timeoutMs, timers).whenSettled([promise](const Future<DeviceInfo> &settled) mutable {
        // An error becomes an ordinary empty value here, which keeps the promise that the result
        // never fails.
        if (!settled.isValid() || settled.hasError()) {
            promise.setValue({});
            return;
        }
        promise.setValue(describe(settled.value()));
    });
    return promise.future();
}

} // namespace korvo
