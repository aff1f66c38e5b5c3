#pragma once
// What BargaugePanel.qml shows for its panel input: the bars of the body
// (empty track, one standalone bar or a list) without an instrument scope,
// the instrument rows and tooltip inside one. Rebuilt when the input
// announces new frames, when the theme's colours change and when the panel
// moves in or out of a scope; nothing else is kept between builds.

#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlodataviz.h"
#include "rendering/panels/bargauge/bargaugebars.h"
#include "rendering/panels/bargauge/bargaugepanel.h"
#include "rendering/panels/panelmodelbase.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// One bar as the view draws it.
class BargaugeBar {
    Q_GADGET
    QML_VALUE_TYPE(bargaugeBar)
    Q_PROPERTY(QString valueText MEMBER valueText CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(bool hasTitle MEMBER hasTitle CONSTANT)
    Q_PROPERTY(double min MEMBER min CONSTANT)
    Q_PROPERTY(double max MEMBER max CONSTANT)
    // The number on the axis (min when it cannot be shown).
    Q_PROPERTY(double shown MEMBER shown CONSTANT)
    Q_PROPERTY(QColor barColor MEMBER barColor CONSTANT)
    Q_PROPERTY(QColor labelColor MEMBER labelColor CONSTANT)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName CONSTANT)
public:
    QString valueText;
    QString title;
    bool hasTitle = false;
    double min = 0;
    double max = 100;
    double shown = 0;
    QColor barColor;
    QColor labelColor;
    QString accessibleName;
    QList<bargauge::BarRange> ranges;
    QList<double> markers;

    // The bar of `value` in these colours.
    [[nodiscard]] static BargaugeBar of(const bargauge::BarValue &value, const KorvoGrafanaTheme &theme,
                                        const ds::FernloColors &colors, const ds::FernloDataViz &dataViz);
    friend bool operator==(const BargaugeBar &, const BargaugeBar &) = default;
};

class BargaugeModel : public korvo::PanelModelBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ds::FernloDataViz dataViz READ dataViz WRITE setDataViz NOTIFY colorsChanged)
    // Body: nothing to show, one untitled bar, or a list.
    Q_PROPERTY(bool empty READ empty NOTIFY rebuilt)
    Q_PROPERTY(double emptyMin READ emptyMin NOTIFY rebuilt)
    Q_PROPERTY(double emptyMax READ emptyMax NOTIFY rebuilt)
    // The bare track drawn when there is nothing to show.
    Q_PROPERTY(korvo::BargaugeBar emptyBar READ emptyBar NOTIFY rebuilt)
    Q_PROPERTY(bool standalone READ standalone NOTIFY rebuilt)
    Q_PROPERTY(bool vertical READ vertical NOTIFY rebuilt)
    Q_PROPERTY(double gap READ gap NOTIFY rebuilt)
    Q_PROPERTY(QVariantList bars READ bars NOTIFY rebuilt)
    Q_PROPERTY(int barCount READ barCount NOTIFY rebuilt)
    // Counts builds; bindings read it to follow barAt().
    Q_PROPERTY(int revision READ buildCount NOTIFY rebuilt)
    // Instrument side (inside a scope).
    Q_PROPERTY(int rowCount READ rowCount NOTIFY rebuilt)
    Q_PROPERTY(QVariantList readings READ readings NOTIFY rebuilt)
    Q_PROPERTY(QVariant reading READ reading NOTIFY rebuilt)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY rebuilt)
public:
    explicit BargaugeModel(QObject *parent = nullptr);

    [[nodiscard]] ds::FernloDataViz dataViz() const { return m_dataViz; }
    void setDataViz(const ds::FernloDataViz &dataViz);

    [[nodiscard]] bool empty() const { return m_values.isEmpty(); }
    [[nodiscard]] double emptyMin() const { return m_emptyMin; }
    [[nodiscard]] double emptyMax() const { return m_emptyMax; }
    [[nodiscard]] BargaugeBar emptyBar() const;
    [[nodiscard]] bool standalone() const { return m_values.size() == 1 && !m_values.first().title; }
    [[nodiscard]] bool vertical() const { return m_orientation == bargauge::BarOrientation::vertical; }
    [[nodiscard]] double gap() const { return m_gap; }
    [[nodiscard]] QVariantList bars() const;
    // The bar at `index`; a bare bar outside the list.
    Q_INVOKABLE [[nodiscard]] korvo::BargaugeBar barAt(int index) const;
    [[nodiscard]] int barCount() const { return static_cast<int>(m_bars.size()); }
    [[nodiscard]] const QList<bargauge::BarValue> &values() const { return m_values; }
    [[nodiscard]] const QList<BargaugeBar> &barList() const { return m_bars; }

    [[nodiscard]] int rowCount() const { return static_cast<int>(m_rows.size()); }
    [[nodiscard]] QVariantList readings() const;
    [[nodiscard]] QVariant reading() const;
    [[nodiscard]] QString tooltip() const { return m_tooltip; }
    // How many times the model was built (for tests).
    [[nodiscard]] int buildCount() const { return m_builds; }

Q_SIGNALS:
    void rebuilt();

private:
    void rebuild() override;

    ds::FernloDataViz m_dataViz = ds::FernloDataViz::forAppearance(ds::AppearanceMode::dark);
    double m_emptyMin = 0;
    double m_emptyMax = 100;
    bargauge::BarOrientation m_orientation = bargauge::BarOrientation::horizontal;
    double m_gap = 10;
    QList<bargauge::BarValue> m_values;
    QList<BargaugeBar> m_bars;
    QList<BargaugeInstrumentRow> m_rows;
    QString m_tooltip;
    int m_builds = 0;
};

} // namespace korvo
