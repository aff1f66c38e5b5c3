#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace korvo {

// A dashboard-model read that failed; nothing of the value being read is kept.
// `field` is the path of what could not be read ("gridPos.w",
// "targets[1].rawSql"; empty when unknown) and `reason` what was wrong with it.
class ModelReadError : public std::runtime_error {
public:
    explicit ModelReadError(const QString &message) : std::runtime_error(message.toStdString()), m_reason(message) {}
    ModelReadError(const QString &message, QString field, QString reason)
        : std::runtime_error(message.toStdString()), m_field(std::move(field)), m_reason(std::move(reason))
    {
    }

    [[nodiscard]] const QString &field() const { return m_field; }
    [[nodiscard]] const QString &reason() const { return m_reason; }
    // Puts the key or list position of the enclosing value in front of the path.
    void nestUnder(const QString &outer) { m_field = m_field.isEmpty() ? outer : outer + u'.' + m_field; }
    // "<field> <reason>", or the reason alone.
    [[nodiscard]] QString fieldAndReason() const { return m_field.isEmpty() ? m_reason : m_field + u' ' + m_reason; }

private:
    QString m_field;
    QString m_reason;
};

// A key that is missing, null or of the wrong JSON type.
class ModelTypeError final : public ModelReadError {
public:
    using ModelReadError::ModelReadError;
};

// A value that cannot be read as its class, such as an unknown union type.
class JsonReadError final : public ModelReadError {
public:
    JsonReadError(QString key, QString className, QString message)
        : ModelReadError(className + u'.' + key + QStringLiteral(": ") + message, key, message),
          m_key(std::move(key)), m_className(std::move(className)), m_message(std::move(message))
    {
    }

    [[nodiscard]] const QString &key() const { return m_key; }
    [[nodiscard]] const QString &className() const { return m_className; }
    [[nodiscard]] const QString &message() const { return m_message; }

private:
    QString m_key;
    QString m_className;
    QString m_message;
};

// An enumeration value that is missing or not one of its wire names.
class ModelArgumentError final : public ModelReadError {
public:
    using ModelReadError::ModelReadError;
};

} // namespace korvo
