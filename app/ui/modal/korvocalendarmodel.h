#pragma once

#include <QAbstractListModel>
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace korvo::modal {

inline constexpr int kMonthGridCells = 42; // six weeks of seven days

// The days of `month` (1-12) of `year` laid out week by week from Sunday:
// cell i holds the date shown there, or an invalid date for the blanks
// before the first and after the last day of the month.
[[nodiscard]] std::array<QDate, kMonthGridCells> monthGrid(int year, int month);

// The calendar date of `dateTime` in its own time zone (the time of day dropped).
[[nodiscard]] QDate reduceToDate(const QDateTime &dateTime);

// The month grid of the date picker: 42 cells for the month shown, the
// selected day and the first/last bounds outside which days are disabled.
// Arrows move the selected day, PageUp/PageDown by a month, Enter chooses.
class KorvoCalendarModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by showKorvoDatePicker")
    Q_PROPERTY(QString selectedLabel READ selectedLabel NOTIFY selectionChanged)
    Q_PROPERTY(QString monthLabel READ monthLabel NOTIFY displayedMonthChanged)
    Q_PROPERTY(bool canShowPreviousMonth READ canShowPreviousMonth NOTIFY displayedMonthChanged)
    Q_PROPERTY(bool canShowNextMonth READ canShowNextMonth NOTIFY displayedMonthChanged)
    Q_PROPERTY(int selectedCell READ selectedCell NOTIFY selectionChanged)
    Q_PROPERTY(QStringList weekdayInitials READ weekdayInitials CONSTANT)

public:
    enum Role { DayRole = Qt::UserRole + 1, LabelRole, SelectableRole, SelectedRole, TodayRole };
    Q_ENUM(Role)

    // The bounds are put in order (a last date before the first becomes the
    // first) and the initial date is clamped into them.
    KorvoCalendarModel(QDate firstDate, QDate lastDate, QDate initialDate, QDate today, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] QDate firstDate() const { return m_first; }
    [[nodiscard]] QDate lastDate() const { return m_last; }
    [[nodiscard]] QDate selectedDate() const { return m_selected; }
    [[nodiscard]] int displayedYear() const { return m_year; }
    [[nodiscard]] int displayedMonth() const { return m_month; }
    // The date in grid cell `cell` of the month shown (invalid for blanks).
    [[nodiscard]] QDate dateAt(int cell) const;
    // The cell of the selected date, or -1 when another month is shown.
    [[nodiscard]] int selectedCell() const;

    [[nodiscard]] QString selectedLabel() const;
    [[nodiscard]] QString monthLabel() const;
    [[nodiscard]] bool canShowPreviousMonth() const;
    [[nodiscard]] bool canShowNextMonth() const;
    [[nodiscard]] static QStringList weekdayInitials();

    // Selects the day in `cell` when it is a selectable day.
    Q_INVOKABLE void select(int cell);
    Q_INVOKABLE void showPreviousMonth();
    Q_INVOKABLE void showNextMonth();
    // Moves the selection by days or by months (the day kept where the
    // month has it, else its last day); a move that leaves the bounds is
    // refused. The month shown follows the selection. False when refused.
    Q_INVOKABLE bool moveDays(int days);
    Q_INVOKABLE bool moveMonths(int months);
    // Arrows, PageUp/PageDown, Enter/Return; true when the key is the model's.
    Q_INVOKABLE bool handleKey(int key);
    // Emits chosen() with the selected date.
    Q_INVOKABLE void choose();

Q_SIGNALS:
    void selectionChanged();
    void displayedMonthChanged();
    void chosen(QDate date);

private:
    [[nodiscard]] bool selectable(QDate date) const;
    bool moveTo(QDate date);
    void showMonth(int year, int month);
    void refreshCells();

    QDate m_first;
    QDate m_last;
    QDate m_selected;
    QDate m_today;
    int m_year = 0;
    int m_month = 0;
    std::array<QDate, kMonthGridCells> m_cells{};
};

} // namespace korvo::modal
