/*
 * Derives what a password field may show and offer from its real text and an obscured flag. Both
 * setters store the new value before they signal, so a slot that reads back sees the new state.
 */
#include "maskingtextcontroller.h"

#include "logintexts.h"

namespace korvo::auth {

MaskingTextController::MaskingTextController(QObject *parent)
    : QObject(parent)
{
}

void MaskingTextController::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
    Q_EMIT displayTextChanged();
}

void MaskingTextController::setObscure(bool obscure)
{
    if (obscure == m_obscure)
        return;
    m_obscure = obscure;
    Q_EMIT obscureChanged();
    Q_EMIT displayTextChanged();
}

QString MaskingTextController::displayText() const
{
    // A character outside the Basic Multilingual Plane takes two units, so it shows as two
    // bullets.
    return m_obscure ? QString(m_text.size(), QChar(0x2022)) : m_text;
}

QString MaskingTextController::maskCharacter()
{
    return QString(QChar(0x2022));
}

QString MaskingTextController::toggleTooltip() const
{
    return m_obscure ? texts::showPassword : texts::hidePassword;
}

bool MaskingTextController::allows(EditAction action) const
{
    return action == Paste || allowsCopying();
}

} // namespace korvo::auth

#include "moc_maskingtextcontroller.cpp"
