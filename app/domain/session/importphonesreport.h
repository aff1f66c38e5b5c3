#pragma once
// The answer of a phone import or of its dry run
// (POST /admin/security/import-phones).

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

struct ImportPhonesSite {
    QString slug;
    int imported = 0;
    int skippedExisting = 0;
    QStringList unmapped;
    QStringList numbers;
    std::optional<QString> error; // why the site was not read; the counts then mean nothing

    [[nodiscard]] static ImportPhonesSite fromJson(const QString &slug, const QJsonObject &json);
    bool operator==(const ImportPhonesSite &other) const = default;
};

struct ImportPhonesReport {
    bool dryRun = true;
    QList<ImportPhonesSite> sites;

    // The sum of the sites' imported counts.
    [[nodiscard]] int totalImported() const;
    // An empty or non-object answer reads as an empty object. The sites come
    // in `siteOrder` (the order of the answer's text, which a QJsonObject
    // does not keep); sites it does not name follow in key order.
    [[nodiscard]] static ImportPhonesReport fromJson(const QJsonValue &body, const QStringList &siteOrder = {});
    // The answer's own bytes: the sites in the order the text lists them.
    [[nodiscard]] static ImportPhonesReport fromAnswer(const QByteArray &body);
    bool operator==(const ImportPhonesReport &other) const = default;
};

// The keys of the object under `member` of the top-level object of the JSON
// `text`, in the order they are written (a repeated key where it is first
// written); empty when the text is not an object or `member` is no object.
[[nodiscard]] QStringList jsonMemberKeysInOrder(const QByteArray &text, const QString &member);

} // namespace korvo
