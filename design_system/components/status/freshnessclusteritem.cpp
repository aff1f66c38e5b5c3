/*
 * Keeps the text, the measured widths and the chosen form of a data-freshness readout up to date.
 * Status, time, clock source and font changes go through inputsChanged(), which rebuilds and
 * measures the labels in recompute() and then lets syncTimer() decide whether an age timer is
 * needed. Width and indicator changes take the shorter path straight to relayout(), which reuses
 * the stored widths to pick the full or tight form. The timer, the nearest clock and the window
 * watch all lead back to recompute(), while parent or scene changes look up the settings and clock
 * again.
 */
#include "design_system/components/status/freshnessclusteritem.h"

#include "design_system/components/status/korvoclock.h"
#include "design_system/components/status/paintedtextpainter.h"
#include "design_system/motion/korvomotionsettings.h"
#include "design_system/motion/windowtickermode.h"

#include <QAccessible>
#include <QTimer>

#include <cmath>

namespace korvo::ds {

FreshnessClusterItem::FreshnessClusterItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Gives the label getters the Loading text from the start. Nothing is measured yet, so the
    // widths stay 0 until recompute() runs.
    m_labels = freshnessLabels(m_status, std::nullopt, QDateTime::currentDateTime());
    m_tickerMode = new WindowTickerWatch(this, [this] {
        if (!isComponentComplete()) {
            return;
        }
        // Shown again: the age as it is now, not at the next tick.
        if (m_tickerMode->enabled()) {
            recompute();
        }
        // Runs for both directions of the watch: hiding removes the timer, and showing again
        // creates a new one with a full interval ahead of it.
        syncTimer();
    });
}

ConnectionStatus FreshnessClusterItem::status() const { return m_status; }

void FreshnessClusterItem::setStatus(ConnectionStatus status)
{
    if (m_status == status) {
        return;
    }
    m_status = status;
    Q_EMIT statusChanged();
    inputsChanged();
}

QDateTime FreshnessClusterItem::lastUpdated() const { return m_lastUpdated; }

void FreshnessClusterItem::setLastUpdated(const QDateTime &time)
{
    // Validity is compared as well because it decides both the words and the ticking: going from
    // no update to a known time, or back, must get through.
    if (m_lastUpdated == time && m_lastUpdated.isValid() == time.isValid()) {
        return;
    }
    m_lastUpdated = time;
    Q_EMIT lastUpdatedChanged();
    inputsChanged();
}

NowSource *FreshnessClusterItem::now() const { return m_now; }

void FreshnessClusterItem::setNow(NowSource *source)
{
    if (m_now == source) {
        return;
    }
    m_now = source;
    Q_EMIT nowChanged();
    inputsChanged();
}

QFont FreshnessClusterItem::font() const { return m_font; }

void FreshnessClusterItem::setFont(const QFont &font)
{
    if (m_font == font) {
        return;
    }
    m_font = font;
    Q_EMIT fontChanged();
    inputsChanged();
}

double FreshnessClusterItem::indicatorSide() const { return m_indicatorSide; }

void FreshnessClusterItem::setIndicatorSide(double side)
{
    if (qFuzzyCompare(m_indicatorSide, side)) {
        return;
    }
    m_indicatorSide = side;
    Q_EMIT indicatorSideChanged();
    // The indicator only moves the text and changes the room left for it, so the measured widths
    // stay valid and no recompute is needed.
    relayout();
}

QString FreshnessClusterItem::fullLabel() const { return m_labels.full; }
QString FreshnessClusterItem::tightLabel() const { return m_labels.tight.value_or(QString()); }
bool FreshnessClusterItem::hasTightLabel() const { return m_labels.tight.has_value(); }

QString FreshnessClusterItem::shownLabel() const
{
    return m_form == LabelForm::Tight ? tightLabel() : fullLabel();
}

bool FreshnessClusterItem::tightForm() const { return m_form == LabelForm::Tight; }

double FreshnessClusterItem::textX() const { return m_indicatorSide + kFreshnessGap; }

double FreshnessClusterItem::shownTextWidth() const
{
    const double natural = m_form == LabelForm::Tight ? m_tightWidth : m_fullWidth;
    // With an indicator of 8 the text starts at 14, so a width of 90 leaves 76: a natural width of
    // 100 is cut to 76, one of 50 stays 50. A width below 14 gives 0, not a negative number.
    return std::max(0.0, std::min(natural, width() - textX()));
}

double FreshnessClusterItem::minimumWidth() const
{
    return textX() + (m_labels.tight ? m_tightWidth : m_fullWidth);
}

QString FreshnessClusterItem::accessibleName() const { return freshnessSpokenLabel(m_labels); }

int FreshnessClusterItem::accessibleRole() const { return QAccessible::StaticText; }

bool FreshnessClusterItem::ticking() const { return m_ticker && m_ticker->isActive(); }

void FreshnessClusterItem::refresh() { recompute(); }

void FreshnessClusterItem::componentComplete()
{
    QQuickItem::componentComplete();
    // Must come before inputsChanged(), because syncTimer() reads the settings found here to learn
    // whether animations are disabled.
    watchDependencies();
    inputsChanged();
}

void FreshnessClusterItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A width change switches the form without recomputing the texts.
    relayout();
}

void FreshnessClusterItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if ((change == ItemSceneChange || change == ItemParentHasChanged) && isComponentComplete()) {
        m_measured = false; // the text may lay out differently there
        // The settings and the clock are looked up from this item's place in the tree, so a move
        // can put it under different ones.
        watchDependencies();
        inputsChanged();
    }
}

QDateTime FreshnessClusterItem::currentTime() const
{
    // The pointer is a QPointer, so a source that has been destroyed reads as null and the time
    // falls back to the nearest clock, then to the system clock.
    if (m_now) {
        return m_now->now();
    }
    return KorvoClock::nowOf(this).value_or(QDateTime::currentDateTime());
}

void FreshnessClusterItem::recompute()
{
    FreshnessLabels labels = freshnessLabels(m_status, m_lastUpdated.isValid() ? std::optional(m_lastUpdated) : std::nullopt,
                                             currentTime());
    // The m_measured test is needed besides the comparison: the constructor has already filled
    // m_labels, so the first Loading labels would compare equal and the widths would stay 0. Later
    // it skips the text layout and the signals when a tick yields the same words.
    if (m_measured && labels == m_labels && m_measuredFont == m_font)
        return;
    m_labels = std::move(labels);
    m_measured = true;
    m_measuredFont = m_font;
    // Measured like the text element that shows them, in the same place.
    const auto measureText = [this](const QString &text) {
        auto painter = paintedTextPainter(this, m_font, text, 1);
        painter->layout();
        return std::pair(painter->width(), painter->height());
    };
    const auto [fullWidth, fullHeight] = measureText(m_labels.full);
    m_fullWidth = fullWidth;
    m_textHeight = fullHeight;
    m_tightWidth = m_labels.tight ? measureText(*m_labels.tight).first : 0;
    // shownLabel and the widths notify through shownChanged, not this signal, so relayout() has to
    // follow for them to be read again.
    Q_EMIT labelsChanged();
    relayout();
}

void FreshnessClusterItem::inputsChanged()
{
    recompute();
    if (isComponentComplete()) {
        syncTimer();
    }
}

void FreshnessClusterItem::watchDependencies()
{
    auto *settings = KorvoMotionSettings::of(this);
    // Rewires only when the object differs. The old connection is cut first, so settings this item
    // has left can no longer start or stop its timer.
    if (settings != m_settings) {
        disconnect(m_settingsConnection);
        m_settings = settings;
        if (settings) {
            m_settingsConnection =
                connect(settings, &KorvoMotionSettings::disableAnimationsChanged, this, &FreshnessClusterItem::syncTimer);
        }
    }
    auto *clock = KorvoClock::nearest(this);
    if (clock != m_clock) {
        disconnect(m_clockConnection);
        m_clock = clock;
        if (clock) {
            m_clockConnection = connect(clock, &KorvoClock::nowChanged, this, &FreshnessClusterItem::refresh);
        }
    }
}

void FreshnessClusterItem::syncTimer()
{
    const bool disabled = m_settings && m_settings->disableAnimations();
    const bool wants = freshnessWantsTick(m_status, m_lastUpdated.isValid(), disabled) && m_tickerMode->enabled();
    // Taken before the timer is touched, so that tickingChanged fires only on a real change.
    const bool was = ticking();
    // A timer that is already running is left alone, so a new lastUpdated does not restart its ten
    // seconds.
    if (wants && !m_ticker) {
        m_ticker = new QTimer(this);
        m_ticker->setInterval(kFreshnessTickMs);
        connect(m_ticker, &QTimer::timeout, this, &FreshnessClusterItem::refresh);
        m_ticker->start();
    } else if (!wants && m_ticker) {
        delete m_ticker;
        m_ticker = nullptr;
    }
    if (was != ticking()) {
        Q_EMIT tickingChanged();
    }
}

void FreshnessClusterItem::relayout()
{
    // The implicit width follows the full form even while the tight one is shown; otherwise a
    // parent that sizes by it could never offer enough room to go back. With an indicator of 8 and
    // a full width of 100 it is 114; a given width of 90 leaves 76 and picks the tight form if
    // there is one. It is set before the form is chosen because it can change width() when no
    // explicit width is set.
    setImplicitSize(textX() + m_fullWidth, std::max(m_indicatorSide, m_textHeight));
    m_form = shownLabelForm(m_fullWidth, width() - textX(), m_labels.tight.has_value());
    Q_EMIT shownChanged();
}

} // namespace korvo::ds

#include "moc_freshnessclusteritem.cpp"
