#pragma once
// The on-call board's small pickers: a choice sheet, a one-line text entry,
// a person picker and a time-zone picker. Each opens at once over the window
// of `context` as an adaptive modal and completes with the value, or with
// nothing when it is dismissed or could not be shown. They only collect.

#include "features/oncall/data/oncallboard.h"
#include "features/oncall/state/oncallchoice.h"
#include "features/oncall/ui/oncallviewtexts.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

// The index of the picked row, or nothing.
[[nodiscard]] QCoro::Task<std::optional<int>> showOnCallChoiceRows(QPointer<QQuickItem> context,
                                                                   QList<OnCallChoiceRow> rows, QString title,
                                                                   std::optional<QString> note,
                                                                   std::optional<QString> emptyNote);

template <typename T>
[[nodiscard]] QCoro::Task<std::optional<T>> showOnCallChoice(QPointer<QQuickItem> context,
                                                             QList<OnCallChoice<T>> choices, QString title,
                                                             std::optional<QString> note = std::nullopt,
                                                             std::optional<QString> emptyNote = std::nullopt)
{
    const std::optional<int> picked =
        co_await showOnCallChoiceRows(context, choiceRows(choices), std::move(title), std::move(note),
                                      std::move(emptyNote));
    if (!picked || *picked < 0 || *picked >= choices.size())
        co_return std::nullopt;
    co_return choices.at(*picked).value;
}

[[nodiscard]] QCoro::Task<std::optional<QString>> showOnCallTextEntry(QPointer<QQuickItem> context,
                                                                      QString actionLabel, QString fieldLabel,
                                                                      QString title, QString initial = {},
                                                                      std::optional<QString> note = std::nullopt);

[[nodiscard]] QCoro::Task<std::optional<BoardPerson>> showOnCallPersonPicker(
    QPointer<QQuickItem> context, QList<BoardPerson> people, QString title,
    std::optional<QString> note = std::nullopt);

// A zone name as picked or typed (not checked here: the backend refuses an
// unknown one), or nothing.
[[nodiscard]] QCoro::Task<std::optional<QString>> showOnCallTimeZonePicker(QPointer<QQuickItem> context,
                                                                           QString current);

// The choice sheet's rows: the label as the title, the detail as the subtitle.
[[nodiscard]] QList<teamui::OnCallSheetRowItem> choiceRowsForQml(const QList<OnCallChoiceRow> &rows);

// The text entry sheet's state: the field's text and its trimmed value.
class OnCallTextEntryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString value READ value NOTIFY textChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY textChanged)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
public:
    explicit OnCallTextEntryModel(QObject *parent = nullptr) : QObject(parent) {}
    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text);
    [[nodiscard]] QString value() const { return trimmedEntry(m_text); }
    [[nodiscard]] bool canSubmit() const { return !value().isEmpty(); }
    [[nodiscard]] static QString cancelLabel();
    // Closes the sheet holding `from` with the trimmed text; nothing happens
    // while it is empty.
    Q_INVOKABLE void submit(QQuickItem *from);

Q_SIGNALS:
    void textChanged();

private:
    QString m_text;
};

} // namespace korvo
