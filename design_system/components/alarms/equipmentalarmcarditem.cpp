/*
 * Runs an equipment alarm card's animations and turns its inputs into the values the chrome draws.
 * An input setter that finds a real change stores it and calls inputChanged(), which tells the
 * bindings to read again. Two sources move the picture: a one-shot animation for erupt or de-glow,
 * sampled by frame(), and the breath clock, which delivers the glow's opacity. When lifecycle or
 * effects change, syncAmbient() must run before syncController(), because the second reads the
 * loop state that the first may alter. Erupting waits until the component is complete.
 */
#include "design_system/components/alarms/equipmentalarmcarditem.h"

#include "design_system/motion/ambientloop.h"
#include "design_system/motion/breathclock.h"
#include "design_system/motion/korvomotionsettings.h"
#include "design_system/motion/visiblestep.h"
#include "design_system/tokens/fernlomotion.h"

#include <QVariantAnimation>

#include <cmath>
#include <limits>

namespace korvo::ds {

namespace {

// Erupt: border 0–100 ms, bloom 100–400 ms, content 350–600 ms.
constexpr int kEqCardEruptMs = 700;

// Stores the value and returns true only if it differs, so that a binding which re-evaluates to
// the same result causes no signals.
template<typename T>
bool eqCardAssign(T &member, const T &value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

// NaN counts as equal to NaN here. With a plain ==, setting NaN over NaN would look like a change
// each time and notify for nothing.
bool eqCardSameDouble(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Up over one breath and back down over the next, in visible steps.
std::shared_ptr<const BreathCurve> equipmentBreathCurve()
{
    // Built on first use and then shared by all cards, so the curve is sampled once and not per
    // item.
    static const auto curve = std::make_shared<const BreathCurve>(
        sampleBreathSteps(2 * FernloMotion::standard().breath, [](double phase) {
            // The sampled period is two breaths long, while the opacity function counts one breath
            // as 1, hence the doubling: phase 0.25 becomes 0.5, halfway up, and 0.75 becomes 1.5,
            // halfway back down.
            return onVisibleStep(equipmentCardBreathOpacity(2 * phase), kEquipmentBreathLowOpacity);
        }));
    return curve;
}

} // namespace

EquipmentAlarmCardItem::EquipmentAlarmCardItem(QQuickItem *parent)
    : QQuickItem(parent)
    , m_limitValue(std::numeric_limits<double>::quiet_NaN())
    , m_loop(new AmbientLoop(this, AmbientPriority::AlarmBreath))
    , m_breath(new BreathSubscription(equipmentBreathCurve(), [this](double opacity) { setBreathOpacity(opacity); },
                                      this))
{
    // The loop can start or stop running without any input changing, so its signal has to
    // re-evaluate the breath as well.
    connect(m_loop, &AmbientLoop::runningChanged, this, &EquipmentAlarmCardItem::syncController);
}

EquipmentAlarmCardItem::~EquipmentAlarmCardItem()
{
    // The loop releases its ambient handle as it goes; stop the animations
    // first so that no tick lands on a half-destroyed card.
    m_breath->setActive(false);
    // stop() does not emit finished(), so the end handler stays out of the way; the animation is a
    // child of this item and is deleted with it.
    if (m_choreography)
        m_choreography->stop();
}

// Raises the revision before emitting, so bindings that read it already see the new number. The
// frame and glow signals follow because background, border and glow also depend on the lifecycle.
void EquipmentAlarmCardItem::inputChanged()
{
    ++m_revision;
    Q_EMIT revisionChanged();
    Q_EMIT inputsChanged();
    Q_EMIT frameChanged();
    Q_EMIT glowOpacityChanged();
}

void EquipmentAlarmCardItem::setEquipment(const QString &v)
{
    if (eqCardAssign(m_texts.equipment, v))
        inputChanged();
}

void EquipmentAlarmCardItem::setValueText(const QString &v)
{
    if (eqCardAssign(m_texts.valueText, v))
        inputChanged();
}

void EquipmentAlarmCardItem::setLimitText(const QString &v)
{
    if (eqCardAssign(m_texts.limitText, v))
        inputChanged();
}

void EquipmentAlarmCardItem::setSinceText(const QString &v)
{
    if (eqCardAssign(m_texts.sinceText, v))
        inputChanged();
}

void EquipmentAlarmCardItem::setDirection(BreachDirection v)
{
    if (eqCardAssign(m_texts.direction, v))
        inputChanged();
}

void EquipmentAlarmCardItem::setTrend(const QList<double> &v)
{
    // Compares sizes first, since std::equal walks the second list without checking its end. Gaps
    // stored as NaN compare as unchanged.
    if (m_trend.size() == v.size()
        && std::equal(m_trend.begin(), m_trend.end(), v.begin(), eqCardSameDouble))
        return;
    m_trend = v;
    inputChanged();
}

void EquipmentAlarmCardItem::setLimitValue(double v)
{
    if (eqCardSameDouble(m_limitValue, v))
        return;
    m_limitValue = v;
    inputChanged();
}

void EquipmentAlarmCardItem::setBreachIndex(int v)
{
    if (eqCardAssign(m_breachIndex, v))
        inputChanged();
}

QVariantList EquipmentAlarmCardItem::supporting() const
{
    QVariantList list;
    for (const SupportingMetric &metric : m_texts.supporting)
        list << metric.toMap();
    return list;
}

// Converts before comparing, so maps that yield the stored metrics cause no change signal. Order
// and count are kept.
void EquipmentAlarmCardItem::setSupporting(const QVariantList &v)
{
    QList<SupportingMetric> metrics;
    for (const QVariant &value : v)
        metrics << SupportingMetric::fromVariant(value);
    setSupportingMetrics(metrics);
}

void EquipmentAlarmCardItem::setSupportingMetrics(const QList<SupportingMetric> &v)
{
    if (eqCardAssign(m_texts.supporting, v))
        inputChanged();
}

void EquipmentAlarmCardItem::setLifecycle(AlarmLifecycle v)
{
    const AlarmLifecycle previous = m_texts.lifecycle;
    if (!eqCardAssign(m_texts.lifecycle, v))
        return;
    // Only the step from unacked to acked on a completed item fades out. A card created as acked
    // shows its final look at once, and so does a change made while animations are disabled.
    if (isComponentComplete() && previous == AlarmLifecycle::unacked && v == AlarmLifecycle::acked) {
        m_breath->setActive(false);
        if (!animationsDisabled())
            startChoreography(EquipmentCardChoreography::deGlow, FernloMotion::standard().stateChange);
    }
    syncAmbient();
    syncController();
    inputChanged();
}

void EquipmentAlarmCardItem::setAckLine(const QString &v)
{
    // An unset optional differs from any string, so the first call stores and notifies even for an
    // empty text.
    if (m_texts.ackLine == v)
        return;
    m_texts.ackLine = v;
    inputChanged();
}

void EquipmentAlarmCardItem::setArt(EquipmentType v)
{
    if (eqCardAssign(m_art, v))
        inputChanged();
}

void EquipmentAlarmCardItem::setOrnament(const QUrl &v)
{
    if (eqCardAssign(m_ornament, v))
        inputChanged();
}

void EquipmentAlarmCardItem::setCardScale(AlarmCardScale v)
{
    if (eqCardAssign(m_scale, v))
        inputChanged();
}

void EquipmentAlarmCardItem::setBadge(const QString &v)
{
    if (eqCardAssign(m_texts.badge, v))
        inputChanged();
}

void EquipmentAlarmCardItem::setStateLabel(const QString &v)
{
    if (eqCardAssign(m_stateLabel, v))
        inputChanged();
}

// Only stores the wish. The eruption starts from componentComplete() or from a later change of
// scene or parent.
void EquipmentAlarmCardItem::setErupt(bool v)
{
    if (eqCardAssign(m_erupt, v))
        inputChanged();
}

void EquipmentAlarmCardItem::setCardLayout(AlarmCardLayout v)
{
    if (eqCardAssign(m_layout, v))
        inputChanged();
}

void EquipmentAlarmCardItem::setMetric(const QString &v)
{
    if (m_texts.metric == v)
        return;
    m_texts.metric = v;
    inputChanged();
}

void EquipmentAlarmCardItem::setOnsetText(const QString &v)
{
    if (eqCardAssign(m_onsetText, v))
        inputChanged();
}

void EquipmentAlarmCardItem::setOpens(bool v)
{
    if (eqCardAssign(m_opens, v))
        inputChanged();
}

void EquipmentAlarmCardItem::setAcknowledges(bool v)
{
    if (eqCardAssign(m_acknowledges, v))
        inputChanged();
}

void EquipmentAlarmCardItem::setOpensPanel(bool v)
{
    if (eqCardAssign(m_opensPanel, v))
        inputChanged();
}

void EquipmentAlarmCardItem::setColors(const FernloColors &v)
{
    if (!eqCardAssign(m_colors, v))
        return;
    Q_EMIT themeChanged();
    // The background mixes in the surface colour and is notified by frameChanged, so themeChanged
    // alone would leave it stale. Colours play no part in text measuring, hence no new revision.
    Q_EMIT frameChanged();
}

void EquipmentAlarmCardItem::setEffects(const FernloEffects &v)
{
    if (!eqCardAssign(m_effects, v))
        return;
    syncAmbient();
    syncController();
    Q_EMIT themeChanged();
    // The full input notification is needed because textGlow depends on the effects but is
    // notified by inputsChanged.
    inputChanged();
}

void EquipmentAlarmCardItem::setTypography(const FernloTypography &v)
{
    if (!eqCardAssign(m_type, v))
        return;
    // Fonts change the measured widths, so the bindings that call the measuring functions must run
    // again.
    ++m_revision;
    Q_EMIT revisionChanged();
    Q_EMIT themeChanged();
}

QString EquipmentAlarmCardItem::semanticLabel() const { return EquipmentCardWords::semanticLabel(m_texts); }

QString EquipmentAlarmCardItem::semanticLabelWithMetric() const
{
    return EquipmentCardWords::semanticLabelWithMetric(m_texts);
}

QString EquipmentAlarmCardItem::breachArrow() const { return EquipmentCardWords::breachArrowPiece(m_texts); }

QString EquipmentAlarmCardItem::breachRest() const { return EquipmentCardWords::breachRestPiece(m_texts); }

bool EquipmentAlarmCardItem::limitPresent() const { return EquipmentCardWords::present(m_texts.limitText); }

bool EquipmentAlarmCardItem::sincePresent() const { return EquipmentCardWords::present(m_texts.sinceText); }

EquipmentCardChromeFrame EquipmentAlarmCardItem::frame() const
{
    // Stays empty without a running animation; the frame function then picks the resting value
    // itself.
    std::optional<double> t;
    if (m_choreography)
        t = m_choreography->currentValue().toDouble();
    return equipmentCardChromeFrame(m_kind, t, acked());
}

QColor EquipmentAlarmCardItem::background() const
{
    return equipmentCardBackground(m_colors.surface, m_effects.criticalEmphasis.fill, m_kind, frame(), acked());
}

QColor EquipmentAlarmCardItem::borderColor() const
{
    if (!m_effects.criticalEmphasis.border)
        return QColor(Qt::transparent);
    QColor color = m_effects.criticalEmphasis.border->color;
    // Scales the theme's own alpha: a border of alpha 0.5 at a ramp of 0.4 is drawn at 0.2.
    color.setAlphaF(float(color.alphaF() * frame().borderRamp));
    return color;
}

bool EquipmentAlarmCardItem::glowShown() const
{
    // The lifecycle is already acked while de-glow runs, so without the second test the glow would
    // vanish at once and leave nothing to fade.
    return m_effects.criticalEmphasis.hasGlow() && (!acked() || m_kind == EquipmentCardChoreography::deGlow);
}

double EquipmentAlarmCardItem::glowOpacity() const
{
    return equipmentCardGlowOpacity(m_kind, frame(), breathing(), m_breathOpacity);
}

QList<FernloBoxShadow> EquipmentAlarmCardItem::glowShadows() const
{
    if (!m_effects.criticalEmphasis.glow)
        return {};
    return m_effects.criticalEmphasis.glow->scaled(m_effects.intensity).toBoxShadows();
}

bool EquipmentAlarmCardItem::breathing() const
{
    return mayBreathe() && m_breath->active();
}

bool EquipmentAlarmCardItem::stackedWide(double width) const { return equipmentCardStackedWide(width); }

double EquipmentAlarmCardItem::wideEvidenceWidth(double width) const
{
    // Written as a negated >= so that a NaN width also takes the narrow arrangement.
    if (!(width >= kEquipmentCardWideWidth))
        return -1;
    const SplitBreachMeasures measures = measureSplitBreach(textEnvironmentOf(this), m_type, m_texts);
    // Maps the missing optional to -1, since 0 already stands for wide without evidence.
    return splitWideEvidenceWidth(width, measures.need(), m_trend.size()).value_or(-1);
}

void EquipmentAlarmCardItem::activateOpen()
{
    if (m_opens)
        Q_EMIT opened();
}

void EquipmentAlarmCardItem::activateAcknowledge()
{
    if (m_acknowledges && !acked())
        Q_EMIT acknowledged();
}

void EquipmentAlarmCardItem::activateOpenPanel()
{
    if (m_opensPanel)
        Q_EMIT panelOpened();
}

void EquipmentAlarmCardItem::componentComplete()
{
    // The base call comes first, as isComponentComplete() depends on it. The eruption is tried
    // before the final sync, so that the breath does not start underneath it.
    QQuickItem::componentComplete();
    m_loop->refresh();
    syncAmbient();
    maybeErupt();
    syncController();
}

void EquipmentAlarmCardItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // Changes before completion are skipped, because componentComplete() does the same work once
    // all initial properties are set.
    if ((change == ItemSceneChange || change == ItemParentHasChanged) && isComponentComplete()) {
        m_loop->refresh();
        maybeErupt();
        syncController();
    }
}

void EquipmentAlarmCardItem::syncAmbient()
{
    m_loop->setCondition(!acked() && m_effects.criticalEmphasis.hasGlow());
}

bool EquipmentAlarmCardItem::animationsDisabled() const
{
    const KorvoMotionSettings *settings = KorvoMotionSettings::of(this);
    // Without a settings object, animations count as enabled.
    return settings && settings->disableAnimations();
}

bool EquipmentAlarmCardItem::mayBreathe() const
{
    if (acked() || !m_effects.criticalEmphasis.hasGlow())
        return false;
    if (animationsDisabled() || m_kind == EquipmentCardChoreography::erupt)
        return false;
    // Granted, or free without a ledger; never while hidden.
    return m_loop->running();
}

void EquipmentAlarmCardItem::syncController()
{
    // Joining takes the clock's current step: every glow breathes in step.
    m_breath->setActive(mayBreathe());
    const bool now = breathing();
    // Signals only on a real flip, so this method may be called as often as needed.
    if (now != m_wasBreathing) {
        m_wasBreathing = now;
        Q_EMIT breathingChanged();
        Q_EMIT glowOpacityChanged();
    }
}

void EquipmentAlarmCardItem::setBreathOpacity(double opacity)
{
    if (m_breathOpacity == opacity)
        return;
    m_breathOpacity = opacity;
    // The step is stored in any case, but it only affects the drawn glow while breathing.
    if (breathing())
        Q_EMIT glowOpacityChanged();
}

void EquipmentAlarmCardItem::maybeErupt()
{
    if (m_erupted || !m_erupt)
        return;
    // Marked as used even if animations are disabled, so that enabling them later does not play a
    // late eruption.
    m_erupted = true;
    if (!animationsDisabled())
        startChoreography(EquipmentCardChoreography::erupt, kEqCardEruptMs);
}

void EquipmentAlarmCardItem::startChoreography(EquipmentCardChoreography kind, int length)
{
    if (m_choreography) {
        QVariantAnimation *old = m_choreography;
        // Cleared and disconnected before stopping, so that nothing from the old animation reaches
        // the new one. deleteLater() allows a restart from within one of its own signals.
        m_choreography = nullptr;
        disconnect(old, nullptr, this, nullptr);
        old->stop();
        old->deleteLater();
    }
    auto *animation = new QVariantAnimation(this);
    // Runs linearly from 0 to 1, so the value is the share of time elapsed: 350 ms into a 700 ms
    // eruption gives 0.5.
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(length);
    connect(animation, &QVariantAnimation::valueChanged, this, [this] {
        Q_EMIT frameChanged();
        Q_EMIT glowOpacityChanged();
    });
    connect(animation, &QAbstractAnimation::finished, this, [this, animation] {
        if (m_choreography != animation)
            return;
        m_choreography = nullptr;
        m_kind = EquipmentCardChoreography::none;
        animation->deleteLater();
        // With the kind back at none, a card that has just erupted may begin to breathe.
        syncController();
        Q_EMIT frameChanged();
        Q_EMIT glowOpacityChanged();
    });
    // Set before start(), which can emit synchronously: frame() must then already see the new
    // animation and kind.
    m_choreography = animation;
    m_kind = kind;
    animation->start();
    syncController();
    Q_EMIT frameChanged();
    Q_EMIT glowOpacityChanged();
}

} // namespace korvo::ds

#include "moc_equipmentalarmcarditem.cpp"
