#include "features/overview/ui/boardtopstripmodel.h"

#include "core/freshness/freshnessclock.h"
#include "dashboard_state/freshness/freshnessnotifier.h"
#include "data/sites/activesiteprovider.h"
#include "design_system/formats/korvoformats.h"
#include "features/overview/state/wallboard.h"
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
    listen(activeSiteProvider, [this](const std::optional<Site> &site) {
        m_siteName = site ? site->name : QString();
        Q_EMIT changed();
    }, true);
    listen(freshnessProvider, [this](const Freshness &freshness) {
        m_status = freshness.status;
        m_lastUpdated = freshness.lastUpdated.value_or(QDateTime());
        Q_EMIT changed();
    }, true);
    m_now = container().read(freshnessClockProvider);
    m_clock = new ds::FunctionNowSource(m_now, this);
    Q_EMIT changed();
    tick();
}

BoardDriftRules::BoardDriftRules(QObject *parent)
    : QObject(parent)
{
}

int BoardDriftRules::period() { return driftPeriodMs; }
QPointF BoardDriftRules::offset(double v) { return driftOffset(v); }

} // namespace korvo
