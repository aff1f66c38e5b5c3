/*
 * Holds what the sheets' fields contain and decides when a sheet may close. The text setters only
 * store and notify; checking waits for submit, which either publishes messages and asks for the
 * focus or sends the result. The choice models skip that step and answer with the tapped row's
 * value.
 */
#include "features/notify/ui/methodsheetmodels.h"

using namespace Qt::StringLiterals;

namespace korvo {

AddMethodSheetModel::~AddMethodSheetModel()
{
    m_destination.clear();
    m_name.clear();
}

void AddMethodSheetModel::setSpec(const AddMethodSpec &spec)
{
    m_form = spec.form;
    // This replaces a name already typed, so the spec has to be set before editing starts. The
    // destination and the messages are left as they are.
    m_name = m_form.initialName;
    Q_EMIT changed();
}

int AddMethodSheetModel::inputHints() const
{
    // The phone, email and url kinds narrow the keyboard and turn off word prediction, which could
    // alter an address; plain text gets no hints.
    switch (m_form.keyboard) {
    case NotifyKeyboard::phone:
        return Qt::ImhDialableCharactersOnly | Qt::ImhNoPredictiveText;
    case NotifyKeyboard::email:
        return Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText;
    case NotifyKeyboard::url:
        return Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText;
    case NotifyKeyboard::text:
        break;
    }
    return Qt::ImhNone;
}

void AddMethodSheetModel::setDestination(const QString &text)
{
    // Writing back the same text emits nothing, so a two-way binding from QML settles.
    if (m_destination == text)
        return;
    m_destination = text;
    Q_EMIT changed();
}

void AddMethodSheetModel::setName(const QString &text)
{
    if (m_name == text)
        return;
    m_name = text;
    Q_EMIT changed();
}

void AddMethodSheetModel::submit()
{
    const AddMethodCheck check = checkAddMethod(m_form.fieldLabel, m_destination, m_name);
    // Both messages are replaced at each submit, so an old one disappears once its field passes.
    // They are announced before the focus moves.
    m_destinationMessage = check.destinationMessage;
    m_nameMessage = check.nameMessage;
    Q_EMIT changed();
    if (!check.destinationMessage.isEmpty())
        Q_EMIT focusRequested(0);
    else if (!check.nameMessage.isEmpty())
        Q_EMIT focusRequested(1);
    if (check.draft)
        Q_EMIT closeRequested(QVariantMap{{u"label"_s, check.draft->label}, {u"value"_s, check.draft->value}});
}

RenameSheetModel::~RenameSheetModel() { m_name.clear(); }

void RenameSheetModel::setCurrentLabel(const QString &label)
{
    m_currentLabel = label;
    m_name = label;
    Q_EMIT changed();
}

void RenameSheetModel::setDisplay(const QString &display)
{
    m_display = display;
    Q_EMIT changed();
}

void RenameSheetModel::setName(const QString &text)
{
    if (m_name == text)
        return;
    m_name = text;
    Q_EMIT changed();
}

void RenameSheetModel::submit()
{
    m_message = nameMessage(m_name);
    Q_EMIT changed();
    if (!m_message.isEmpty())
        Q_EMIT focusRequested();
    // Only the result is trimmed, not the field: an accepted " Office " closes the sheet with
    // "Office".
    if (m_message.isEmpty())
        Q_EMIT closeRequested(QVariant(m_name.trimmed()));
}

void FiresSheetModel::setCurrentMinutes(const QList<int> &minutes)
{
    m_current = minutes;
    Q_EMIT changed();
}

void FiresSheetModel::setLabel(const QString &label)
{
    m_label = label;
    Q_EMIT changed();
}

QList<FiresRowItem> FiresSheetModel::rows() const
{
    QList<FiresRowItem> list;
    for (const FiresRow &row : firesRows(m_current))
        list.append(FiresRowItem{row.title, row.subtitle, row.selected});
    return list;
}

void FiresSheetModel::choose(int index)
{
    const QList<FiresRow> rows = firesRows(m_current);
    if (index < 0 || index >= rows.size())
        return;
    // Boxed one by one into a QVariantList, which reaches QML as an ordinary array of numbers.
    QVariantList minutes;
    for (const int m : rows.at(index).minutes)
        minutes.append(m);
    Q_EMIT closeRequested(QVariant(minutes));
}

void MethodSheetModel::setSpec(const MethodSheetSpec &spec)
{
    m_content = spec.content;
    Q_EMIT changed();
}

void MethodSheetModel::choose(MethodSheetAction action)
{
    // A plain number: the value crosses QML on its way to the opener.
    Q_EMIT closeRequested(QVariant(static_cast<int>(action)));
}

} // namespace korvo
