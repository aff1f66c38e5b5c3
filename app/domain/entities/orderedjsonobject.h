#pragma once
// A JSON object that keeps its members in the order they were written.
// QJsonObject sorts its keys, but some claims are ordered: the first of a
// user's sites is the one the app opens.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QStringList>

#include <optional>

namespace korvo {

class OrderedJsonObject {
public:
    OrderedJsonObject() = default;
    // The members in QJsonObject's (sorted) order, nested objects likewise.
    explicit OrderedJsonObject(const QJsonObject &object);
    // The object written in `json`; nothing when that is not valid JSON or
    // not an object. A key written twice keeps its first place and last value.
    [[nodiscard]] static std::optional<OrderedJsonObject> fromJson(const QByteArray &json);

    [[nodiscard]] qsizetype size() const { return m_members.size(); }
    [[nodiscard]] QStringList keys() const;
    [[nodiscard]] bool contains(const QString &key) const;
    // Undefined when absent.
    [[nodiscard]] QJsonValue value(const QString &key) const;
    // The member as an object in its written order; nothing when it is not an object.
    [[nodiscard]] std::optional<OrderedJsonObject> object(const QString &key) const;
    [[nodiscard]] QJsonObject toJsonObject() const;

private:
    struct Member {
        QString key;
        QJsonValue value;
        QByteArray text; // the value as written; empty when made from a QJsonObject
    };
    [[nodiscard]] const Member *find(const QString &key) const;

    QList<Member> m_members;
};

} // namespace korvo
