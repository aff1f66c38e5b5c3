/*
 * Holds what one alarm row is told and derives what it shows, leaving the drawing to QML. QML
 * writes the input properties; the wording inputs land in an AlarmRowTexts, which can build its
 * sentences without an item, and the rest stays in members of the item. The read-only properties
 * are computed from both when read, so a change signal is all a binding needs to refresh. Inputs
 * and derived values share inputsChanged, while the two choices that depend on width use
 * layoutChanged, which is also emitted when the width changes.
 */
#pragma once

#include "design_system/art/safetyglyphs.h"
#include "design_system/components/alarms/breachdirection.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlotypography.h"

#include <QColor>
#include <QList>
#include <QQuickItem>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <limits>

namespace korvo::ds {

// QML reaches the values as AlarmRowLayout.AlarmRowLayout.cascade.
namespace AlarmRowLayoutNs {
// Q_ENUM_NS below needs this macro in the same namespace; together they give the enum the
// meta-object through which QML finds its values.
Q_NAMESPACE
QML_NAMED_ELEMENT(AlarmRowLayout)
enum class AlarmRowLayout { cascade, ledger };
Q_ENUM_NS(AlarmRowLayout)
} // namespace AlarmRowLayoutNs
using AlarmRowLayout = AlarmRowLayoutNs::AlarmRowLayout;

// A further status of a ledger row; icon -1 for none.
struct AlarmRowStatus {
    QString label;
    int icon = -1;
    // setStatuses compares whole lists through this, so a field added to the struct joins the
    // change check without more code.
    friend bool operator==(const AlarmRowStatus &, const AlarmRowStatus &) = default;
};

// Everything a compact alarm row says, as plain values tests reach.
struct AlarmRowTexts {
    QString title;
    QString valueText; // empty: no reading
    // For direction at the content is not shown, yet the ledger still needs a text that counts as
    // present here before it says "at limit".
    QString limitText;
    // "ago" is added whenever there is a reading, so the text should be a length of time such as
    // "12 min"; the ledger sentence adds it without a reading too.
    QString age;
    BreachDirection direction = BreachDirection::above;
    // Takes the place of the reading: the texts built here use it only when valueText does not
    // count as present.
    QString detail;
    bool warning = false;
    // Has effect in the ledger sentence, where it outranks warning; the cascade sentence ignores
    // it.
    bool info = false;
    bool acknowledged = false;
    // Used only while acknowledged is true, so a text left over after that flag is cleared is not
    // spoken.
    QString ackText;
    // Stays false in the item's stored texts and is filled in by AlarmRowCompactItem::texts(); set
    // it by hand when using this struct alone. It decides whether ledgerDetails adds
    // "unacknowledged".
    bool ackOffered = false;
    QList<AlarmRowStatus> statuses;

    // "<value> at limit" or "<value> above <limit>" / "<value> below <limit>".
    [[nodiscard]] QString compare() const;
    [[nodiscard]] QString cascadeSentence() const;
    // The parts run in a fixed order: title, grade, reading or detail, age, acknowledgement, then
    // statuses. The grade is "notice", "warning" or "critical".
    [[nodiscard]] QString ledgerSentence() const;
    // The cascade's value line: the value span and the span after it.
    [[nodiscard]] QString cascadeValueSpan() const;
    // Follows cascadeValueSpan, which has already ended with a space after its arrow or dot, so
    // this span adds no leading space of its own.
    [[nodiscard]] QString cascadeLimitSpan() const;
    // The ledger's detail items in order (statuses last, with their icons).
    [[nodiscard]] QList<AlarmRowStatus> ledgerDetails() const;
};

// The inputs and every choice of AlarmRowCompact.qml: one standing alarm as
// a cascade or ledger row. Optional texts and numbers reset to absent when a
// binding gives undefined, so a missing text reads as empty.
class AlarmRowCompactItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle RESET resetTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString valueText READ valueText WRITE setValueText RESET resetValueText NOTIFY inputsChanged)
    Q_PROPERTY(QString limitText READ limitText WRITE setLimitText RESET resetLimitText NOTIFY inputsChanged)
    Q_PROPERTY(QString age READ age WRITE setAge RESET resetAge NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::BreachDirection breachDirection READ breachDirection WRITE setBreachDirection NOTIFY inputsChanged)
    Q_PROPERTY(QString detail READ detail WRITE setDetail RESET resetDetail NOTIFY inputsChanged)
    Q_PROPERTY(bool warning READ warning WRITE setWarning NOTIFY inputsChanged)
    Q_PROPERTY(bool glyph READ glyph WRITE setGlyph NOTIFY inputsChanged)
    Q_PROPERTY(bool acknowledged READ acknowledged WRITE setAcknowledged NOTIFY inputsChanged)
    Q_PROPERTY(QString ackText READ ackText WRITE setAckText RESET resetAckText NOTIFY inputsChanged)
    Q_PROPERTY(QList<double> trend READ trend WRITE setTrend RESET resetTrend NOTIFY inputsChanged)
    Q_PROPERTY(double limitValue READ limitValue WRITE setLimitValue RESET resetLimitValue NOTIFY inputsChanged)
    Q_PROPERTY(int breachIndex READ breachIndex WRITE setBreachIndex RESET resetBreachIndex NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::AlarmRowLayout layout READ layout WRITE setLayout NOTIFY inputsChanged)
    Q_PROPERTY(bool info READ info WRITE setInfo NOTIFY inputsChanged)
    // A list of {label, icon?} maps (icon an Icon value).
    Q_PROPERTY(QVariantList statuses READ statusesVariant WRITE setStatusesVariant RESET resetStatuses NOTIFY inputsChanged)
    // Whether the QML side holds the callbacks.
    Q_PROPERTY(bool canAcknowledge READ canAcknowledge WRITE setCanAcknowledge NOTIFY inputsChanged)
    Q_PROPERTY(bool canOpen READ canOpen WRITE setCanOpen NOTIFY inputsChanged)
    Q_PROPERTY(double edgeWidth READ edgeWidth WRITE setEdgeWidth NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloTypography type READ type WRITE setType NOTIFY inputsChanged)

    Q_PROPERTY(bool ledger READ ledger NOTIFY inputsChanged)
    Q_PROPERTY(QColor fillColor READ fillColor NOTIFY inputsChanged)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY inputsChanged)
    Q_PROPERTY(QString pillWord READ pillWord NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::SafetySeverityNs::SafetySeverity severity READ severity NOTIFY inputsChanged)
    Q_PROPERTY(bool glyphFilled READ glyphFilled NOTIFY inputsChanged)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY inputsChanged)
    Q_PROPERTY(bool ackOffered READ ackOffered NOTIFY inputsChanged)
    Q_PROPERTY(bool showsAckText READ showsAckText NOTIFY inputsChanged)
    Q_PROPERTY(bool showSparkline READ showSparkline NOTIFY layoutChanged)
    Q_PROPERTY(bool trailingSideBySide READ trailingSideBySide NOTIFY layoutChanged)
    Q_PROPERTY(QString valueSpan READ valueSpan NOTIFY inputsChanged)
    Q_PROPERTY(QString limitSpan READ limitSpan NOTIFY inputsChanged)
    // The ledger's headline (title, then the value) as styled text with the
    // outside texts escaped.
    Q_PROPERTY(QString ledgerHeadline READ ledgerHeadline NOTIFY inputsChanged)
    // A list of {label, icon} maps.
    Q_PROPERTY(QVariantList ledgerDetails READ ledgerDetailsVariant NOTIFY inputsChanged)
    Q_PROPERTY(QString semanticSentence READ semanticSentence NOTIFY inputsChanged)

public:
    // Compared with the full item width, edge included: a cascade row of 480 qualifies, one of 479
    // does not.
    static constexpr double kSparklineFrom = 480;
    // Compared with what is left after the edge width and 24 more are taken off, so the row itself
    // must be wider than this number.
    static constexpr double kSideBySideFrom = 420;

    explicit AlarmRowCompactItem(QQuickItem *parent = nullptr);

    [[nodiscard]] QString title() const { return m_texts.title; }
    void setTitle(const QString &v);
    // Resets go through the setters, so a reset of an already absent value emits nothing.
    void resetTitle() { setTitle({}); }
    [[nodiscard]] QString valueText() const { return m_texts.valueText; }
    void setValueText(const QString &v);
    void resetValueText() { setValueText({}); }
    [[nodiscard]] QString limitText() const { return m_texts.limitText; }
    void setLimitText(const QString &v);
    void resetLimitText() { setLimitText({}); }
    [[nodiscard]] QString age() const { return m_texts.age; }
    void setAge(const QString &v);
    void resetAge() { setAge({}); }
    [[nodiscard]] BreachDirection breachDirection() const { return m_texts.direction; }
    void setBreachDirection(BreachDirection v);
    [[nodiscard]] QString detail() const { return m_texts.detail; }
    void setDetail(const QString &v);
    void resetDetail() { setDetail({}); }
    [[nodiscard]] bool warning() const { return m_texts.warning; }
    void setWarning(bool v);
    [[nodiscard]] bool glyph() const { return m_glyph; }
    void setGlyph(bool v);
    [[nodiscard]] bool acknowledged() const { return m_texts.acknowledged; }
    void setAcknowledged(bool v);
    [[nodiscard]] QString ackText() const { return m_texts.ackText; }
    void setAckText(const QString &v);
    void resetAckText() { setAckText({}); }
    [[nodiscard]] QList<double> trend() const { return m_trend; }
    void setTrend(const QList<double> &v);
    void resetTrend() { setTrend({}); }
    [[nodiscard]] double limitValue() const { return m_limitValue; }
    void setLimitValue(double v);
    // NaN and not 0, because 0 is a real limit that a sparkline can be drawn against.
    void resetLimitValue() { setLimitValue(std::numeric_limits<double>::quiet_NaN()); }
    [[nodiscard]] int breachIndex() const { return m_breachIndex; }
    void setBreachIndex(int v);
    void resetBreachIndex() { setBreachIndex(-1); }
    [[nodiscard]] AlarmRowLayout layout() const { return m_layout; }
    void setLayout(AlarmRowLayout v);
    [[nodiscard]] bool info() const { return m_texts.info; }
    void setInfo(bool v);
    [[nodiscard]] QList<AlarmRowStatus> statuses() const { return m_texts.statuses; }
    void setStatuses(const QList<AlarmRowStatus> &v);
    [[nodiscard]] QVariantList statusesVariant() const;
    void setStatusesVariant(const QVariantList &v);
    void resetStatuses() { setStatuses({}); }
    [[nodiscard]] bool canAcknowledge() const { return m_canAcknowledge; }
    void setCanAcknowledge(bool v);
    [[nodiscard]] bool canOpen() const { return m_canOpen; }
    void setCanOpen(bool v);
    [[nodiscard]] double edgeWidth() const { return m_edgeWidth; }
    void setEdgeWidth(double v);
    [[nodiscard]] FernloColors colors() const { return m_colors; }
    void setColors(const FernloColors &v);
    [[nodiscard]] FernloTypography type() const { return m_type; }
    void setType(const FernloTypography &v);

    [[nodiscard]] bool ledger() const { return m_layout == AlarmRowLayout::ledger; }
    [[nodiscard]] QColor fillColor() const;
    [[nodiscard]] QColor textColor() const;
    [[nodiscard]] QString pillWord() const;
    [[nodiscard]] SafetySeverity severity() const;
    [[nodiscard]] bool glyphFilled() const;
    [[nodiscard]] bool hasValue() const;
    // Depends on both flags: once the alarm is acknowledged the offer ends, whatever
    // canAcknowledge says.
    [[nodiscard]] bool ackOffered() const { return !m_texts.acknowledged && m_canAcknowledge; }
    [[nodiscard]] bool showsAckText() const;
    [[nodiscard]] bool showSparkline() const;
    [[nodiscard]] bool trailingSideBySide() const;
    // May read m_texts directly, as the cascade spans do not use ackOffered; the ledger details
    // have to go through texts().
    [[nodiscard]] QString valueSpan() const { return m_texts.cascadeValueSpan(); }
    [[nodiscard]] QString limitSpan() const { return m_texts.cascadeLimitSpan(); }
    [[nodiscard]] QString ledgerHeadline() const;
    [[nodiscard]] QVariantList ledgerDetailsVariant() const;
    [[nodiscard]] QString semanticSentence() const;
    [[nodiscard]] AlarmRowTexts texts() const;

Q_SIGNALS:
    // One signal serves all inputs, so changing a single input makes bindings on any property that
    // names it run again.
    void inputsChanged();
    // Emitted on input changes as well as on width, since the sparkline also depends on layout,
    // trend and limitValue, and the side-by-side choice on edgeWidth.
    void layoutChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // Holds the inputs that the sentences and spans read; an input that changes the wording
    // belongs here and not beside it.
    AlarmRowTexts m_texts;
    // Passed through to QML: no derived property in C++ reads it, and the same goes for
    // m_breachIndex and m_canOpen.
    bool m_glyph = true;
    QList<double> m_trend;
    double m_limitValue = std::numeric_limits<double>::quiet_NaN();
    int m_breachIndex = -1;
    AlarmRowLayout m_layout = AlarmRowLayout::cascade;
    bool m_canAcknowledge = false;
    bool m_canOpen = false;
    double m_edgeWidth = 3;
    // fillColor and textColor read from this copy, so a theme change has to arrive through
    // setColors to show.
    FernloColors m_colors = FernloColors::dark();
    FernloTypography m_type = FernloTypography::scaled(1.0);
};

} // namespace korvo::ds
