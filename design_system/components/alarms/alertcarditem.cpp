/*
 * Holds the inputs of one alert card and derives its frame, glow, spoken sentence and offered
 * actions from them, while running the entrance, the breath and the fade of the glow after an
 * acknowledgement. A setter stores its value, sends the change signals at once and queues a single
 * sync(). That compares the inputs with the snapshot of the previous sync to decide which
 * animation starts, then updates the ambient loop and the breath. Before completion nothing is
 * queued; componentComplete() takes the first snapshot and syncs directly.
 */
#include "design_system/components/alarms/alertcarditem.h"

#include "design_system/components/status/paintedtextpainter.h"
#include "design_system/motion/ambientloop.h"
#include "design_system/motion/breathclock.h"
#include "design_system/motion/korvomotionsettings.h"
#include "design_system/motion/visiblestep.h"
#include "design_system/tokens/fernlomotion.h"

#include <QAccessible>
#include <QEasingCurve>
#include <QMetaMethod>
#include <QVariantAnimation>

#include <cmath>

namespace korvo::ds {

namespace {

constexpr double kBreathLow = 0.7;

// The breath's eased opacity at phase p of one 4 s period: 0.7 up to 1.0 and back.
double alertCardBreathAt(double phase)
{
    static const QEasingCurve easeInOut = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return curve;
    }();
    // Keeps the fraction alone, so a phase of 1.25 counts as 0.25 and one of -0.25 as 0.75.
    const double p = phase - std::floor(phase);
    // Folds the period into a rise and a fall: phases 0.25 and 0.75 both give 0.5, which eases to
    // 0.5 and yields an opacity of about 0.85.
    const double t = p <= 0.5 ? p * 2 : 2 - p * 2;
    return kBreathLow + (1 - kBreathLow) * easeInOut.valueForProgress(t);
}

// One breath in and out: twice the 2 s of the motion set, in visible steps.
std::shared_ptr<const BreathCurve> alertCardBreathCurve()
{
    // Sampled once and shared by the cards' subscriptions, so a new card costs no new curve.
    static const auto curve = std::make_shared<const BreathCurve>(sampleBreathSteps(
        2 * FernloMotion::standard().breath, [](double phase) { return onVisibleStep(alertCardBreathAt(phase), kBreathLow); }));
    return curve;
}

} // namespace

AlertCardItem::AlertCardItem(QQuickItem *parent)
    : QQuickItem(parent)
    , m_breath(new BreathSubscription(alertCardBreathCurve(), [this](double) {
        // A step repaints the glow alone.
        if (breathing())
            Q_EMIT glowChanged();
    }, this))
    , m_loop(new AmbientLoop(this, AmbientPriority::AlarmBreath))
{
    // Whoever emits frameChanged thereby announces the glow as well. The breath's steps emit
    // glowChanged directly and so leave the frame alone.
    connect(this, &AlertCardItem::frameChanged, this, &AlertCardItem::glowChanged);
    // Whether the loop runs is one of the conditions of shouldBreathe(), so the subscription must
    // be brought in line when that changes.
    connect(m_loop, &AmbientLoop::runningChanged, this, [this] {
        syncBreath();
        Q_EMIT frameChanged();
    });
}

AlertCardItem::~AlertCardItem()
{
    // The loop releases the ambient handle with it; stop ticks first.
    m_breath->setActive(false);
    for (QVariantAnimation *animation : {m_entranceAnimation, m_deGlow}) {
        if (animation)
            animation->stop();
    }
}

// The value is stored before inputChanged(), which builds the spoken sentence from the members. An
// equal value sends no signal and queues no sync.
#define KORVO_ALERT_SETTER(Setter, member, Type)                                                                    \
    void AlertCardItem::Setter(Type value)                                                                          \
    {                                                                                                              \
        if (member == value)                                                                                       \
            return;                                                                                                \
        member = value;                                                                                            \
        inputChanged();                                                                                            \
    }

// The severity colours and the glow's shadows follow the severity as well
// as the theme, and announce themselves with the theme's signal.
void AlertCardItem::setSeverity(AlertSeverity value)
{
    if (m_severity == value)
        return;
    m_severity = value;
    Q_EMIT themeChanged();
    inputChanged();
}

KORVO_ALERT_SETTER(setLifecycle, m_lifecycle, AlertLifecycle)
KORVO_ALERT_SETTER(setName, m_name, const QString &)
KORVO_ALERT_SETTER(setSummary, m_summary, const QString &)
KORVO_ALERT_SETTER(setValueText, m_valueText, const QString &)
KORVO_ALERT_SETTER(setLimitText, m_limitText, const QString &)
KORVO_ALERT_SETTER(setBreachDirection, m_breachDirection, BreachDirection)
KORVO_ALERT_SETTER(setBreachIndex, m_breachIndex, int)
KORVO_ALERT_SETTER(setTimeText, m_timeText, const QString &)
KORVO_ALERT_SETTER(setAckText, m_ackText, const QString &)
KORVO_ALERT_SETTER(setShelvedText, m_shelvedText, const QString &)
KORVO_ALERT_SETTER(setMutedText, m_mutedText, const QString &)
KORVO_ALERT_SETTER(setLead, m_lead, bool)
KORVO_ALERT_SETTER(setEntrance, m_entranceInput, AlertEntrance)
KORVO_ALERT_SETTER(setVariant, m_variant, AlertCardVariant)
KORVO_ALERT_SETTER(setBreachPhrase, m_breachPhrase, const QString &)
KORVO_ALERT_SETTER(setWindowCaption, m_windowCaption, const QString &)
KORVO_ALERT_SETTER(setCrossingCaption, m_crossingCaption, const QString &)
KORVO_ALERT_SETTER(setEvidenceLabel, m_evidenceLabel, const QString &)
#undef KORVO_ALERT_SETTER

void AlertCardItem::setTrend(const QList<double> &value)
{
    // Compared value by value: a NaN sample on either side counts as a change.
    const bool same = value.size() == m_trend.size()
        && std::equal(value.begin(), value.end(), m_trend.begin(), [](double a, double b) { return a == b; });
    if (same)
        return;
    m_trend = value;
    inputChanged();
}

void AlertCardItem::setLimitValue(double value)
{
    // NaN stands for no limit and is unequal to itself, so without the second test a repeated NaN
    // would count as a change each time.
    if (m_limitValue == value || (std::isnan(m_limitValue) && std::isnan(value)))
        return;
    m_limitValue = value;
    inputChanged();
}

// Theme values do not touch the sentence or the offers, so this bypasses inputChanged(). A sync is
// still needed, because the loop's condition depends on the glow recipe.
#define KORVO_ALERT_THEME_SETTER(Setter, member, Type)                                                              \
    void AlertCardItem::Setter(const Type &value)                                                                   \
    {                                                                                                              \
        if (member == value)                                                                                       \
            return;                                                                                                \
        member = value;                                                                                            \
        Q_EMIT themeChanged();                                                                                     \
        Q_EMIT frameChanged();                                                                                     \
        scheduleSync();                                                                                            \
    }

KORVO_ALERT_THEME_SETTER(setColors, m_colors, FernloColors)
KORVO_ALERT_THEME_SETTER(setEffects, m_effects, FernloEffects)
KORVO_ALERT_THEME_SETTER(setElevation, m_elevation, FernloElevation)
KORVO_ALERT_THEME_SETTER(setSpacing, m_spacing, FernloSpacing)
#undef KORVO_ALERT_THEME_SETTER

void AlertCardItem::inputChanged()
{
    // The signals go out at once but the sync waits, so several setters in one turn are judged by
    // their net result: firing to acknowledged and back to firing starts no fade of the glow.
    announceIfLive();
    Q_EMIT inputsChanged();
    Q_EMIT offersChanged();
    Q_EMIT frameChanged();
    scheduleSync();
}

void AlertCardItem::announceIfLive()
{
    // Qt Quick 6.4 has no live regions: while critical and firing, a changed
    // sentence is raised as an alert event for assistive technology.
    const QString label = semanticsLabel();
    if (label == m_announced)
        return;
    // Remembered even when no event is raised. A sentence built during creation or while the card
    // is not live is therefore not raised later unless it changes again.
    m_announced = label;
    if (isComponentComplete() && liveRegion()) {
        QAccessibleEvent event(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    }
}

bool AlertCardItem::hasEvidence() const { return !m_trend.isEmpty() && !std::isnan(m_limitValue); }

QString AlertCardItem::shownLimitText() const { return alertTextPresent(m_limitText) ? m_limitText : QString(); }

QString AlertCardItem::bigValueCaption() const { return alertBigValueCaption(m_breachDirection, m_breachPhrase); }

QString AlertCardItem::semanticsLabel() const
{
    // The values are matched by position, so their order must follow the fields of the input
    // struct.
    return alertCardSemanticsLabel({m_severity, m_lifecycle, m_name, m_shelvedText, m_mutedText, m_variant,
                                    m_valueText, m_limitText, m_breachDirection, m_breachPhrase});
}

// A callback counts as given once its signal has at least one receiver. Connecting a handler is
// thus what makes a control appear, and a connection made merely to observe the signal counts too.
bool AlertCardItem::given(void (AlertCardItem::*signal)()) const
{
    return isSignalConnected(QMetaMethod::fromSignal(signal));
}

AlertActionInputs AlertCardItem::actionInputs() const
{
    // Seven neighbouring booleans matched by position: swapping two would still compile and offer
    // the wrong controls.
    return {m_lifecycle,
            shelved(),
            muted(),
            given(&AlertCardItem::acknowledge),
            given(&AlertCardItem::shelve),
            given(&AlertCardItem::unshelve),
            given(&AlertCardItem::mute),
            given(&AlertCardItem::unmute)};
}

bool AlertCardItem::openOffered() const { return given(&AlertCardItem::open); }

bool AlertCardItem::evidenceLinkOffered() const
{
    return alertTextPresent(m_evidenceLabel) && given(&AlertCardItem::openEvidence);
}

AlertCardFrame AlertCardItem::frame() const
{
    return alertCardFrame(m_severity, m_lifecycle, m_colors, m_effects, m_elevation, entranceFactors());
}

// The current state's counterpart of the bloomed test in sync(), which asks the same three
// questions of the previous snapshot. The two must stay alike.
bool AlertCardItem::blooms() const
{
    return m_severity == AlertSeverity::critical && m_lifecycle == AlertLifecycle::firing && m_lead;
}

// Acknowledging ends blooms(), so the running fade is what keeps the glow present until it is
// done. A resolved card loses its glow at once, even during that fade.
bool AlertCardItem::glowPresent() const { return hasGlowRecipe() && (blooms() || deGlowRunning()) && !resolved(); }

QList<FernloBoxShadow> AlertCardItem::glowShadows() const
{
    // The recipe is dereferenced below, so it must be known to exist.
    if (!hasGlowRecipe())
        return {};
    return m_effects.criticalEmphasis.glow->scaled(m_effects.intensity * kAlertGlowHeadroom).toBoxShadows();
}

double AlertCardItem::glowStrength() const
{
    if (!glowPresent())
        return 0;
    const AlertEntranceFactors f = entranceFactors();
    double strength = f.swell * f.beat;
    if (breathing())
        strength *= breathOpacity();
    if (m_deGlow)
        strength *= 1 - m_deGlow->currentValue().toDouble();
    return strength;
}

AlertEntranceFactors AlertCardItem::entranceFactors() const
{
    if (!m_entranceAnimation)
        return {};
    return alertEntranceFactors(m_runningEntrance, m_entranceAnimation->currentValue().toDouble());
}

// The subscription is switched in syncBreath(), which can run a turn after an input changed.
// Asking shouldBreathe() as well keeps a card that has just stopped blooming from still breathing
// in between.
bool AlertCardItem::breathing() const { return m_breath->active() && shouldBreathe(); }

double AlertCardItem::breathOpacity() const { return m_breath->active() ? m_breath->value() : 1.0; }

AmbientHandle *AlertCardItem::ambientHandle() const { return m_loop->handle(); }

// Only emits the matching signal; the card's own lifecycle and texts stay as they are until the
// owner sets them.
void AlertCardItem::invoke(AlertCardActionKind kind)
{
    switch (kind) {
    case AlertCardActionKind::acknowledge:
        Q_EMIT acknowledge();
        return;
    case AlertCardActionKind::shelve:
        Q_EMIT shelve();
        return;
    case AlertCardActionKind::unshelve:
        Q_EMIT unshelve();
        return;
    case AlertCardActionKind::mute:
        Q_EMIT mute();
        return;
    case AlertCardActionKind::unmute:
        Q_EMIT unmute();
        return;
    }
}

double AlertCardItem::bodyInset(double contentWidth) const
{
    return alertCardBodyInset(m_variant, contentWidth, m_spacing);
}

AlertFocusWidthClass AlertCardItem::focusWidthClass(double width) const
{
    return alertFocusWidthClass(width, m_spacing.unit);
}

double AlertCardItem::evidenceHeight(double width) const
{
    return alertFocusEvidenceHeight(focusWidthClass(width), m_spacing.unit);
}

bool AlertCardItem::quietSideBySide(int count, double widerButton, double offered) const
{
    return alertQuietActionsSideBySide(count, widerButton, offered, m_spacing.unit);
}

// Returns one width per action in the same order, which rowActionLines() relies on when it turns
// indexes back into actions. The labels are laid out by the text painter to get their width.
QList<double> AlertCardItem::rowButtonWidths(const QList<AlertCardAction> &actions,
                                             const FernloTextStyle &labelStyle) const
{
    const TextEnvironment environment = textEnvironmentOf(this);
    QList<double> widths;
    for (const AlertCardAction &action : actions) {
        auto painter = paintedTextPainter(environment, labelStyle.font(), action.label, 1);
        painter->layout();
        widths.append(alertRowButtonWidth(action, painter->width(), m_spacing.unit));
    }
    return widths;
}

QVariantList AlertCardItem::rowActionLines(const QVariantList &actions, const FernloTextStyle &labelStyle,
                                           double available) const
{
    const QList<AlertCardAction> list = alertActionsFromVariant(actions);
    QVariantList lines;
    for (const QList<int> &line : alertFlowLines(rowButtonWidths(list, labelStyle), available, m_spacing.unit)) {
        QList<AlertCardAction> members;
        for (int index : line)
            members.append(list[index]);
        // Wrapped in a QVariant so that the line is appended as one nested entry. A bare
        // QVariantList would be joined on, and lines of two and one actions would become three
        // entries instead of two.
        lines.append(QVariant(alertActionsToVariant(members)));
    }
    return lines;
}

double AlertCardItem::rowActionsWidth(const QVariantList &actions, const FernloTextStyle &labelStyle) const
{
    const QList<double> widths = rowButtonWidths(alertActionsFromVariant(actions), labelStyle);
    double total = 0;
    for (double w : widths)
        total += w;
    // One unit goes between neighbours: widths of 60, 50 and 40 with a unit of 4 give 150 + 8 =
    // 158. The test for empty avoids a negative gap.
    return widths.isEmpty() ? 0 : total + m_spacing.unit * double(widths.size() - 1);
}

void AlertCardItem::componentComplete()
{
    QQuickItem::componentComplete();
    m_motion = KorvoMotionSettings::of(this);
    if (m_motion) {
        connect(m_motion, &KorvoMotionSettings::disableAnimationsChanged, this, &AlertCardItem::scheduleSync);
    }
    m_loop->refresh();
    // Set before the entrance is tried, since maybeStartEntrance() and scheduleSync() both return
    // early until then.
    m_attached = true;
    m_announced = semanticsLabel();
    // The first build: nothing before it to compare with.
    m_last = {m_severity, m_lifecycle, m_lead, m_entranceInput};
    // Called directly, because the snapshot just taken equals the inputs and sync() will see no
    // entrance newly asked for. For the same reason a card created as acknowledged does not start
    // by fading a glow it never had.
    maybeStartEntrance();
    sync();
    emitOffers();
}

void AlertCardItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // Earlier changes of scene or parent need no handling, as componentComplete() refreshes the
    // loop itself.
    if ((change == ItemSceneChange || change == ItemParentHasChanged) && isComponentComplete()) {
        m_loop->refresh();
        scheduleSync();
    }
}

// Called for a connection to any signal of the item, not just the callbacks. The announcement is
// queued so that offersChanged is not emitted from within the connect call.
void AlertCardItem::connectNotify(const QMetaMethod &signal)
{
    QQuickItem::connectNotify(signal);
    if (isComponentComplete())
        QMetaObject::invokeMethod(this, &AlertCardItem::emitOffers, Qt::QueuedConnection);
}

void AlertCardItem::disconnectNotify(const QMetaMethod &signal)
{
    QQuickItem::disconnectNotify(signal);
    if (isComponentComplete())
        QMetaObject::invokeMethod(this, &AlertCardItem::emitOffers, Qt::QueuedConnection);
}

void AlertCardItem::emitOffers() { Q_EMIT offersChanged(); }

bool AlertCardItem::animationsDisabled() const { return m_motion && m_motion->disableAnimations(); }

void AlertCardItem::scheduleSync()
{
    // Keeps at most one call queued by this function. Before completion the request is dropped,
    // since componentComplete() syncs anyway.
    if (m_syncQueued || !m_attached)
        return;
    m_syncQueued = true;
    QMetaObject::invokeMethod(this, &AlertCardItem::sync, Qt::QueuedConnection);
}

// Does not withdraw a sync already queued; that one still arrives and compares with the snapshot
// taken here.
void AlertCardItem::syncNow() { sync(); }

void AlertCardItem::sync()
{
    // Cleared first, so that an input changed by a handler during this run can queue another sync.
    m_syncQueued = false;
    const Snapshot previous = m_last;
    m_last = {m_severity, m_lifecycle, m_lead, m_entranceInput};

    // An entrance asked for after the card was shown plays then; a switch
    // between arrival and erupt does not replay it.
    if (previous.entrance == AlertEntrance::none && m_entranceInput != AlertEntrance::none) {
        // Allows a replay once the input has passed through none. A none set and replaced within
        // one turn is not seen here.
        m_entranceStarted = false;
        maybeStartEntrance();
    }
    // Read from the old snapshot, because blooms() already answers for the new inputs.
    const bool bloomed = previous.severity == AlertSeverity::critical
        && previous.lifecycle == AlertLifecycle::firing && previous.lead;
    if (bloomed && m_lifecycle == AlertLifecycle::acknowledged)
        startDeGlow();

    // The order matters: the loop gets its condition, then refreshes, and only then can
    // syncBreath() read whether it runs.
    m_loop->setCondition(blooms() && hasGlowRecipe());
    m_loop->refresh();
    syncBreath();
    Q_EMIT frameChanged();
}

void AlertCardItem::maybeStartEntrance()
{
    if (!m_attached || m_entranceStarted || m_entranceInput == AlertEntrance::none)
        return;
    // Marked before the check for disabled animations, so enabling them later does not play an
    // entrance long after the card appeared.
    m_entranceStarted = true;
    if (animationsDisabled())
        return; // counts as played
    if (m_entranceAnimation) {
        m_entranceAnimation->stop();
        m_entranceAnimation->deleteLater();
    }
    // Kept apart from the input, so a new input value does not alter the curve of an entrance
    // already playing.
    m_runningEntrance = m_entranceInput;
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(alertEntranceDuration(m_runningEntrance));
    connect(animation, &QVariantAnimation::valueChanged, this, &AlertCardItem::frameChanged);
    // The pointer is compared because a replay may have put a newer animation in its place, which
    // must not be cleared here. The breath is held back during an entrance, so its end has to sync
    // it again.
    connect(animation, &QAbstractAnimation::finished, this, [this, animation] {
        if (m_entranceAnimation == animation) {
            m_entranceAnimation = nullptr;
            m_runningEntrance = AlertEntrance::none;
        }
        animation->deleteLater();
        syncBreath();
        Q_EMIT frameChanged();
    });
    // Stored before start(), so that a handler of the first step already finds it in
    // entranceFactors().
    m_entranceAnimation = animation;
    animation->start();
    syncBreath();
}

void AlertCardItem::startDeGlow()
{
    // Taken off first, so that the fade alone lowers the glow from here on.
    m_breath->setActive(false);
    if (m_deGlow) {
        QVariantAnimation *old = m_deGlow;
        m_deGlow = nullptr;
        old->stop();
        old->deleteLater();
    }
    // With no fade set, glowPresent() turns false and the glow is gone at once.
    if (animationsDisabled())
        return;
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(FernloMotion::standard().stateChange);
    connect(animation, &QVariantAnimation::valueChanged, this, &AlertCardItem::frameChanged);
    // Clearing the pointer is what ends glowPresent(); the frameChanged after it lets the glow be
    // removed. A fade replaced by a newer one leaves that one in place.
    connect(animation, &QAbstractAnimation::finished, this, [this, animation] {
        if (m_deGlow == animation)
            m_deGlow = nullptr;
        animation->deleteLater();
        Q_EMIT frameChanged();
    });
    m_deGlow = animation;
    animation->start();
}

// Each condition needs a path that leads to syncBreath() when it changes: inputs, theme and motion
// settings go through sync(), the entrance through its start and finish, the loop through
// runningChanged. A new condition needs one too.
bool AlertCardItem::shouldBreathe() const
{
    return blooms() && hasGlowRecipe() && !animationsDisabled() && !entranceRunning() && m_loop->running();
}

void AlertCardItem::syncBreath()
{
    // Noted before the switch, so frameChanged goes out only if this call itself starts or ends
    // the breathing.
    const bool was = breathing();
    // Joining takes the clock's current step: every glow breathes in step.
    m_breath->setActive(shouldBreathe());
    if (was != breathing())
        Q_EMIT frameChanged();
}

} // namespace korvo::ds

#include "moc_alertcarditem.cpp"
