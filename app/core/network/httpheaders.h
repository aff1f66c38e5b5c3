#pragma once
// Header fields of a request or response: names compared without regard to
// case, order and repeated names kept as they came.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

class HttpHeaders {
public:
    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<QPair<QString, QString>> entries);

    // Replaces every field of that name with one.
    void set(const QString &name, const QString &value);
    // Adds another field, keeping the ones of the same name.
    void add(const QString &name, const QString &value);
    void remove(const QString &name);

    [[nodiscard]] bool contains(const QString &name) const;
    // The first value of that name.
    [[nodiscard]] std::optional<QString> value(const QString &name) const;
    [[nodiscard]] QStringList values(const QString &name) const;
    [[nodiscard]] const QList<QPair<QString, QString>> &entries() const { return m_entries; }
    [[nodiscard]] bool isEmpty() const { return m_entries.isEmpty(); }
    [[nodiscard]] qsizetype size() const { return m_entries.size(); }

    bool operator==(const HttpHeaders &other) const = default;

private:
    QList<QPair<QString, QString>> m_entries;
};

} // namespace korvo
