/*
 * Turns typed arguments into QML properties, opens a sheet with showOnCallSheet and turns the
 * QVariant that comes back into a typed result. Two sheets do the work: the choice sheet answers
 * with a row index, which showOnCallChoice maps back to the value of that row, and the text entry
 * sheet answers with a string. The person and time-zone pickers are built on these, the latter
 * chaining both when the zone is to be typed. OnCallTextEntryModel holds the entry's text and
 * closes its sheet with the trimmed value.
 */
#include "features/oncall/ui/oncallpickers.h"

#include "features/oncall/ui/oncallmodals.h"
#include "ui/modal/korvomodalroute.h"
#include "ui/modal/modalhost.h"
#include "ui/modal/modaltexts.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace korvo {

QList<teamui::OnCallSheetRowItem> choiceRowsForQml(const QList<OnCallChoiceRow> &rows)
{
    QList<teamui::OnCallSheetRowItem> out;
    out.reserve(rows.size());
    for (const OnCallChoiceRow &row : rows) {
        teamui::OnCallSheetRowItem item;
        item.title = row.label;
        // The row item holds a plain string, so a missing detail becomes an empty subtitle.
        item.subtitle = row.detail.value_or(QString());
        item.attention = row.attention;
        out.append(item);
    }
    return out;
}

QCoro::Task<std::optional<int>> showOnCallChoiceRows(QPointer<QQuickItem> context, QList<OnCallChoiceRow> rows,
                                                     QString title, std::optional<QString> note,
                                                     std::optional<QString> emptyNote)
{
    const QVariantMap properties{
        {u"title"_s, title},
        {u"rows"_s, QVariant::fromValue(choiceRowsForQml(rows))},
        {u"note"_s, note.value_or(QString())},
        {u"emptyNote"_s, emptyNote.value_or(QString(onCallPickerTexts::defaultEmptyNote))},
    };
    const std::optional<QVariant> result = co_await showOnCallSheet(context, u"OnCallChoiceSheet.qml"_s, properties);
    // Without the conversion check, a result that is not a number would read as 0 from toInt() and
    // pick the first row.
    if (!result || !result->canConvert<int>())
        co_return std::nullopt;
    co_return result->toInt();
}

QCoro::Task<std::optional<QString>> showOnCallTextEntry(QPointer<QQuickItem> context, QString actionLabel,
                                                        QString fieldLabel, QString title, QString initial,
                                                        std::optional<QString> note)
{
    const QVariantMap properties{
        {u"title"_s, title},
        {u"actionLabel"_s, actionLabel},
        {u"fieldLabel"_s, fieldLabel},
        {u"initial"_s, initial},
        {u"note"_s, note.value_or(QString())},
    };
    const std::optional<QVariant> result = co_await showOnCallSheet(context, u"OnCallTextEntrySheet.qml"_s, properties);
    if (!result)
        co_return std::nullopt;
    // Trimmed here as well, so whatever the sheet closes with, a blank entry counts as nothing and
    // callers get non-empty text.
    const QString text = trimmedEntry(result->toString());
    if (text.isEmpty())
        co_return std::nullopt;
    co_return text;
}

QCoro::Task<std::optional<BoardPerson>> showOnCallPersonPicker(QPointer<QQuickItem> context,
                                                               QList<BoardPerson> people, QString title,
                                                               std::optional<QString> note)
{
    co_return co_await showOnCallChoice(context, personChoices(people), std::move(title), std::move(note),
                                        std::optional<QString>(QString(onCallPickerTexts::personEmptyNote)));
}

QCoro::Task<std::optional<QString>> showOnCallTimeZonePicker(QPointer<QQuickItem> context, QString current)
{
    const std::optional<QString> picked =
        co_await showOnCallChoice(context, timeZoneChoices(current), QString(onCallPickerTexts::timeZoneTitle),
                                  std::optional<QString>(QString(onCallPickerTexts::timeZoneNote)));
    if (!picked)
        co_return std::nullopt;
    // One choice stands for "another zone" and carries a marker value in place of a zone name. It
    // must not reach the caller, so it leads on to the text entry below.
    if (*picked != QString(onCallPickerTexts::otherZoneValue))
        co_return picked;
    // The item may have been destroyed while the choice sheet was open.
    if (context.isNull())
        co_return std::nullopt;
    co_return co_await showOnCallTextEntry(context, QString(onCallPickerTexts::otherZoneAction),
                                           QString(onCallPickerTexts::otherZoneField),
                                           QString(onCallPickerTexts::timeZoneTitle), current,
                                           QString(onCallPickerTexts::otherZoneNote));
}

void OnCallTextEntryModel::setText(const QString &text)
{
    // Equal text emits nothing, which keeps a two-way binding with the field from going round.
    // textChanged also notifies for value and canSubmit, as both are worked out from the text.
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

QString OnCallTextEntryModel::cancelLabel()
{
    return QString::fromUtf16(modal::texts::kCancel);
}

void OnCallTextEntryModel::submit(QQuickItem *from)
{
    if (!canSubmit())
        return;
    // The route is looked up from the item inside the sheet. If that item is in no route, nothing
    // closes.
    if (modal::KorvoModalRoute *route = modal::ModalHost::routeOf(from))
        route->close(value());
}

} // namespace korvo
