/*
 * Builds the on-disk names of staged code-push patches and reads them back. A release name and a
 * certificate are turned into one folder path; scanning that folder gives the patches whose
 * number, files and record agree. The JSON writer and parser share the record's key names, so a
 * key changed in one must change in the other. The functions keep no state, and the folder scan
 * does no signature check of its own.
 */
#include "korvo/codepush/stagedpatches.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>

namespace korvo::codepush {

using namespace Qt::StringLiterals;

namespace {

// Record files are a few hundred bytes.
constexpr qint64 maxRecordBytes = 64 * 1024;

// Keeps a folder name to letters, digits and ".-_+", never a dot first.
QString folderSafe(const QString &text)
{
    // Every other character becomes an underscore, so a slash cannot add a path level: "1.2/3"
    // gives "1.2_3".
    QString safe;
    for (const QChar c : text) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                           c == u'.' || c == u'-' || c == u'_' || c == u'+';
        safe += plain ? c : u'_';
    }
    // The prefix turns ".." into "_..", which no longer means the parent folder, and gives empty
    // text a usable name.
    if (safe.isEmpty() || safe.startsWith(u'.'))
        safe.prepend(u'_');
    return safe;
}

bool isHexDigest(const QString &text)
{
    // Accepts lower case only, so callers fold the case first.
    if (text.size() != 64)
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

std::optional<int> patchNumberOf(const QString &name)
{
    // A number too large for int also clears ok, so "2147483648" is refused rather than wrapped.
    bool ok = false;
    const int number = name.toInt(&ok);
    // Only the plain form: "007" or "+7" would be a second folder for 7.
    if (!ok || number <= 0 || QString::number(number) != name)
        return std::nullopt;
    return number;
}

} // namespace

QString releaseName(const QString &version, const QString &build)
{
    return build.isEmpty() ? version : version + u'+' + build;
}

QString defaultCodePushBase()
{
    // AppDataLocation depends on the application and organisation names set in QCoreApplication,
    // so programs sharing patches need the same names.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/codepush"_s;
}

QString patchFolder(const QString &base, const QString &release, const QByteArray &certificatePem)
{
    // The tag is the first 8 bytes of the digest as 16 hex digits. It covers the PEM text itself,
    // so even a changed line ending selects another folder.
    const QByteArray tag = QCryptographicHash::hash(certificatePem, QCryptographicHash::Sha256).toHex().left(16);
    return QDir(base).filePath(folderSafe(release) + u'/' + QString::fromLatin1(tag));
}

QByteArray patchRecordJson(const PatchRecord &record)
{
    const QJsonObject object{{u"patch"_s, record.patch},
                             {u"sha256"_s, record.sha256},
                             {u"release"_s, record.release},
                             {u"track"_s, record.track}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<PatchRecord> parsePatchRecord(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue patch = object.value(u"patch"_s);
    if (!patch.isDouble())
        return std::nullopt;
    const double number = patch.toDouble();
    // The range is tested first because casting an out-of-range double to int is undefined. The
    // last test refuses fractions: 1.5 casts to 1, which differs.
    if (number < 1 || number > 2147483647.0 || number != static_cast<double>(static_cast<int>(number)))
        return std::nullopt;
    PatchRecord record;
    record.patch = static_cast<int>(number);
    record.sha256 = object.value(u"sha256"_s).toString().toLower();
    // A missing or non-text digest has become an empty string by now and fails here, whereas a
    // missing release or track is accepted as empty.
    if (!isHexDigest(record.sha256))
        return std::nullopt;
    record.release = object.value(u"release"_s).toString();
    record.track = object.value(u"track"_s).toString();
    return record;
}

std::vector<StagedPatch> stagedPatches(const QString &folder)
{
    // A folder that does not exist lists no entries, so the result is simply empty.
    std::vector<StagedPatch> found;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const std::optional<int> number = patchNumberOf(name);
        if (!number)
            continue;
        const QDir patchDir(dir.filePath(name));
        StagedPatch staged;
        staged.patch = *number;
        staged.folder = patchDir.path();
        staged.module = patchDir.filePath(QString::fromLatin1(moduleFileName));
        staged.signature = patchDir.filePath(QString::fromLatin1(signatureFileName));
        if (!QFileInfo(staged.module).isFile() || !QFileInfo(staged.signature).isFile())
            continue;
        QFile recordFile(patchDir.filePath(QString::fromLatin1(recordFileName)));
        // The size is checked before reading, so an oversized record is never loaded into memory.
        if (!recordFile.open(QIODevice::ReadOnly) || recordFile.size() > maxRecordBytes)
            continue;
        const std::optional<PatchRecord> record = parsePatchRecord(recordFile.readAll());
        if (!record || record->patch != staged.patch)
            continue;
        staged.record = *record;
        found.push_back(std::move(staged));
    }
    // Compares numbers, not names, so 10 comes before 9. Ties cannot occur, since each number has
    // just one accepted folder name.
    std::sort(found.begin(), found.end(), [](const StagedPatch &a, const StagedPatch &b) { return a.patch > b.patch; });
    return found;
}

} // namespace korvo::codepush
