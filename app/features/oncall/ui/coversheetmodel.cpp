/*
 * Turns one CoverSheet into the properties and calls that QML binds to, and opens that sheet as a
 * modal. Setting the input builds the sheet; until then the getters answer with empty rows, empty
 * strings or false. Each change goes to m_sheet and is followed by the single changed() signal, so
 * QML reads the whole set of properties again. The person and time pickers run as coroutines,
 * which can still be waiting when the model or the tapped item is gone. showCoverSheet packs the
 * input for the QML file and unpacks the variant it closes with.
 */
#include "features/oncall/ui/coversheetmodel.h"

#include "core/kernel/async.h"
#include "features/oncall/state/oncalltime.h"
#include "features/oncall/ui/oncallpickers.h"
#include "features/oncall/ui/oncallmodals.h"
#include "ui/modal/modalhelpers.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace korvo {

void CoverSheetModel::setInput(const CoverSheetInput &input)
{
    m_input = input;
    // Setting an input always builds a fresh sheet, so people, window and intent chosen on the
    // previous one are dropped, even when the same input is set twice.
    m_sheet.emplace(input.schedule, input.people, input.now, input.comingOff);
    Q_EMIT changed();
}

QList<teamui::CoverKindRowItem> CoverSheetModel::kindRows() const
{
    QList<teamui::CoverKindRowItem> rows;
    // The row's intent is handed out as an int, the same number setIntent takes back. Without a
    // sheet the rows are still listed, with none selected.
    for (const CoverKindRow &row : coverKindRows())
        rows.append({int(row.intent), row.title, row.subtitle, m_sheet && m_sheet->intent() == row.intent});
    return rows;
}

bool CoverSheetModel::needsOff() const
{
    return m_sheet && CoverSheet::needsOff(m_sheet->intent());
}

bool CoverSheetModel::needsOn() const
{
    return m_sheet && CoverSheet::needsOn(m_sheet->intent());
}

teamui::CoverPersonRow CoverSheetModel::personRow(CoverRole role) const
{
    // No sheet and no person chosen for the role look the same from here on: the row shows the
    // "choose" text and asks for attention.
    const std::optional<BoardPerson> person = m_sheet ? m_sheet->person(role) : std::nullopt;
    teamui::CoverPersonRow row;
    row.value = person ? person->label : QString(coverTexts::choose);
    row.attention = !person;
    row.subtitle = coverPersonSubtitle(person);
    return row;
}

QList<teamui::CoverPresetRowItem> CoverSheetModel::presetRows() const
{
    QList<teamui::CoverPresetRowItem> rows;
    if (!m_sheet)
        return rows;
    for (const OnCallChoice<CoverWindow> &preset : m_sheet->windows())
        rows.append({preset.label, preset.detail.value_or(QString()), m_sheet->matches(preset.value)});
    return rows;
}

bool CoverSheetModel::custom() const
{
    return m_sheet && m_sheet->custom();
}

QString CoverSheetModel::customSubtitle() const
{
    // custom() is true only with a sheet present, which is what makes the dereferences here valid.
    return custom() ? formatWindow(m_sheet->start(), m_sheet->end(), m_sheet->now()) : QString();
}

QString CoverSheetModel::startValue() const
{
    return m_sheet ? formatDayTime(m_sheet->start(), m_sheet->now()) : QString();
}

QString CoverSheetModel::endValue() const
{
    return m_sheet ? formatDayTime(m_sheet->end(), m_sheet->now()) : QString();
}

bool CoverSheetModel::endAttention() const
{
    return m_sheet && m_sheet->endBeforeStart();
}

QString CoverSheetModel::preview() const
{
    return m_sheet ? m_sheet->preview() : QString();
}

bool CoverSheetModel::valid() const
{
    return m_sheet && m_sheet->valid();
}

teamui::CoverSheetTexts CoverSheetModel::texts()
{
    teamui::CoverSheetTexts t;
    t.title = coverTexts::sheetTitle;
    t.kindHeader = coverTexts::kindHeader;
    t.kindCaption = coverTexts::kindCaption;
    t.comingOff = coverTexts::comingOff;
    t.taking = coverTexts::taking;
    t.howLongHeader = coverTexts::howLongHeader;
    t.chooseTimes = coverTexts::chooseTimes;
    t.starts = coverTexts::starts;
    t.ends = coverTexts::ends;
    t.expiryNote = coverTexts::expiryNote;
    t.cancel = coverTexts::cancel;
    t.book = coverTexts::book;
    return t;
}

void CoverSheetModel::setIntent(int intent)
{
    // QML passes a plain int, so the range is checked before the cast. The check takes add and
    // replace as the two ends of CoverIntent; an enumerator placed outside them would be ignored
    // here.
    if (!m_sheet || intent < int(CoverIntent::add) || intent > int(CoverIntent::replace))
        return;
    m_sheet->setIntent(CoverIntent(intent));
    Q_EMIT changed();
}

void CoverSheetModel::choosePreset(int index)
{
    if (!m_sheet)
        return;
    // The index counts in the order of presetRows(), which is built from the same windows() list.
    // With 4 presets, 0 to 3 are accepted and 4 is ignored.
    const QList<OnCallChoice<CoverWindow>> presets = m_sheet->windows();
    if (index < 0 || index >= presets.size())
        return;
    m_sheet->setWindow(presets.at(index).value);
    Q_EMIT changed();
}

void CoverSheetModel::pickPerson(int role, QQuickItem *from)
{
    if (!m_sheet || !from)
        return;
    // Only 1 means coming off; every other number falls to taking the pages.
    fireAndForget(pickPersonFlow(role == 1 ? CoverRole::comingOff : CoverRole::taking, from),
                  u"cover sheet person"_s);
}

// `from` becomes a QPointer here, so it reads as null if the row is destroyed while the picker is
// open.
QCoro::Task<> CoverSheetModel::pickPersonFlow(CoverRole role, QPointer<QQuickItem> from)
{
    // A QCoro task starts running at once, so the sheet checked by pickPerson is still there for
    // the reads before the first co_await.
    const QPointer<CoverSheetModel> self(this);
    const QList<BoardPerson> candidates = m_sheet->candidates(role);
    const QString title = role == CoverRole::taking ? coverTexts::whoTakes : coverTexts::whoComesOff;
    const std::optional<BoardPerson> picked = co_await showOnCallPersonPicker(from, candidates, title);
    // After the wait `this` may be dangling, so everything goes through `self`, tested before its
    // m_sheet is touched. If a new input arrived meanwhile, the pick lands on the new sheet.
    if (!picked || self.isNull() || !self->m_sheet)
        co_return;
    self->m_sheet->choose(role, *picked);
    Q_EMIT self->changed();
}

void CoverSheetModel::pickCustom(bool end, QQuickItem *from)
{
    if (!m_sheet || !from)
        return;
    fireAndForget(pickCustomFlow(end, from), u"cover sheet times"_s);
}

QCoro::Task<> CoverSheetModel::pickCustomFlow(bool end, QPointer<QQuickItem> from)
{
    const QPointer<CoverSheetModel> self(this);
    // The pickers work in local wall-clock time, so the stored time is converted before its hour
    // and minute are read.
    const QDateTime current = (end ? m_sheet->end() : m_sheet->start()).toLocalTime();
    const QString help = end ? coverTexts::coverEnds : coverTexts::coverStarts;
    const QDateTime first = m_sheet->firstPickable();
    const QDateTime last = m_sheet->lastPickable();
    const std::optional<QDate> date = co_await modal::showKorvoDatePicker(from.data(), first, help, current, last);
    // The time picker opens over the same item, so `from` must have survived the date picker.
    // After the second picker it is no longer needed and is not tested.
    if (!date || self.isNull() || from.isNull())
        co_return;
    // Seconds are cut off: a current time of 14:37:52 offers 14:37.
    const QTime initial(current.time().hour(), current.time().minute());
    const std::optional<QTime> time = co_await modal::showKorvoTimePicker(from.data(), help, initial);
    if (!time || self.isNull() || !self->m_sheet)
        co_return;
    // Date and time are joined only once both pickers are answered, so dismissing the second one
    // leaves the old value whole.
    const QDateTime picked(*date, QTime(time->hour(), time->minute()), Qt::LocalTime);
    if (end)
        self->m_sheet->setCustomEnd(picked);
    else
        self->m_sheet->setCustomStart(picked);
    Q_EMIT self->changed();
}

QVariant CoverSheetModel::result() const
{
    // valid() is false without a sheet too, so the dereference below is reached only when there is
    // one.
    if (!valid())
        return {};
    return QVariant::fromValue(m_sheet->result());
}

QCoro::Task<std::optional<CoverSheetResult>> showCoverSheet(QPointer<QQuickItem> context,
                                                            std::optional<BoardPerson> comingOff, QDateTime now,
                                                            QList<BoardPerson> people, BoardSchedule schedule)
{
    // The fields are filled by position, in the order CoverSheetInput declares them, which is the
    // reverse of this function's parameters.
    const CoverSheetInput input{std::move(schedule), std::move(people), std::move(now), std::move(comingOff)};
    QVariantMap properties;
    properties.insert(u"input"_s, QVariant::fromValue(input));
    const std::optional<QVariant> closed = co_await showOnCallSheet(context, u"CoverSheet.qml"_s, properties);
    // An empty variant, such as result() gives for an invalid sheet, cannot convert and so counts
    // as a cancel.
    if (!closed || !closed->canConvert<CoverSheetResult>())
        co_return std::nullopt;
    co_return closed->value<CoverSheetResult>();
}

} // namespace korvo
