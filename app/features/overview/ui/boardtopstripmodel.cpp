/*
 * Feeds the strip from two sources. A held listener on the strip state copies the site name,
 * status and last update, while the clock text is pulled by tick() through the now function that
 * attached() reads from its provider.
 */
#include "features/overview/ui/boardtopstripmodel.h"

#include "core/freshness/freshnessclock.h"
#include "design_system/formats/korvoformats.h"
#include "features/overview/state/wallboard.h"
#include "features/overview/state/wallmountboardstate.h"
#include "ui/appearance/wallmountpref.h"

using namespace Qt::StringLiterals;

namespace korvo {

BoardTopStripModel::BoardTopStripModel(QObject *parent)
    : ViewModel(parent)
{
}

QString BoardTopStripModel::exitText() { return u"Exit board"_s; }
QString BoardTopStripModel::exitTooltip() { return u"Exit wall-mount display"_s; }
int BoardTopStripModel::clockInterval() { return boardClockIntervalMs; }
bool BoardTopStripModel::showsLockup(double leftWidth) { return stripShowsLockup(leftWidth); }

void BoardTopStripModel::tick()
{
    // An empty std::function throws when called, so a tick before attached() yields empty text
    // instead.
    const QString text = m_now ? ds::KorvoFormats::clockTime(m_now()) : QString();
    if (text == m_clockText)
        return;
    m_clockText = text;
    Q_EMIT clockChanged();
}

void BoardTopStripModel::exitBoard()
{
    if (isAttached())
        container().read(wallMountPrefProvider.notifier()).isEnabled(false);
}

void BoardTopStripModel::attached()
{
    listenHeld(boardTopStripStateProvider, [this](const BoardTopStripState &state) {
        m_siteName = state.siteName;
        m_status = state.freshness.status;
        // A missing time becomes an invalid QDateTime.
        m_lastUpdated = state.freshness.lastUpdated.value_or(QDateTime());
        Q_EMIT changed();
    }, true);
    m_now = container().read(freshnessClockProvider);
    // Parented to this model, which deletes it.
    m_clock = new ds::FunctionNowSource(m_now, this);
    Q_EMIT changed();
    // Fills the clock text at once, without waiting for the view's first tick.
    tick();
}

BoardDriftRules::BoardDriftRules(QObject *parent)
    : QObject(parent)
{
}

int BoardDriftRules::period() { return driftPeriodMs; }
QPointF BoardDriftRules::offset(double v) { return driftOffset(v); }

} // namespace korvo
