// The phone import's report, read from any bytes as the client reads an
// answer: the parsed value, and the order of the sites from the text.
#include "harness.h"

#include "domain/session/importphonesreport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace korvo::fuzz {

int importPhonesAnswers(const uint8_t *data, size_t size)
{
    const QByteArray raw = bytes(data, size);
    // Taken from the raw text because QJsonObject sorts its members by key, which loses the
    // written order.
    const QStringList order = jsonMemberKeysInOrder(raw, QStringLiteral("clients"));
    // The set folds repeats, so equal sizes mean unique keys: a member written twice must still be
    // listed once.
    require(QSet<QString>(order.begin(), order.end()).size() == order.size(), "a site key twice in the order");

    const QJsonDocument doc = QJsonDocument::fromJson(raw);
    const QJsonObject body = doc.isObject() ? doc.object() : QJsonObject();
    const QJsonObject clients = body.value(QStringLiteral("clients")).toObject();
    // For text that is no JSON object, clients is empty, so a key found by the text scan would
    // fail here without reason.
    if (doc.isObject()) {
        for (const QString &key : order)
            require(clients.contains(key), "an ordered key the answer does not hold");
    }

    const ImportPhonesReport report = ImportPhonesReport::fromAnswer(raw);
    require(report.sites.size() <= clients.size(), "more sites than sent");
    QSet<QString> slugs;
    for (const ImportPhonesSite &site : report.sites) {
        // A slug that was never sent gives an undefined value, which fails this check too.
        require(clients.value(site.slug).isObject(), "a site that was not an object");
        require(!slugs.contains(site.slug), "a site twice");
        slugs.insert(site.slug);
        for (const QStringList *list : {&site.unmapped, &site.numbers}) {
            for (const QString &entry : *list)
                require(!entry.isEmpty() && entry == entry.trimmed(), "a blank or untrimmed entry");
        }
    }
    (void)report.totalImported();
    // Unreadable bytes become an empty body above, so both ways must also agree on the report for
    // a failed parse.
    require(report == ImportPhonesReport::fromJson(body, order), "the bytes and the value read apart");
    return 0;
}

} // namespace korvo::fuzz
