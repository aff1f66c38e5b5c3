/*
 * Turns key presses into edits of an hour and a minute. handleKey() sends arrows to step() or
 * setActiveField() and digits to typeDigit(), and their new values go through setValue(), which
 * signals real changes only. m_typed holds a first digit still waiting for its second; stepping,
 * switching fields or completing the number clears it, so the next digit starts afresh.
 */
#include "korvotimepickermodel.h"

namespace korvo::modal {

namespace {

int fieldSize(KorvoTimePickerModel::Field field) { return field == KorvoTimePickerModel::Hour ? 24 : 60; }

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

} // namespace

KorvoTimePickerModel::KorvoTimePickerModel(QTime initial, QObject *parent)
    : QObject(parent)
    , m_hour(initial.isValid() ? initial.hour() : 0)
    , m_minute(initial.isValid() ? initial.minute() : 0)
{
}

QString KorvoTimePickerModel::hourText() const { return twoDigits(m_hour); }

QString KorvoTimePickerModel::minuteText() const { return twoDigits(m_minute); }

void KorvoTimePickerModel::setActiveField(Field field)
{
    m_typed.clear();
    if (field == m_active)
        return;
    m_active = field;
    Q_EMIT activeFieldChanged();
}

void KorvoTimePickerModel::step(int delta)
{
    m_typed.clear();
    const int size = fieldSize(m_active);
    const int current = m_active == Hour ? m_hour : m_minute;
    // In C++ the remainder keeps the sign of the dividend, so the size is added before a second
    // remainder: down from hour 0, -1 % 24 is -1, and (-1 + 24) % 24 is 23.
    setValue(m_active, ((current + delta) % size + size) % size);
}

bool KorvoTimePickerModel::handleKey(int key, const QString &text)
{
    switch (key) {
    case Qt::Key_Up:
        step(1);
        return true;
    case Qt::Key_Down:
        step(-1);
        return true;
    case Qt::Key_Left:
        setActiveField(Hour);
        return true;
    case Qt::Key_Right:
        setActiveField(Minute);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose();
        return true;
    case Qt::Key_Backspace:
        // A half-typed number is taken back as a whole, to the value from before its first digit;
        // without one, Backspace goes from the minute to the hour.
        if (!m_typed.isEmpty()) {
            m_typed.clear();
            setValue(m_active, m_beforeTyping);
        } else if (m_active == Minute) {
            setActiveField(Hour);
        }
        return true;
    case Qt::Key_Colon:
        if (m_active == Hour)
            setActiveField(Minute);
        return true;
    default:
        break;
    }
    if (text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 128) {
        typeDigit(text.at(0).digitValue());
        return true;
    }
    return false;
}

void KorvoTimePickerModel::choose() { Q_EMIT chosen(time()); }

void KorvoTimePickerModel::typeDigit(int digit)
{
    const int size = fieldSize(m_active);
    if (m_typed.isEmpty()) {
        // Kept for Backspace, as the next line already overwrites the field with the single digit.
        m_beforeTyping = m_active == Hour ? m_hour : m_minute;
        setValue(m_active, digit);
        // A first digit that no second digit can follow completes the field.
        if (digit * 10 >= size) {
            // Hour 3 gets here because 30 >= 24, while hour 2 waits for a second digit.
            if (m_active == Hour)
                setActiveField(Minute);
            return;
        }
        m_typed.append(QChar(u'0' + digit));
        return;
    }
    const int value = m_typed.toInt() * 10 + digit;
    if (value >= size)
        return; // "2" then "5" is no hour: the second digit is refused
    m_typed.clear();
    setValue(m_active, value);
    if (m_active == Hour)
        setActiveField(Minute);
}

void KorvoTimePickerModel::setValue(Field field, int value)
{
    int &slot = field == Hour ? m_hour : m_minute;
    if (slot == value)
        return;
    slot = value;
    Q_EMIT timeChanged();
}

} // namespace korvo::modal

#include "moc_korvotimepickermodel.cpp"
