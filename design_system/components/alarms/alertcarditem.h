/*
 * Holds the state of one alert card and answers QML's questions about what to draw, say and offer.
 * The derived values defined inline are not stored: each read computes them from the input
 * members, through the functions of alertcardlook.h, so a binding is only as fresh as the last
 * notify signal of its property. Those signals sort the readers into groups: inputs, theme,
 * offers, frame and glow. The action signals serve twice, as requests to the card's owner and as
 * the test of whether an action is offered at all. The private half keeps what a pure computation
 * cannot: the last snapshot, the running animations and the queued rebuild.
 */
#pragma once

#include "design_system/components/alarms/alertcardlook.h"
#include "design_system/motion/ambientmotionledger.h"

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <limits>

class QVariantAnimation;

namespace korvo::ds {

// Used here only as pointer targets, so a name is enough; code that calls into these types has to
// include their headers itself.
class AmbientLoop;
class BreathSubscription;
class KorvoMotionSettings;

// The state and decisions of one alert card: its inputs (display texts and
// the theme's token sets), the frame's colours, the entrance, the breathing
// glow of the lead critical alarm and its fade on acknowledgement, the
// offered actions and the spoken label. AlertCard.qml draws the frame and
// the body from it. A callback is offered when the signal of its name has a
// handler (onAcknowledge, onShelve, ...). Input changes are taken up together
// on the next turn of the event loop, as one rebuild.
class AlertCardItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ds::AlertSeverityNs::AlertSeverity severity READ severity WRITE setSeverity NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::AlertLifecycleNs::AlertLifecycle lifecycle READ lifecycle WRITE setLifecycle NOTIFY
                   inputsChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY inputsChanged)
    Q_PROPERTY(QString summary READ summary WRITE setSummary NOTIFY inputsChanged)
    Q_PROPERTY(QString valueText READ valueText WRITE setValueText NOTIFY inputsChanged)
    Q_PROPERTY(QString limitText READ limitText WRITE setLimitText NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::BreachDirectionNs::BreachDirection breachDirection READ breachDirection WRITE
                   setBreachDirection NOTIFY inputsChanged)
    Q_PROPERTY(QList<double> trend READ trend WRITE setTrend NOTIFY inputsChanged)
    Q_PROPERTY(double limitValue READ limitValue WRITE setLimitValue NOTIFY inputsChanged)
    Q_PROPERTY(int breachIndex READ breachIndex WRITE setBreachIndex NOTIFY inputsChanged)
    Q_PROPERTY(QString timeText READ timeText WRITE setTimeText NOTIFY inputsChanged)
    Q_PROPERTY(QString ackText READ ackText WRITE setAckText NOTIFY inputsChanged)
    Q_PROPERTY(QString shelvedText READ shelvedText WRITE setShelvedText NOTIFY inputsChanged)
    Q_PROPERTY(QString mutedText READ mutedText WRITE setMutedText NOTIFY inputsChanged)
    Q_PROPERTY(bool lead READ lead WRITE setLead NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::AlertEntranceNs::AlertEntrance entrance READ entrance WRITE setEntrance NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::AlertCardVariantNs::AlertCardVariant variant READ variant WRITE setVariant NOTIFY
                   inputsChanged)
    Q_PROPERTY(QString breachPhrase READ breachPhrase WRITE setBreachPhrase NOTIFY inputsChanged)
    Q_PROPERTY(QString windowCaption READ windowCaption WRITE setWindowCaption NOTIFY inputsChanged)
    Q_PROPERTY(QString crossingCaption READ crossingCaption WRITE setCrossingCaption NOTIFY inputsChanged)
    Q_PROPERTY(QString evidenceLabel READ evidenceLabel WRITE setEvidenceLabel NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloEffects effects READ effects WRITE setEffects NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloElevation elevation READ elevation WRITE setElevation NOTIFY themeChanged)
    Q_PROPERTY(korvo::ds::FernloSpacing spacing READ spacing WRITE setSpacing NOTIFY themeChanged)

    Q_PROPERTY(bool firing READ firing NOTIFY inputsChanged)
    Q_PROPERTY(bool acknowledged READ acknowledged NOTIFY inputsChanged)
    Q_PROPERTY(bool resolved READ resolved NOTIFY inputsChanged)
    Q_PROPERTY(bool shelved READ shelved NOTIFY inputsChanged)
    Q_PROPERTY(bool muted READ muted NOTIFY inputsChanged)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY inputsChanged)
    Q_PROPERTY(bool hasEvidence READ hasEvidence NOTIFY inputsChanged)
    Q_PROPERTY(bool hasAck READ hasAck NOTIFY inputsChanged)
    Q_PROPERTY(bool hasTime READ hasTime NOTIFY inputsChanged)
    Q_PROPERTY(QString shownLimitText READ shownLimitText NOTIFY inputsChanged)
    Q_PROPERTY(QString bigValueCaption READ bigValueCaption NOTIFY inputsChanged)
    Q_PROPERTY(QColor severityColor READ severityColor NOTIFY themeChanged)
    Q_PROPERTY(QColor severityTextColor READ severityTextColor NOTIFY themeChanged)
    Q_PROPERTY(QString semanticsLabel READ semanticsLabel NOTIFY inputsChanged)
    Q_PROPERTY(bool liveRegion READ liveRegion NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList rowActions READ rowActionsList NOTIFY offersChanged)
    Q_PROPERTY(QVariantList quietActions READ quietActionsList NOTIFY offersChanged)
    Q_PROPERTY(QVariantList focusActions READ focusActionsList NOTIFY offersChanged)
    Q_PROPERTY(QString severityWord READ severityWord NOTIFY inputsChanged)
    Q_PROPERTY(QString lifecycleWord READ lifecycleWord NOTIFY inputsChanged)
    Q_PROPERTY(QString startedText READ startedText NOTIFY inputsChanged)
    Q_PROPERTY(QString evidenceLinkLabel READ evidenceLinkLabel NOTIFY inputsChanged)
    Q_PROPERTY(bool acknowledgeOffered READ acknowledgeOffered NOTIFY offersChanged)
    Q_PROPERTY(bool openOffered READ openOffered NOTIFY offersChanged)
    Q_PROPERTY(bool evidenceLinkOffered READ evidenceLinkOffered NOTIFY offersChanged)

    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY frameChanged)
    Q_PROPERTY(double borderWidth READ borderWidth NOTIFY frameChanged)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY frameChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY frameChanged)
    Q_PROPERTY(double accentWidth READ accentWidth NOTIFY frameChanged)
    Q_PROPERTY(double bodyOpacity READ bodyOpacity NOTIFY frameChanged)
    Q_PROPERTY(bool glowPresent READ glowPresent NOTIFY frameChanged)
    Q_PROPERTY(QList<korvo::ds::FernloBoxShadow> glowShadows READ glowShadows NOTIFY themeChanged)
    Q_PROPERTY(double glowOpacity READ glowOpacity NOTIFY glowChanged)
    Q_PROPERTY(bool breathing READ breathing NOTIFY frameChanged)
    Q_PROPERTY(bool entranceRunning READ entranceRunning NOTIFY frameChanged)
    Q_PROPERTY(bool deGlowRunning READ deGlowRunning NOTIFY frameChanged)

public:
    // As with any QQuickItem, the parent becomes both the QObject owner and the visual parent. The
    // default argument is needed for QML, which creates the item without arguments.
    explicit AlertCardItem(QQuickItem *parent = nullptr);
    ~AlertCardItem() override;

    [[nodiscard]] AlertSeverity severity() const { return m_severity; }
    void setSeverity(AlertSeverity value);
    [[nodiscard]] AlertLifecycle lifecycle() const { return m_lifecycle; }
    void setLifecycle(AlertLifecycle value);
    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString &value);
    [[nodiscard]] QString summary() const { return m_summary; }
    void setSummary(const QString &value);
    [[nodiscard]] QString valueText() const { return m_valueText; }
    void setValueText(const QString &value);
    [[nodiscard]] QString limitText() const { return m_limitText; }
    void setLimitText(const QString &value);
    [[nodiscard]] BreachDirection breachDirection() const { return m_breachDirection; }
    void setBreachDirection(BreachDirection value);
    // Returned by value, which stays cheap because QList shares its data until one of the copies
    // is written to.
    [[nodiscard]] QList<double> trend() const { return m_trend; }
    void setTrend(const QList<double> &value);
    // NaN: no limit.
    [[nodiscard]] double limitValue() const { return m_limitValue; }
    // NaN compares unequal even to itself, so a test for an unchanged value with == alone would
    // count NaN after NaN as a change.
    void setLimitValue(double value);
    // -1: none.
    [[nodiscard]] int breachIndex() const { return m_breachIndex; }
    void setBreachIndex(int value);
    [[nodiscard]] QString timeText() const { return m_timeText; }
    void setTimeText(const QString &value);
    [[nodiscard]] QString ackText() const { return m_ackText; }
    void setAckText(const QString &value);
    [[nodiscard]] QString shelvedText() const { return m_shelvedText; }
    void setShelvedText(const QString &value);
    [[nodiscard]] QString mutedText() const { return m_mutedText; }
    void setMutedText(const QString &value);
    [[nodiscard]] bool lead() const { return m_lead; }
    void setLead(bool value);
    // The entrance asked for, not one in progress; entranceRunning() answers the latter.
    [[nodiscard]] AlertEntrance entrance() const { return m_entranceInput; }
    void setEntrance(AlertEntrance value);
    [[nodiscard]] AlertCardVariant variant() const { return m_variant; }
    void setVariant(AlertCardVariant value);
    [[nodiscard]] QString breachPhrase() const { return m_breachPhrase; }
    void setBreachPhrase(const QString &value);
    [[nodiscard]] QString windowCaption() const { return m_windowCaption; }
    void setWindowCaption(const QString &value);
    [[nodiscard]] QString crossingCaption() const { return m_crossingCaption; }
    void setCrossingCaption(const QString &value);
    [[nodiscard]] QString evidenceLabel() const { return m_evidenceLabel; }
    void setEvidenceLabel(const QString &value);
    [[nodiscard]] FernloColors colors() const { return m_colors; }
    void setColors(const FernloColors &value);
    [[nodiscard]] FernloEffects effects() const { return m_effects; }
    void setEffects(const FernloEffects &value);
    [[nodiscard]] FernloElevation elevation() const { return m_elevation; }
    void setElevation(const FernloElevation &value);
    [[nodiscard]] FernloSpacing spacing() const { return m_spacing; }
    void setSpacing(const FernloSpacing &value);

    // The lifecycle holds one value at a time, so this and the next two exclude each other.
    [[nodiscard]] bool firing() const { return m_lifecycle == AlertLifecycle::firing; }
    [[nodiscard]] bool acknowledged() const { return m_lifecycle == AlertLifecycle::acknowledged; }
    [[nodiscard]] bool resolved() const { return m_lifecycle == AlertLifecycle::resolved; }
    // Not a lifecycle value: this looks only at the text, so a card can be firing, shelved and
    // muted at once. An empty text or a lone em dash means not shelved; any other text, such as
    // "until 14:00", means shelved.
    [[nodiscard]] bool shelved() const { return alertTextPresent(m_shelvedText); }
    [[nodiscard]] bool muted() const { return alertTextPresent(m_mutedText); }
    [[nodiscard]] bool hasValue() const { return alertTextPresent(m_valueText); }
    [[nodiscard]] bool hasEvidence() const;
    // Acknowledged with an attribution to show.
    [[nodiscard]] bool hasAck() const { return acknowledged() && alertTextPresent(m_ackText); }
    // Tests for empty only. A lone em dash therefore counts as a time here, while hasValue() would
    // treat the same text as missing.
    [[nodiscard]] bool hasTime() const { return !m_timeText.isEmpty(); }
    // The limit as shown: empty when none was given.
    [[nodiscard]] QString shownLimitText() const;
    [[nodiscard]] QString bigValueCaption() const;
    // Depends on the severity as well as on the palette, yet the property notifies through
    // themeChanged. QML bindings therefore read it again on that signal and not on inputsChanged.
    [[nodiscard]] QColor severityColor() const { return alertSeverityColor(m_severity, m_colors); }
    [[nodiscard]] QColor severityTextColor() const { return alertSeverityTextColor(m_severity, m_colors); }
    [[nodiscard]] QString semanticsLabel() const;
    // Critical and firing: changes are announced.
    [[nodiscard]] bool liveRegion() const { return m_severity == AlertSeverity::critical && firing(); }
    // The list depends on the lifecycle and on the shelved and muted state as well as on the
    // connected handlers. QML bindings on it go stale unless offersChanged follows a change in any
    // of these.
    [[nodiscard]] QList<AlertCardAction> rowActions() const { return alertRowActions(actionInputs()); }
    [[nodiscard]] QList<AlertCardAction> quietActions() const { return alertFocusQuietActions(actionInputs()); }
    [[nodiscard]] QList<AlertCardAction> focusActions() const { return alertFocusActions(actionInputs()); }
    [[nodiscard]] QString severityWord() const { return alertSeverityCapsWord(m_severity); }
    [[nodiscard]] QString lifecycleWord() const { return alertLifecycleWord(m_lifecycle); }
    // "Started " and the time text.
    [[nodiscard]] QString startedText() const { return QStringLiteral("Started ") + m_timeText; }
    // The evidence link's spoken label: "Open " and the panel's label.
    [[nodiscard]] QString evidenceLinkLabel() const { return QStringLiteral("Open ") + m_evidenceLabel; }
    // The three list getters from here wrap the typed lists for the QML properties; C++ callers
    // can use the typed ones and spare the conversion.
    [[nodiscard]] QVariantList rowActionsList() const { return alertActionsToVariant(rowActions()); }
    [[nodiscard]] QVariantList quietActionsList() const { return alertActionsToVariant(quietActions()); }
    [[nodiscard]] QVariantList focusActionsList() const { return alertActionsToVariant(focusActions()); }
    // Takes both a firing lifecycle and a handler; a connected handler alone does not offer the
    // action on an acknowledged or resolved card.
    [[nodiscard]] bool acknowledgeOffered() const { return alertAcknowledgeOffered(actionInputs()); }
    [[nodiscard]] bool openOffered() const;
    [[nodiscard]] bool evidenceLinkOffered() const;

    // The six getters below each call this and keep a single field, so a redraw that reads them
    // all builds the frame six times. It has to stay cheap and free of side effects.
    [[nodiscard]] AlertCardFrame frame() const;
    [[nodiscard]] QColor backgroundColor() const { return frame().background; }
    [[nodiscard]] double borderWidth() const { return frame().borderWidth; }
    [[nodiscard]] QColor borderColor() const { return frame().borderColor; }
    [[nodiscard]] QColor accentColor() const { return frame().accentColor; }
    [[nodiscard]] double accentWidth() const { return frame().accentWidth; }
    [[nodiscard]] double bodyOpacity() const { return frame().bodyOpacity; }
    // Critical, firing and lead.
    [[nodiscard]] bool blooms() const;
    [[nodiscard]] bool glowPresent() const;
    // The cached halo's shadows, at the strongest the glow gets.
    [[nodiscard]] QList<FernloBoxShadow> glowShadows() const;
    // The glow's strength now (1 = the recipe at the effects' intensity)...
    [[nodiscard]] double glowStrength() const;
    // ...and the halo layer's opacity that shows it.
    [[nodiscard]] double glowOpacity() const { return glowStrength() / kAlertGlowHeadroom; }
    [[nodiscard]] AlertEntranceFactors entranceFactors() const;
    [[nodiscard]] bool breathing() const;
    [[nodiscard]] double breathOpacity() const;
    // Running means that the animation object exists. The pointer has to go back to null when the
    // animation ends, or QML would go on seeing an entrance; the same holds for deGlowRunning().
    [[nodiscard]] bool entranceRunning() const { return m_entranceAnimation != nullptr; }
    [[nodiscard]] bool deGlowRunning() const { return m_deGlow != nullptr; }
    [[nodiscard]] AmbientHandle *ambientHandle() const;

    // Takes the kind of action and not a position, because the row, quiet and focus lists hold
    // different actions in different orders. The type is spelled out in full since the meta-object
    // system matches parameter types by their written name.
    Q_INVOKABLE void invoke(korvo::ds::AlertCardActionKindNs::AlertCardActionKind kind);
    [[nodiscard]] Q_INVOKABLE double bodyInset(double contentWidth) const;
    // The width comes in as an argument so that a QML binding reads it itself and is evaluated
    // again when it changes. A binding does not notice what an invokable reads inside the item.
    [[nodiscard]] Q_INVOKABLE bool rowWide(double width) const { return alertRowIsWide(width); }
    [[nodiscard]] Q_INVOKABLE korvo::ds::AlertFocusWidthClassNs::AlertFocusWidthClass focusWidthClass(
        double width) const;
    [[nodiscard]] Q_INVOKABLE double evidenceHeight(double width) const;
    [[nodiscard]] Q_INVOKABLE korvo::ds::FernloTextStyle focusTitleStyle(const korvo::ds::FernloTypography &type) const
    {
        return alertFocusTitleStyle(type);
    }
    [[nodiscard]] Q_INVOKABLE bool quietSideBySide(int count, double widerButton, double offered) const;
    // The row actions' lines within `available`, each a list of actions, the
    // labels measured in `labelStyle` as painted here.
    [[nodiscard]] Q_INVOKABLE QVariantList rowActionLines(const QVariantList &actions,
                                                          const korvo::ds::FernloTextStyle &labelStyle,
                                                          double available) const;
    // Their width on one line.
    [[nodiscard]] Q_INVOKABLE double rowActionsWidth(const QVariantList &actions,
                                                     const korvo::ds::FernloTextStyle &labelStyle) const;
    // Runs the queued rebuild now (tests).
    void syncNow();

Q_SIGNALS:
    // Shared by the input properties and the values derived from them, such as shelved and
    // semanticsLabel. One emission makes QML re-evaluate every binding on that whole group, which
    // is a reason to gather several changes into one.
    void inputsChanged();
    // Beyond the four token sets this also covers severityColor, severityTextColor and
    // glowShadows, which are derived from more than the bare inputs.
    void themeChanged();
    // Covers the three action lists and the three "offered" flags, which can change without any
    // input changing, when a handler is connected or removed.
    void offersChanged();
    // Covers the colours and widths of the frame and also the flags glowPresent, breathing,
    // entranceRunning and deGlowRunning, so starting or ending an animation has to be reported
    // here too.
    void frameChanged();
    // The glow's opacity may have changed: with every frameChanged, and alone
    // on a breath step, which changes nothing else.
    void glowChanged();

    // The action signals from here to openEvidence take no arguments. That gives them the one
    // signature which given() accepts, and it leaves the handler to know which alert its card
    // shows.
    void acknowledge();
    void shelve();
    void unshelve();
    void mute();
    void unmute();
    void open();
    void openEvidence();

protected:
    // The QML engine calls this after it has set the initial properties, so work that needs all
    // the inputs together can wait for it. An item created directly in C++ does not get the call
    // by itself.
    void componentComplete() override;
    // Tells the item, among other things, when it enters or leaves a window. The override has to
    // pass the call on to QQuickItem, which emits windowChanged from there.
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    // Connecting a handler changes no property, so this hook and the next are how the item can
    // learn that an offer came or went. Without them a fresh read would be right, but QML would
    // not be told to read again.
    void connectNotify(const QMetaMethod &signal) override;
    // Qt passes an invalid method when all signals are disconnected at once, so the argument does
    // not always name the signal concerned.
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    // A second copy of the inputs makes a transition visible. Firing here beside acknowledged in
    // the live member is an acknowledgement, which the current value alone cannot tell from a card
    // that was created acknowledged. The defaults equal those of the live members, so an untouched
    // card shows no difference.
    struct Snapshot {
        AlertSeverity severity = AlertSeverity::critical;
        AlertLifecycle lifecycle = AlertLifecycle::firing;
        bool lead = false;
        AlertEntrance entrance = AlertEntrance::none;
    };
    void inputChanged();
    void announceIfLive();
    void scheduleSync();
    void sync();
    void maybeStartEntrance();
    void startDeGlow();
    void syncBreath();
    void emitOffers();
    // The recipe is optional in the effects. Its value may be read only after this has returned
    // true, since reading an empty optional is undefined.
    [[nodiscard]] bool hasGlowRecipe() const { return m_effects.criticalEmphasis.glow.has_value(); }
    [[nodiscard]] bool animationsDisabled() const;
    [[nodiscard]] bool shouldBreathe() const;
    // Takes a pointer to the signal and not its name, so a misspelt or renamed signal fails to
    // compile instead of quietly never being offered.
    [[nodiscard]] bool given(void (AlertCardItem::*signal)()) const;
    // The common source for the three action lists and acknowledgeOffered(), which keeps them from
    // disagreeing about the state or about which handlers exist.
    [[nodiscard]] AlertActionInputs actionInputs() const;
    // alertFlowLines answers with indices into the widths it is given, so the widths must stand in
    // the order of `actions`, one for each.
    [[nodiscard]] QList<double> rowButtonWidths(const QList<AlertCardAction> &actions,
                                                const FernloTextStyle &labelStyle) const;

    // Critical and firing are the starting values, so a card with no input set already answers
    // true to liveRegion().
    AlertSeverity m_severity = AlertSeverity::critical;
    AlertLifecycle m_lifecycle = AlertLifecycle::firing;
    QString m_name;
    QString m_summary;
    QString m_valueText;
    QString m_limitText;
    BreachDirection m_breachDirection = BreachDirection::above;
    QList<double> m_trend;
    // Zero can be a real limit, so "no limit" needs a value that no limit can have.
    double m_limitValue = std::numeric_limits<double>::quiet_NaN();
    int m_breachIndex = -1;
    QString m_timeText;
    QString m_ackText;
    QString m_shelvedText;
    QString m_mutedText;
    bool m_lead = false;
    AlertEntrance m_entranceInput = AlertEntrance::none;
    AlertCardVariant m_variant = AlertCardVariant::row;
    QString m_breachPhrase;
    QString m_windowCaption;
    QString m_crossingCaption;
    QString m_evidenceLabel;
    // The colours, effects and elevation all start with their dark sets, so the card can be drawn
    // before QML assigns a theme. Each is stored separately: a light theme has to set all three,
    // or the card mixes the two appearances.
    FernloColors m_colors = FernloColors::dark();
    FernloEffects m_effects = FernloEffects::forAppearance(AppearanceMode::dark);
    FernloElevation m_elevation = FernloElevation::forAppearance(AppearanceMode::dark);
    FernloSpacing m_spacing = FernloSpacing::standard();

    Snapshot m_last;
    QString m_announced;
    bool m_attached = false;
    // Several setters called in one turn must lead to one rebuild, which takes a record that one
    // is already waiting.
    bool m_syncQueued = false;
    bool m_entranceStarted = false;
    // Held apart from m_entranceInput, which a setter can change while an animation is still
    // playing the earlier choice.
    AlertEntrance m_runningEntrance = AlertEntrance::none;
    // Null when no entrance runs. This is a plain pointer, so deleting the animation does not
    // clear it, and entranceRunning() would then report true for an object that is gone. The same
    // goes for m_deGlow.
    QVariantAnimation *m_entranceAnimation = nullptr;
    BreathSubscription *m_breath = nullptr; // the glow's place on the breath clock
    QVariantAnimation *m_deGlow = nullptr;
    AmbientLoop *m_loop = nullptr;
    // Not owned by the card. QPointer turns null when the settings object is destroyed, so it has
    // to be checked before each use.
    QPointer<KorvoMotionSettings> m_motion;
};

} // namespace korvo::ds
