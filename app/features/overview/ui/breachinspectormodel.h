#pragma once
// The breach inspector: a bottom sheet that explains one overview reading
// outside its limits with no alert rule watching it. The model follows the
// overview snapshot, the overview target and the dashboard theme while the
// sheet is open; its state (the remembered name, the back-inside time) goes
// with the sheet.

#include "design_system/tokens/fernlocolors.h"
#include "features/overview/state/breachinspector.h"
#include "core/kernel/providers.h"
#include "ui/viewmodel/viewmodel.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

// One figure under the history: its caption, its text, and whether it is
// the reading itself (coloured by its health).
class BreachFigureItem {
    Q_GADGET
    QML_VALUE_TYPE(breachFigureItem)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool reading MEMBER reading)
public:
    QString caption;
    QString text;
    bool reading = false;
    friend bool operator==(const BreachFigureItem &, const BreachFigureItem &) = default;
};

class BreachInspectorModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int panelId READ panelId WRITE setPanelId NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY inputsChanged)

    Q_PROPERTY(QString unwatchedText READ unwatchedText CONSTANT)
    Q_PROPERTY(QString noReadingText READ noReadingText CONSTANT)
    Q_PROPERTY(QString noOnsetText READ noOnsetText CONSTANT)
    Q_PROPERTY(QString openPanelText READ openPanelText CONSTANT)

    Q_PROPERTY(QString equipment READ equipment NOTIFY changed)
    Q_PROPERTY(bool hasReading READ hasReading NOTIFY changed)
    Q_PROPERTY(bool inBreach READ inBreach NOTIFY changed)
    Q_PROPERTY(bool critical READ critical NOTIFY changed)
    Q_PROPERTY(QString glyphLabel READ glyphLabel NOTIFY changed)
    Q_PROPERTY(QString valueText READ valueText NOTIFY changed)
    Q_PROPERTY(QColor readingColor READ readingColor NOTIFY changed)
    Q_PROPERTY(bool hasLimitLine READ hasLimitLine NOTIFY changed)
    Q_PROPERTY(QString limitArrow READ limitArrow NOTIFY changed)
    Q_PROPERTY(QString limitText READ limitText NOTIFY changed)
    // Empty when there is none, or outside a breach.
    Q_PROPERTY(QString sentence READ sentence NOTIFY changed)
    // "Back inside limits · <clock time>", empty while none is recorded.
    Q_PROPERTY(QString backInsideText READ backInsideText NOTIFY changed)
    Q_PROPERTY(double value READ value NOTIFY changed)
    Q_PROPERTY(QVariantList ribbonBands READ ribbonBands NOTIFY changed)
    Q_PROPERTY(QVariantList ribbonLabels READ ribbonLabels NOTIFY changed)
    Q_PROPERTY(QString ribbonText READ ribbonText NOTIFY changed)
    Q_PROPERTY(QList<double> marks READ marks NOTIFY changed)
    Q_PROPERTY(QList<double> historySamples READ historySamples NOTIFY changed)
    Q_PROPERTY(bool sparkline READ sparkline NOTIFY changed)
    Q_PROPERTY(double limitValue READ limitValue NOTIFY changed)
    Q_PROPERTY(int breachIndex READ breachIndex NOTIFY changed)
    Q_PROPERTY(QString samplesCaption READ samplesCaption NOTIFY changed)
    // {caption, text, reading} for LAST, and MIN, MAX and MEAN when a sample is a number.
    Q_PROPERTY(QList<korvo::BreachFigureItem> figures READ figures NOTIFY changed)
    Q_PROPERTY(bool openPanelEnabled READ openPanelEnabled NOTIFY changed)
    Q_PROPERTY(QString openPanelLocation READ openPanelLocation NOTIFY changed)

public:
    explicit BreachInspectorModel(QObject *parent = nullptr);

    [[nodiscard]] int panelId() const { return m_panelId; }
    void setPanelId(int panelId);
    [[nodiscard]] ds::FernloColors colors() const { return m_colors; }
    void setColors(const ds::FernloColors &colors);

    [[nodiscard]] static QString unwatchedText() { return breachinspectortexts::unwatched(); }
    [[nodiscard]] static QString noReadingText() { return breachinspectortexts::noReading(); }
    [[nodiscard]] static QString noOnsetText() { return breachinspectortexts::noOnset(); }
    [[nodiscard]] static QString openPanelText() { return breachinspectortexts::openPanel(); }

    [[nodiscard]] const BreachInspectorView &view() const { return m_view; }
    [[nodiscard]] QString equipment() const { return m_view.equipment; }
    [[nodiscard]] bool hasReading() const { return m_view.hasReading; }
    [[nodiscard]] bool inBreach() const { return m_view.inBreach; }
    [[nodiscard]] bool critical() const { return m_view.critical; }
    [[nodiscard]] QString glyphLabel() const { return m_view.glyphLabel; }
    [[nodiscard]] QString valueText() const { return m_view.valueText; }
    [[nodiscard]] QColor readingColor() const { return m_view.readingColor; }
    [[nodiscard]] bool hasLimitLine() const { return m_view.limitLine.has_value(); }
    [[nodiscard]] QString limitArrow() const { return m_view.limitLine ? m_view.limitLine->arrow : QString(); }
    [[nodiscard]] QString limitText() const { return m_view.limitLine ? m_view.limitLine->text : QString(); }
    [[nodiscard]] QString sentence() const;
    [[nodiscard]] QString backInsideText() const;
    [[nodiscard]] double value() const { return m_view.value; }
    [[nodiscard]] QVariantList ribbonBands() const;
    [[nodiscard]] QVariantList ribbonLabels() const;
    [[nodiscard]] QString ribbonText() const { return m_view.ribbon.accessible; }
    [[nodiscard]] QList<double> marks() const { return m_view.marks; }
    [[nodiscard]] QList<double> historySamples() const { return m_view.history.samples; }
    [[nodiscard]] bool sparkline() const { return m_view.history.sparkline; }
    [[nodiscard]] double limitValue() const;
    [[nodiscard]] int breachIndex() const { return m_view.breachIndex ? int(*m_view.breachIndex) : -1; }
    [[nodiscard]] QString samplesCaption() const;
    [[nodiscard]] QList<BreachFigureItem> figures() const;
    [[nodiscard]] bool openPanelEnabled() const { return !m_uid.isEmpty(); }
    [[nodiscard]] QString openPanelLocation() const;

Q_SIGNALS:
    void inputsChanged();
    void changed();

protected:
    void attached() override;

private:
    void update();

    int m_panelId = 0;
    ds::FernloColors m_colors = ds::FernloColors::dark();
    std::optional<BreachInspectorState> m_state;
    BreachInspectorView m_view;
    QString m_uid;
};

// Opens the breach inspector of the overview panel `panelId` as a bottom
// sheet over the window of `context` (0.66 of its height, dragged between
// 0.4 and 0.92); completes when the sheet closes, by any means.
QCoro::Task<> showBreachInspector(QPointer<QQuickItem> context, int panelId);

// The breach inspector for screens of other features (breachInspectorOpenerProvider).
[[nodiscard]] Override breachInspectorOpenerOverride();

// QML face: BreachInspector.show(item, panelId) opens the sheet and returns at once.
class BreachInspector : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit BreachInspector(QObject *parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE static void show(QQuickItem *context, int panelId);
};

} // namespace korvo
