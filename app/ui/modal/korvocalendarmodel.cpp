/*
 * Lays one month out as a Sunday-first grid and keeps one selected day within fixed bounds.
 * Choosing a cell, stepping by days and stepping by months all end in moveTo(), which refuses
 * dates outside the bounds and turns the page through showMonth() when the new day lies in another
 * month. Paging alone leaves the selection where it was, so the selected day can be off the grid.
 * The cells are derived from the displayed year and month, so the three must change together.
 */
#include "korvocalendarmodel.h"

#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo::modal {

namespace {

// The app's texts are English whatever the desktop's locale.
const QLocale &english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QDate firstOfMonth(QDate date) { return QDate(date.year(), date.month(), 1); }

} // namespace

std::array<QDate, kMonthGridCells> monthGrid(int year, int month)
{
    // All cells start as null dates, so an invalid year or month yields an entirely blank grid.
    std::array<QDate, kMonthGridCells> cells{};
    const QDate first(year, month, 1);
    if (!first.isValid())
        return cells;
    // The modulo turns Sunday's 7 into 0 and leaves the other days as they are. 1 May 2026 is a
    // Friday (5), so its 31 days fill cells 5 to 35. The worst case, 6 blanks and 31 days, ends at
    // cell 36, inside the 42.
    const int leading = first.dayOfWeek() % 7; // Qt counts Monday 1 .. Sunday 7
    for (int day = 0; day < first.daysInMonth(); ++day)
        cells[static_cast<size_t>(leading + day)] = first.addDays(day);
    return cells;
}

QDate reduceToDate(const QDateTime &dateTime) { return dateTime.date(); }

KorvoCalendarModel::KorvoCalendarModel(QDate firstDate, QDate lastDate, QDate initialDate, QDate today,
                                       QObject *parent)
    : QAbstractListModel(parent)
    , m_first(firstDate.isValid() ? firstDate : initialDate)
    , m_last(lastDate.isValid() ? lastDate : initialDate)
    , m_today(today)
{
    // Reached when neither firstDate nor initialDate is valid: the last bound stands in, then
    // today.
    if (!m_first.isValid())
        m_first = m_last.isValid() ? m_last : today;
    // std::clamp below requires its lower bound not to exceed the upper one, so this must come
    // first.
    if (!m_last.isValid() || m_last < m_first)
        m_last = m_first;
    m_selected = initialDate.isValid() ? std::clamp(initialDate, m_first, m_last) : m_first;
    m_year = m_selected.year();
    m_month = m_selected.month();
    m_cells = monthGrid(m_year, m_month);
}

int KorvoCalendarModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: cells have no children. The count is the same for every month, so paging needs
    // no model reset.
    return parent.isValid() ? 0 : kMonthGridCells;
}

QVariant KorvoCalendarModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QDate date = m_cells[static_cast<size_t>(index.row())];
    switch (role) {
    case DayRole:
        return date.isValid() ? date.day() : 0;
    case LabelRole:
        return date.isValid() ? english().toString(date, u"dddd, MMMM d, yyyy"_s) : QString();
    case SelectableRole:
        return selectable(date);
    case SelectedRole:
        return date.isValid() && date == m_selected;
    case TodayRole:
        // Blank cells are null dates, and two null dates compare equal; without the validity test
        // a null today would mark every blank.
        return date.isValid() && date == m_today;
    default:
        return {};
    }
}

QHash<int, QByteArray> KorvoCalendarModel::roleNames() const
{
    return {{DayRole, "day"},
            {LabelRole, "label"},
            {SelectableRole, "selectable"},
            {SelectedRole, "selected"},
            {TodayRole, "today"}};
}

QDate KorvoCalendarModel::dateAt(int cell) const
{
    return cell >= 0 && cell < kMonthGridCells ? m_cells[static_cast<size_t>(cell)] : QDate();
}

int KorvoCalendarModel::selectedCell() const
{
    for (int i = 0; i < kMonthGridCells; ++i) {
        if (m_cells[static_cast<size_t>(i)] == m_selected)
            return i;
    }
    return -1;
}

QString KorvoCalendarModel::selectedLabel() const { return english().toString(m_selected, u"ddd, MMM d"_s); }

QString KorvoCalendarModel::monthLabel() const
{
    return english().toString(QDate(m_year, m_month, 1), u"MMMM yyyy"_s);
}

bool KorvoCalendarModel::canShowPreviousMonth() const { return QDate(m_year, m_month, 1) > firstOfMonth(m_first); }

// Compares month starts, not the bound itself: with a last date of 9 October and October shown, 1
// October < 9 October would wrongly offer November.
bool KorvoCalendarModel::canShowNextMonth() const { return QDate(m_year, m_month, 1) < firstOfMonth(m_last); }

QStringList KorvoCalendarModel::weekdayInitials()
{
    return {u"S"_s, u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s};
}

void KorvoCalendarModel::select(int cell)
{
    // An out-of-range cell and a blank both give an invalid date, which selectable() turns down.
    const QDate date = dateAt(cell);
    if (selectable(date))
        moveTo(date);
}

void KorvoCalendarModel::showPreviousMonth()
{
    if (canShowPreviousMonth()) {
        // Counting from the 1st keeps addMonths() from having to shorten the day.
        const QDate previous = QDate(m_year, m_month, 1).addMonths(-1);
        showMonth(previous.year(), previous.month());
    }
}

void KorvoCalendarModel::showNextMonth()
{
    if (canShowNextMonth()) {
        const QDate next = QDate(m_year, m_month, 1).addMonths(1);
        showMonth(next.year(), next.month());
    }
}

bool KorvoCalendarModel::moveDays(int days) { return moveTo(m_selected.addDays(days)); }

// The original day is not remembered after a short month: 31 January moves to 28 February, and
// from there to 28 March.
bool KorvoCalendarModel::moveMonths(int months) { return moveTo(m_selected.addMonths(months)); }

// A key the model owns returns true even when the move was refused at a bound, so the caller can't
// tell a refusal from a move here.
bool KorvoCalendarModel::handleKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
        moveDays(-1);
        return true;
    case Qt::Key_Right:
        moveDays(1);
        return true;
    case Qt::Key_Up:
        moveDays(-7);
        return true;
    case Qt::Key_Down:
        moveDays(7);
        return true;
    case Qt::Key_PageUp:
        moveMonths(-1);
        return true;
    case Qt::Key_PageDown:
        moveMonths(1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose();
        return true;
    default:
        return false;
    }
}

void KorvoCalendarModel::choose() { Q_EMIT chosen(m_selected); }

bool KorvoCalendarModel::selectable(QDate date) const
{
    return date.isValid() && date >= m_first && date <= m_last;
}

bool KorvoCalendarModel::moveTo(QDate date)
{
    // Checked before anything changes, so a refused move leaves the page and the selection
    // untouched.
    if (!selectable(date))
        return false;
    // The page turns while m_selected still holds the old day. The selectionChanged() sent by
    // showMonth() therefore precedes the new day, and the one sent below announces it.
    if (date.year() != m_year || date.month() != m_month)
        showMonth(date.year(), date.month());
    if (date != m_selected) {
        m_selected = date;
        refreshCells();
        Q_EMIT selectionChanged();
    }
    return true;
}

void KorvoCalendarModel::showMonth(int year, int month)
{
    m_year = year;
    m_month = month;
    m_cells = monthGrid(year, month);
    refreshCells();
    Q_EMIT displayedMonthChanged();
    Q_EMIT selectionChanged(); // the selected cell moves with the month
}

void KorvoCalendarModel::refreshCells()
{
    // No role list is given, which tells views that every role of every cell may have changed.
    Q_EMIT dataChanged(index(0), index(kMonthGridCells - 1));
}

} // namespace korvo::modal

#include "moc_korvocalendarmodel.cpp"
