#pragma once

#include <QString>

#include <stdexcept>

namespace korvo {

// A dashboard-model read that failed; nothing of the value being read is kept.
class ModelReadError : public std::runtime_error {
public:
    explicit ModelReadError(const QString &message) : std::runtime_error(message.toStdString()) {}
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
        : ModelReadError(className + u'.' + key + QStringLiteral(": ") + message),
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
