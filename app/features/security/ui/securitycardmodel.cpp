/*
 * Turns a watched card state into rows and routes taps and switches back to actions. Each new
 * state is stored first and then refreshRows rebuilds everything: it empties the action tables,
 * lets the subclass make rows and register actions by key, and hands the rows to the list model.
 * activate and toggle look a key up in the current rows before running its action. A single timer
 * repeats the rebuild when rows change by time alone.
 */
#include "features/security/ui/securitycardmodel.h"

#include "core/device/deviceplatform.h"
#include "core/kernel/async.h"
#include "core/kernel/providers.h"
#include "core/network/appexception.h"
#include "design_system/icons/korvoicons.h"
#include "features/security/state/securityoverview.h"
#include "features/security/state/securitytexts.h"
#include "features/security/ui/securitymodals.h"
#include "features/stepup/data/stepupexception.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Also tells activate that a tap means reload, so the error row needs no registered action.
const QString kErrorKey = u"security-error"_s;
const QString kLoadingKey = u"security-loading"_s;

} // namespace

int platformIcon(const QString &platformWire)
{
    return int(platformIconCodePoint(devicePlatformFromWire(platformWire)));
}

SecurityCardModel::SecurityCardModel(SecurityCard card, QObject *parent)
    : ScreenViewModel(parent)
    , m_rows(new SecurityRowsModel(this))
{
    // The card's enum value selects its state provider. The state must be stored before
    // refreshRows, because building rows reads the overview, the demo flag and the card's inputs
    // from it.
    watchState([card]() -> const auto & { return securityCardStateProvider(int(card)); },
               [this](const SecurityCardState &state) {
                   m_state = state;
                   refreshRows();
                   return statusOf(state.overview, &SecurityCardState::isEmpty);
               },
               [](std::exception_ptr error) { return securityErrorRowSubtitle(std::move(error)); });
}

SecurityCardModel::~SecurityCardModel() = default;

// A held overview comes first, then an error, then the busy row, so a value that is still held
// keeps its rows on screen despite an error.
QList<SecurityRow> SecurityCardModel::rowsForState(const AsyncValue<SecurityOverview> &state)
{
    if (const SecurityOverview *overview = state.valueOrNull())
        return rowsFor(*overview);
    if (state.hasError())
        return {errorRow(state.error())};
    return {spinnerRow(loadingLabel())};
}

QString SecurityCardModel::loadingLabel() const
{
    return securityLoadingLabel();
}

SecurityRow SecurityCardModel::errorRow(std::exception_ptr failure)
{
    SecurityRow row;
    row.key = kErrorKey;
    row.title = securityErrorRowTitle();
    row.subtitle = securityErrorRowSubtitle(std::move(failure));
    row.kind = ds::KorvoRowKind::action;
    row.attention = true;
    row.tappable = true;
    return row;
}

SecurityRow SecurityCardModel::spinnerRow(const QString &label)
{
    SecurityRow row;
    row.key = kLoadingKey;
    row.type = SecurityRow::Type::spinner;
    row.title = label;
    row.kind = ds::KorvoRowKind::readOnly;
    return row;
}

// Rebuilds all rows, their actions and the timer together, so they always stem from the same
// state.
void SecurityCardModel::refreshRows()
{
    if (!isAttached())
        return;
    if (!m_clock)
        m_clock = container().read(securityClockProvider);
    // The tables must be emptied before the rows are built: setAction and setToggle keep the first
    // entry for a key, so an old action with outdated captures would otherwise survive.
    m_actions.clear();
    m_toggles.clear();
    QList<SecurityRow> rows = rowsForState(m_state.overview);
    m_rows->setRows(std::move(rows));

    m_timeTimer.stop();
    if (const std::optional<QDateTime> at = rowsChangeAt()) {
        // The extra millisecond makes the timer fire after the instant, not on it: 500 ms ahead
        // waits 501, and an instant already past waits 1. An override of rowsChangeAt must stop
        // returning a past instant, or the rows would be rebuilt without end.
        const qint64 ms = std::max<qint64>(0, now().msecsTo(*at)) + 1;
        if (!m_time.timers)
            m_time = container().read(clockProvider);
        m_timeTimer = m_time.timers->singleShot(ms, [this] { refreshRows(); });
    }
}

// Within one build the first action for a key wins and later ones are dropped, so row keys need to
// be unique.
void SecurityCardModel::setAction(const QString &key, Action action)
{
    if (!m_actions.contains(key))
        m_actions.insert(key, std::move(action));
}

void SecurityCardModel::setToggle(const QString &key, ToggleAction action)
{
    if (!m_toggles.contains(key))
        m_toggles.insert(key, std::move(action));
}

// The key is checked against the current rows, so a late tap on a row that has since gone or is no
// longer tappable does nothing.
void SecurityCardModel::activate(const QString &key, QQuickItem *context)
{
    const SecurityRow *row = m_rows->find(key);
    if (!row || !row->tappable)
        return;
    if (key == kErrorKey && row->type == SecurityRow::Type::setting) {
        // Not awaited: the card shows the outcome when it arrives.
        start(notifier().reload());
        return;
    }
    const auto action = m_actions.constFind(key);
    if (action != m_actions.cend()) {
        const Action run = *action; // the action may rebuild the rows
        run(QPointer<QQuickItem>(context));
    }
}

// The row itself is not changed here; its switch follows the next rebuild. A busy row ignores the
// request, which stops a second change while one is running.
void SecurityCardModel::toggle(const QString &key, bool value, QQuickItem *context)
{
    const SecurityRow *row = m_rows->find(key);
    if (!row || row->type != SecurityRow::Type::toggle || row->busy)
        return;
    const auto action = m_toggles.constFind(key);
    if (action != m_toggles.cend()) {
        // Copied because the action may refresh the rows, which empties the table and would
        // destroy the function while it runs.
        const ToggleAction run = *action;
        run(value, QPointer<QQuickItem>(context));
    }
}

QDateTime SecurityCardModel::now() const
{
    // Rows are built only once attached, when the container's clock is known.
    return m_clock ? m_clock() : QDateTime();
}

SecurityOverviewNotifier &SecurityCardModel::notifier() const
{
    return container().read(securityOverviewProvider.notifier());
}

std::shared_ptr<const SecurityModals> SecurityCardModel::modals() const
{
    return container().read(securityModalsProvider);
}

void SecurityCardModel::start(QCoro::Task<> task)
{
    fireAndForget(std::move(task), u"zone"_s);
}

} // namespace korvo

#include "moc_securitycardmodel.cpp"
