#pragma once
// The text of a password field with its masking switch: obscured at start,
// shown as one "•" per UTF-16 unit while obscured. While obscured the field
// offers no copy, cut or select all.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo::auth {

class MaskingTextController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the sign-in view model owns the password controllers")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool obscure READ obscure WRITE setObscure NOTIFY obscureChanged)
    Q_PROPERTY(QString displayText READ displayText NOTIFY displayTextChanged)
    Q_PROPERTY(QString maskCharacter READ maskCharacter CONSTANT)
    Q_PROPERTY(QString toggleTooltip READ toggleTooltip NOTIFY obscureChanged)
    // Copy, cut and select all are offered (only while the text shows).
    Q_PROPERTY(bool allowsCopying READ allowsCopying NOTIFY obscureChanged)

public:
    enum EditAction { Cut, Copy, Paste, SelectAll };
    Q_ENUM(EditAction)

    explicit MaskingTextController(QObject *parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text);
    void clear() { setText({}); }

    [[nodiscard]] bool obscure() const { return m_obscure; }
    // Notifies only on a change.
    void setObscure(bool obscure);
    Q_INVOKABLE void toggle() { setObscure(!m_obscure); }

    // What the field shows: the text, or one mask character per UTF-16 unit.
    [[nodiscard]] QString displayText() const;
    [[nodiscard]] static QString maskCharacter();
    // "Show password" while obscured, else "Hide password".
    [[nodiscard]] QString toggleTooltip() const;

    [[nodiscard]] bool allowsCopying() const { return !m_obscure; }
    // Whether the field's menu and keys offer `action` now.
    Q_INVOKABLE [[nodiscard]] bool allows(korvo::auth::MaskingTextController::EditAction action) const;

Q_SIGNALS:
    void textChanged();
    void obscureChanged();
    void displayTextChanged();

private:
    QString m_text;
    bool m_obscure = true;
};

} // namespace korvo::auth
