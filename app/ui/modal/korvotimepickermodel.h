#pragma once

#include <QObject>
#include <QString>
#include <QTime>
#include <QtQml/qqmlregistration.h>

namespace korvo::modal {

// The time-of-day picker's state: a 24-hour hour and a minute, one of them
// active. Digits type into the active field (two digits, or one that can
// only start a valid value, move on to the minute), Up/Down step it with
// wrap-around, Left/Right switch fields, Enter chooses.
class KorvoTimePickerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by showKorvoTimePicker")
    Q_PROPERTY(int hour READ hour NOTIFY timeChanged)
    Q_PROPERTY(int minute READ minute NOTIFY timeChanged)
    Q_PROPERTY(QString hourText READ hourText NOTIFY timeChanged)
    Q_PROPERTY(QString minuteText READ minuteText NOTIFY timeChanged)
    Q_PROPERTY(Field activeField READ activeField WRITE setActiveField NOTIFY activeFieldChanged)

public:
    enum Field { Hour, Minute };
    Q_ENUM(Field)

    explicit KorvoTimePickerModel(QTime initial, QObject *parent = nullptr);

    [[nodiscard]] int hour() const { return m_hour; }
    [[nodiscard]] int minute() const { return m_minute; }
    [[nodiscard]] QTime time() const { return QTime(m_hour, m_minute); }
    [[nodiscard]] QString hourText() const;
    [[nodiscard]] QString minuteText() const;
    [[nodiscard]] Field activeField() const { return m_active; }
    // Switching fields ends any typing in progress.
    void setActiveField(Field field);

    // Steps the active field by `delta`, wrapping round.
    Q_INVOKABLE void step(int delta);
    // `key` with the text it types; true when the key is the model's.
    Q_INVOKABLE bool handleKey(int key, const QString &text);
    // Emits chosen() with the time shown.
    Q_INVOKABLE void choose();

Q_SIGNALS:
    void timeChanged();
    void activeFieldChanged();
    void chosen(QTime time);

private:
    void typeDigit(int digit);
    void setValue(Field field, int value);

    int m_hour = 0;
    int m_minute = 0;
    Field m_active = Hour;
    QString m_typed; // digits typed into the active field so far
    int m_beforeTyping = 0;
};

} // namespace korvo::modal
