// The update host's patch offer and a staged patch's record on disk: whatever
// the bytes, an offer has a positive patch, a lower-case 64-digit digest and
// an https address; a record has a positive patch and such a digest and reads
// back the same once written.
#include "harness.h"

#include "core/update/linuxcodepushruntime.h"

#include <korvo/codepush/stagedpatches.h>

#include <QUrl>

namespace korvo::fuzz {

namespace {

bool lowerHex64(const QString &text)
{
    if (text.size() != 64)
        return false;
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

} // namespace

int codePushAnswers(const uint8_t *data, size_t size)
{
    const QByteArray input = bytes(data, size);
    try {
        const CodePushOffer offer = parseCodePushOffer(input);
        require(offer.patch > 0, "an offer without a positive patch");
        require(lowerHex64(offer.sha256), "an offer without a digest");
        require(QUrl(offer.url).scheme() == QStringLiteral("https"), "an offer off https");
    } catch (const CodePushError &) {
    }
    if (const std::optional<codepush::PatchRecord> record = codepush::parsePatchRecord(input)) {
        require(record->patch > 0, "a record without a positive patch");
        require(lowerHex64(record->sha256), "a record without a digest");
        require(codepush::parsePatchRecord(codepush::patchRecordJson(*record)) == record, "a record that does not read back");
    }
    return 0;
}

} // namespace korvo::fuzz
