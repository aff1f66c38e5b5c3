#pragma once
// The answer of a phone import or of its dry run
// (POST /admin/security/import-phones).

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
    // An empty or non-object answer reads as an empty object.
    [[nodiscard]] static ImportPhonesReport fromJson(const QJsonValue &body);
    bool operator==(const ImportPhonesReport &other) const = default;
};

} // namespace korvo
