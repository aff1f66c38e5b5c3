/*
 * Keeps the inputs, animation state and theme of one equipment alarm card and offers QML the
 * values derived from them. Derived values are worked out when read, so a binding stays right only
 * if the change behind it emits the signal named in its property. Setters, animation ticks and
 * breath steps therefore each end in the matching signals. User actions go the other way: the
 * activate methods check their flags and emit, but leave the lifecycle alone, so acknowledging
 * takes effect once the owner sets it.
 */
#pragma once

#include "design_system/art/equipmentart.h"
#include "design_system/components/alarms/equipmentalarmcard.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernloeffects.h"
#include "design_system/tokens/fernlotypography.h"

#include <QQuickItem>
#include <QUrl>
#include <limits>
#include <QtQml/qqmlregistration.h>

// Used only through pointers here, so a declaration is enough and the header stays light; the
// source file includes the full type.
class QVariantAnimation;

namespace korvo::ds {

class AmbientLoop;
class BreathSubscription;

// The state behind EquipmentAlarmCard.qml: its inputs, the choreography
// (erupt once when first shown, de-glow on acknowledgement), the breathing
// glow that runs only while the ambient-motion budget grants it, and what
// the chrome draws on each frame. The QML binds the theme in and lays out.
class EquipmentAlarmCardItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString equipment READ equipment WRITE setEquipment NOTIFY inputsChanged)
    Q_PROPERTY(QString valueText READ valueText WRITE setValueText NOTIFY inputsChanged)
    Q_PROPERTY(QString limitText READ limitText WRITE setLimitText RESET resetLimitText NOTIFY inputsChanged)
    Q_PROPERTY(QString sinceText READ sinceText WRITE setSinceText RESET resetSinceText NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::BreachDirectionNs::BreachDirection direction READ direction WRITE setDirection NOTIFY
                   inputsChanged)
    Q_PROPERTY(QList<double> trend READ trend WRITE setTrend NOTIFY inputsChanged)
    Q_PROPERTY(double limitValue READ limitValue WRITE setLimitValue RESET resetLimitValue NOTIFY inputsChanged)
    Q_PROPERTY(int breachIndex READ breachIndex WRITE setBreachIndex RESET resetBreachIndex NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList supporting READ supporting WRITE setSupporting NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::AlarmLifecycleNs::AlarmLifecycle lifecycle READ lifecycle WRITE setLifecycle NOTIFY
                   inputsChanged)
    Q_PROPERTY(QString ackLine READ ackLine WRITE setAckLine RESET resetAckLine NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::EquipmentTypeNs::EquipmentType art READ art WRITE setArt NOTIFY inputsChanged)
    Q_PROPERTY(QUrl ornament READ ornament WRITE setOrnament NOTIFY inputsChanged)
    // `scale` is taken by Item's transform.
    Q_PROPERTY(korvo::ds::AlarmCardScaleNs::AlarmCardScale cardScale READ cardScale WRITE setCardScale NOTIFY
                   inputsChanged)
    Q_PROPERTY(QString badge READ badge WRITE setBadge NOTIFY inputsChanged)
    Q_PROPERTY(QString stateLabel READ stateLabel WRITE setStateLabel NOTIFY inputsChanged)
    Q_PROPERTY(bool erupt READ erupt WRITE setErupt NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::AlarmCardLayoutNs::AlarmCardLayout layout READ cardLayout WRITE setCardLayout NOTIFY
                   inputsChanged)
    Q_PROPERTY(QString metric READ metric WRITE setMetric RESET resetMetric NOTIFY inputsChanged)
    Q_PROPERTY(QString onsetText READ onsetText WRITE setOnsetText RESET resetOnsetText NOTIFY inputsChanged)
    // The texts that may be absent reset to empty on undefined: a missing
    // text reads as empty, never as a failure.
    // The callbacks offered: a signal is only reachable while its flag is set.
    Q_PROPERTY(bool opens READ opens WRITE setOpens NOTIFY inputsChanged)
    Q_PROPERTY(bool acknowledges READ acknowledges WRITE setAcknowledges NOTIFY inputsChanged)
    Q_PROPERTY(bool opensPanel READ opensPanel WRITE setOpensPanel NOTIFY inputsChanged)
    // Theme, bound by the QML.
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloEffects effects READ effects WRITE setEffects NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloTypography typography READ typography WRITE setTypography NOTIFY themeChanged)

    // Derived.
    Q_PROPERTY(bool acked READ acked NOTIFY inputsChanged)
    Q_PROPERTY(bool flood READ flood NOTIFY themeChanged)
    Q_PROPERTY(QString semanticLabel READ semanticLabel NOTIFY inputsChanged)
    Q_PROPERTY(QString semanticLabelWithMetric READ semanticLabelWithMetric NOTIFY inputsChanged)
    Q_PROPERTY(QString breachArrow READ breachArrow NOTIFY inputsChanged)
    Q_PROPERTY(QString breachRest READ breachRest NOTIFY inputsChanged)
    Q_PROPERTY(QString splitArrow READ splitArrow NOTIFY inputsChanged)
    Q_PROPERTY(QString splitWord READ splitWord NOTIFY inputsChanged)
    Q_PROPERTY(bool limitPresent READ limitPresent NOTIFY inputsChanged)
    Q_PROPERTY(bool sincePresent READ sincePresent NOTIFY inputsChanged)
    Q_PROPERTY(QList<korvo::ds::SupportingMetric> supportingModel READ supportingModel NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::EquipmentCardChoreographyNs::EquipmentCardChoreography choreography READ choreography
                   NOTIFY frameChanged)
    Q_PROPERTY(double borderRamp READ borderRamp NOTIFY frameChanged)
    Q_PROPERTY(double bloom READ bloom NOTIFY frameChanged)
    Q_PROPERTY(double reveal READ reveal NOTIFY frameChanged)
    Q_PROPERTY(QColor background READ background NOTIFY frameChanged)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY frameChanged)
    Q_PROPERTY(bool glowShown READ glowShown NOTIFY frameChanged)
    Q_PROPERTY(double glowOpacity READ glowOpacity NOTIFY glowOpacityChanged)
    Q_PROPERTY(QList<korvo::ds::FernloBoxShadow> glowShadows READ glowShadows NOTIFY themeChanged)
    Q_PROPERTY(bool breathing READ breathing NOTIFY breathingChanged)
    Q_PROPERTY(bool textGlow READ textGlow NOTIFY inputsChanged)
    // Changes with every input or theme change: bindings that call the
    // measuring functions below read it so that they re-run.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    // Starts neither the eruption nor the breath; both wait for the component to be complete.
    explicit EquipmentAlarmCardItem(QQuickItem *parent = nullptr);
    ~EquipmentAlarmCardItem() override;

    [[nodiscard]] QString equipment() const { return m_texts.equipment; }
    void setEquipment(const QString &v);
    [[nodiscard]] QString valueText() const { return m_texts.valueText; }
    void setValueText(const QString &v);
    [[nodiscard]] QString limitText() const { return m_texts.limitText; }
    // Stored as given. An empty text or a lone dash makes limitPresent() false.
    void setLimitText(const QString &v);
    // Goes through the setter, as the other resets do, so clearing an already empty text emits
    // nothing.
    void resetLimitText() { setLimitText(QString()); }
    [[nodiscard]] QString sinceText() const { return m_texts.sinceText; }
    void setSinceText(const QString &v);
    void resetSinceText() { setSinceText(QString()); }
    [[nodiscard]] BreachDirection direction() const { return m_texts.direction; }
    void setDirection(BreachDirection v);
    [[nodiscard]] QList<double> trend() const { return m_trend; }
    void setTrend(const QList<double> &v);
    // NaN until a limit is set. Test it with isnan, since NaN is not equal even to itself.
    [[nodiscard]] double limitValue() const { return m_limitValue; }
    void setLimitValue(double v);
    // NaN and not 0, because 0 can be a real limit.
    void resetLimitValue() { setLimitValue(std::numeric_limits<double>::quiet_NaN()); }
    [[nodiscard]] int breachIndex() const { return m_breachIndex; }
    void setBreachIndex(int v);
    // -1 can never be a valid index, so it cannot be confused with the first point.
    void resetBreachIndex() { setBreachIndex(-1); }
    // Builds a new list of maps on each read; supportingModel() hands out the stored typed values
    // instead.
    [[nodiscard]] QVariantList supporting() const;
    [[nodiscard]] QList<SupportingMetric> supportingModel() const { return m_texts.supporting; }
    void setSupporting(const QVariantList &v);
    // The entry for typed metrics, in which setSupporting() ends too. The comparison goes by
    // position, so the same metrics in another order count as a change.
    void setSupportingMetrics(const QList<SupportingMetric> &v);
    [[nodiscard]] AlarmLifecycle lifecycle() const { return m_texts.lifecycle; }
    // The only input setter that can start a choreography by itself.
    void setLifecycle(AlarmLifecycle v);
    // A line that was never set reads as empty here; the difference survives only in texts().
    [[nodiscard]] QString ackLine() const { return m_texts.ackLine.value_or(QString()); }
    void setAckLine(const QString &v);
    void resetAckLine() { setAckLine(QString()); }
    [[nodiscard]] EquipmentType art() const { return m_art; }
    void setArt(EquipmentType v);
    [[nodiscard]] QUrl ornament() const { return m_ornament; }
    void setOrnament(const QUrl &v);
    [[nodiscard]] AlarmCardScale cardScale() const { return m_scale; }
    void setCardScale(AlarmCardScale v);
    [[nodiscard]] QString badge() const { return m_texts.badge; }
    void setBadge(const QString &v);
    [[nodiscard]] QString stateLabel() const { return m_stateLabel; }
    void setStateLabel(const QString &v);
    [[nodiscard]] bool erupt() const { return m_erupt; }
    void setErupt(bool v);
    [[nodiscard]] AlarmCardLayout cardLayout() const { return m_layout; }
    void setCardLayout(AlarmCardLayout v);
    [[nodiscard]] QString metric() const { return m_texts.metric.value_or(QString()); }
    void setMetric(const QString &v);
    void resetMetric() { setMetric(QString()); }
    [[nodiscard]] QString onsetText() const { return m_onsetText; }
    void setOnsetText(const QString &v);
    void resetOnsetText() { setOnsetText(QString()); }
    [[nodiscard]] bool opens() const { return m_opens; }
    void setOpens(bool v);
    [[nodiscard]] bool acknowledges() const { return m_acknowledges; }
    void setAcknowledges(bool v);
    [[nodiscard]] bool opensPanel() const { return m_opensPanel; }
    void setOpensPanel(bool v);
    [[nodiscard]] FernloColors colors() const { return m_colors; }
    void setColors(const FernloColors &v);
    [[nodiscard]] FernloEffects effects() const { return m_effects; }
    void setEffects(const FernloEffects &v);
    [[nodiscard]] FernloTypography typography() const { return m_type; }
    void setTypography(const FernloTypography &v);

    // Turns true as soon as the lifecycle is set, before the de-glow has run. Code that draws the
    // fade must also look at choreography().
    [[nodiscard]] bool acked() const { return m_texts.lifecycle == AlarmLifecycle::acked; }
    [[nodiscard]] bool flood() const { return m_effects.plainEmphasis(); }
    [[nodiscard]] QString semanticLabel() const;
    [[nodiscard]] QString semanticLabelWithMetric() const;
    [[nodiscard]] QString breachArrow() const;
    [[nodiscard]] QString breachRest() const;
    // Depends on the direction alone, whereas the stacked breachArrow() is worked out from all the
    // texts.
    [[nodiscard]] QString splitArrow() const { return EquipmentCardWords::splitArrowPiece(m_texts.direction); }
    [[nodiscard]] QString splitWord() const { return EquipmentCardWords::splitWordPiece(m_texts.direction); }
    [[nodiscard]] bool limitPresent() const;
    [[nodiscard]] bool sincePresent() const;
    // Back to none once the animation has finished, so it tells what is playing now and not what
    // was played.
    [[nodiscard]] EquipmentCardChoreography choreography() const { return m_kind; }
    // Computed anew on each call. Between two animation ticks the input is the same, so ramp,
    // bloom and reveal read one after another belong to the same moment.
    [[nodiscard]] EquipmentCardChromeFrame frame() const;
    [[nodiscard]] double borderRamp() const { return frame().borderRamp; }
    [[nodiscard]] double bloom() const { return frame().bloom; }
    [[nodiscard]] double reveal() const { return frame().reveal; }
    [[nodiscard]] QColor background() const;
    [[nodiscard]] QColor borderColor() const;
    [[nodiscard]] bool glowShown() const;
    [[nodiscard]] double glowOpacity() const;
    [[nodiscard]] QList<FernloBoxShadow> glowShadows() const;
    // Breathing now: it may breathe and the breath runs.
    [[nodiscard]] bool breathing() const;
    // The last step received from the clock, kept while the card is not breathing. For drawing use
    // glowOpacity(), which takes the choreography into account.
    [[nodiscard]] double breathOpacity() const { return m_breathOpacity; }
    // Goes out at once on acknowledgement, unlike the glow layer, which fades during de-glow.
    [[nodiscard]] bool textGlow() const { return !acked() && m_effects.hasCriticalTextGlow(); }
    // True once the single chance to erupt is used up, even if disabled animations kept it from
    // playing.
    [[nodiscard]] bool erupted() const { return m_erupted; }
    [[nodiscard]] int revision() const { return m_revision; }
    [[nodiscard]] AmbientLoop *ambientLoop() const { return m_loop; }
    [[nodiscard]] EquipmentCardTexts texts() const { return m_texts; }

    // The stacked body's arrangement for a body `width` wide.
    Q_INVOKABLE [[nodiscard]] bool stackedWide(double width) const;
    // The split body's evidence width for a body `width` wide: a width, 0
    // (wide without evidence), or -1 for the narrow arrangement.
    Q_INVOKABLE [[nodiscard]] double wideEvidenceWidth(double width) const;

    // Called by the QML's tap target, focus ring and buttons.
    Q_INVOKABLE void activateOpen();
    // Until the owner sets the lifecycle to acked, each further call emits again, so receivers
    // must cope with repeats.
    Q_INVOKABLE void activateAcknowledge();
    Q_INVOKABLE void activateOpenPanel();

Q_SIGNALS:
    // Shared by all inputs: one change makes the bindings on every input re-evaluate, which is why
    // the setters compare first.
    void inputsChanged();
    void themeChanged();
    // Emitted at the start, at each tick and at the end of a choreography, and also after input,
    // colour or effects changes, since the resting look depends on those.
    void frameChanged();
    // Kept apart from frameChanged so that a breath step updates only the opacity and does not
    // recompute background and border.
    void glowOpacityChanged();
    void breathingChanged();
    void revisionChanged();
    void opened();
    void acknowledged();
    void panelOpened();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    // Call it after the member is stored: directly connected receivers read the new value while
    // the signal is being emitted.
    void inputChanged();
    // Tells the loop whether this card wants to breathe at all, which takes an unacknowledged
    // alarm and a theme with a glow.
    void syncAmbient();
    // Brings the breath subscription in line with mayBreathe(). Call it after changing anything
    // that method reads, such as lifecycle, effects or choreography.
    void syncController();
    // Takes the length in milliseconds and replaces a running choreography. It does not check
    // whether animations are disabled; callers do that first.
    void startChoreography(EquipmentCardChoreography kind, int length);
    void maybeErupt();
    [[nodiscard]] bool animationsDisabled() const;
    // Permission only; breathing() also requires that the subscription is active. An eruption
    // withholds it, so the two never compete for the glow.
    [[nodiscard]] bool mayBreathe() const;
    void setBreathOpacity(double opacity);

    // Grouped in one struct because the spoken labels, breach pieces and split measuring take it
    // whole.
    EquipmentCardTexts m_texts;
    // The arrangement uses only the number of points, not their values.
    QList<double> m_trend;
    // Has no initialiser here; the constructor sets it to NaN, and any further constructor must do
    // so too.
    double m_limitValue;
    int m_breachIndex = -1;
    EquipmentType m_art = EquipmentType::genericIndustrial;
    QUrl m_ornament;
    AlarmCardScale m_scale = AlarmCardScale::standard;
    QString m_stateLabel;
    bool m_erupt = false;
    AlarmCardLayout m_layout = AlarmCardLayout::stacked;
    QString m_onsetText;
    bool m_opens = false;
    bool m_acknowledges = false;
    bool m_opensPanel = false;
    // Dark defaults give the drawing functions usable values before the QML has bound a theme.
    FernloColors m_colors = FernloColors::dark();
    FernloEffects m_effects = FernloEffects::forAppearance(AppearanceMode::dark);
    FernloTypography m_type = FernloTypography::scaled(1.0);

    EquipmentCardChoreography m_kind = EquipmentCardChoreography::none;
    // Null whenever m_kind is none. Both are set when a choreography starts and cleared when it
    // finishes, so change them together.
    QVariantAnimation *m_choreography = nullptr;
    AmbientLoop *m_loop = nullptr;
    BreathSubscription *m_breath = nullptr; // the glow's place on the breath clock
    // Starts at full strength, so the glow is not dimmed before the first step arrives.
    double m_breathOpacity = 1.0;
    bool m_erupted = false;
    // The state last announced by breathingChanged, kept so that syncController() can spot a flip.
    bool m_wasBreathing = false;
    // Only the fact that it changes matters, not the number. Inputs, effects and typography raise
    // it by one per change.
    int m_revision = 0;
};

} // namespace korvo::ds
