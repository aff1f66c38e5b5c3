#include "features/oncall/ui/coversheetmodel.h"

#include "core/kernel/async.h"
#include "features/oncall/state/oncalltime.h"
#include "features/oncall/ui/oncallpickers.h"
#include "features/oncall/ui/oncallmodals.h"
#include "ui/modal/modalhelpers.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace korvo {

void CoverSheetModel::setInput(const QVariant &input)
{
    m_input = input;
    m_sheet.reset();
    if (input.canConvert<CoverSheetInput>()) {
        const CoverSheetInput in = input.value<CoverSheetInput>();
        m_sheet.emplace(in.schedule, in.people, in.now, in.comingOff);
    }
    Q_EMIT changed();
}

QVariantList CoverSheetModel::kindRows() const
{
    QVariantList rows;
    for (const CoverKindRow &row : coverKindRows()) {
        rows.append(QVariantMap{{u"intent"_s, int(row.intent)},
                                {u"title"_s, row.title},
                                {u"subtitle"_s, row.subtitle},
                                {u"selected"_s, m_sheet && m_sheet->intent() == row.intent}});
    }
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

QVariantMap CoverSheetModel::personRow(CoverRole role) const
{
    const std::optional<BoardPerson> person = m_sheet ? m_sheet->person(role) : std::nullopt;
    return {{u"value"_s, person ? person->label : coverTexts::choose},
            {u"attention"_s, !person},
            {u"subtitle"_s, coverPersonSubtitle(person)}};
}

QVariantList CoverSheetModel::presetRows() const
{
    QVariantList rows;
    if (!m_sheet)
        return rows;
    for (const OnCallChoice<CoverWindow> &preset : m_sheet->windows()) {
        rows.append(QVariantMap{{u"label"_s, preset.label},
                                {u"detail"_s, preset.detail.value_or(QString())},
                                {u"selected"_s, m_sheet->matches(preset.value)}});
    }
    return rows;
}

bool CoverSheetModel::custom() const
{
    return m_sheet && m_sheet->custom();
}

QString CoverSheetModel::customSubtitle() const
{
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

QVariantMap CoverSheetModel::texts()
{
    return {{u"title"_s, coverTexts::sheetTitle},     {u"kindHeader"_s, coverTexts::kindHeader},
            {u"kindCaption"_s, coverTexts::kindCaption}, {u"comingOff"_s, coverTexts::comingOff},
            {u"taking"_s, coverTexts::taking},        {u"howLongHeader"_s, coverTexts::howLongHeader},
            {u"chooseTimes"_s, coverTexts::chooseTimes}, {u"starts"_s, coverTexts::starts},
            {u"ends"_s, coverTexts::ends},            {u"expiryNote"_s, coverTexts::expiryNote},
            {u"cancel"_s, coverTexts::cancel},        {u"book"_s, coverTexts::book}};
}

void CoverSheetModel::setIntent(int intent)
{
    if (!m_sheet || intent < int(CoverIntent::add) || intent > int(CoverIntent::replace))
        return;
    m_sheet->setIntent(CoverIntent(intent));
    Q_EMIT changed();
}

void CoverSheetModel::choosePreset(int index)
{
    if (!m_sheet)
        return;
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
    fireAndForget(pickPersonFlow(role == 1 ? CoverRole::comingOff : CoverRole::taking, from),
                  u"cover sheet person"_s);
}

QCoro::Task<> CoverSheetModel::pickPersonFlow(CoverRole role, QPointer<QQuickItem> from)
{
    const QPointer<CoverSheetModel> self(this);
    const QList<BoardPerson> candidates = m_sheet->candidates(role);
    const QString title = role == CoverRole::taking ? coverTexts::whoTakes : coverTexts::whoComesOff;
    const std::optional<BoardPerson> picked = co_await showOnCallPersonPicker(from, candidates, title);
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
    const QDateTime current = (end ? m_sheet->end() : m_sheet->start()).toLocalTime();
    const QString help = end ? coverTexts::coverEnds : coverTexts::coverStarts;
    const QDateTime first = m_sheet->firstPickable();
    const QDateTime last = m_sheet->lastPickable();
    const std::optional<QDate> date = co_await modal::showKorvoDatePicker(from.data(), first, help, current, last);
    if (!date || self.isNull() || from.isNull())
        co_return;
    const QTime initial(current.time().hour(), current.time().minute());
    const std::optional<QTime> time = co_await modal::showKorvoTimePicker(from.data(), help, initial);
    if (!time || self.isNull() || !self->m_sheet)
        co_return;
    const QDateTime picked(*date, QTime(time->hour(), time->minute()), Qt::LocalTime);
    if (end)
        self->m_sheet->setCustomEnd(picked);
    else
        self->m_sheet->setCustomStart(picked);
    Q_EMIT self->changed();
}

QVariant CoverSheetModel::result() const
{
    if (!valid())
        return {};
    return QVariant::fromValue(m_sheet->result());
}

QCoro::Task<std::optional<CoverSheetResult>> showCoverSheet(QPointer<QQuickItem> context,
                                                            std::optional<BoardPerson> comingOff, QDateTime now,
                                                            QList<BoardPerson> people, BoardSchedule schedule)
{
    const CoverSheetInput input{std::move(schedule), std::move(people), std::move(now), std::move(comingOff)};
    QVariantMap properties;
    properties.insert(u"input"_s, QVariant::fromValue(input));
    const std::optional<QVariant> closed = co_await showOnCallSheet(context, u"CoverSheet.qml"_s, properties);
    if (!closed || !closed->canConvert<CoverSheetResult>())
        co_return std::nullopt;
    co_return closed->value<CoverSheetResult>();
}

} // namespace korvo
