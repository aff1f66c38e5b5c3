#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

// One dashboard-level query whose result feeds several panels.
struct KorvoQuery {
    QString id;
    QString sql;
    QString format = QStringLiteral("table");

    [[nodiscard]] static KorvoQuery fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const KorvoQuery &, const KorvoQuery &) = default;
};

// The dashboard's consolidated queries; an empty list counts as none.
struct KorvoSpec {
    QList<KorvoQuery> queries;

    [[nodiscard]] static KorvoSpec fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const KorvoSpec &, const KorvoSpec &) = default;
};

// A further column of a binding, renamed with `as` when present.
struct KorvoColumn {
    QString column;
    std::optional<QString> as;

    [[nodiscard]] static KorvoColumn fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const KorvoColumn &, const KorvoColumn &) = default;
};

// A panel's binding to one consolidated query. An absent list differs from an empty one.
struct KorvoBinding {
    QString query;
    std::optional<QString> column;
    std::optional<QString> as;
    std::optional<QList<KorvoColumn>> columns;
    std::optional<QStringList> series;

    [[nodiscard]] static KorvoBinding fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const KorvoBinding &, const KorvoBinding &) = default;
};

} // namespace korvo
