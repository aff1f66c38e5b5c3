#pragma once

#include "design_system/components/status/connectionstatus.h"
#include "design_system/components/status/freshnesslabels.h"
#include "design_system/components/status/korvoclock.h"

#include <QDateTime>
#include <QFont>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QTimer;

namespace korvo::ds {

class KorvoMotionSettings;
class WindowTickerWatch;

// The words and layout choice of the freshness readout: the connection mark,
// a 6-pixel gap and one line such as "Live · 12s ago", dropping to the short
// form ("12s ago") when the full one does not fit the width it is given.
// The age is recomputed every 10 s while live and the window can be seen, and
// at once when it shows again. FreshnessCluster.qml draws it.
class FreshnessClusterItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ds::ConnectionStatus status READ status WRITE setStatus NOTIFY statusChanged)
    // An invalid date-time means no update yet.
    Q_PROPERTY(QDateTime lastUpdated READ lastUpdated WRITE setLastUpdated NOTIFY lastUpdatedChanged)
    // The clock the age is read from; without one, the nearest KorvoClock,
    // else the system clock.
    Q_PROPERTY(korvo::ds::NowSource *now READ now WRITE setNow NOTIFY nowChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(double indicatorSide READ indicatorSide WRITE setIndicatorSide NOTIFY indicatorSideChanged)
    Q_PROPERTY(QString fullLabel READ fullLabel NOTIFY labelsChanged)
    Q_PROPERTY(QString tightLabel READ tightLabel NOTIFY labelsChanged)
    Q_PROPERTY(bool hasTightLabel READ hasTightLabel NOTIFY labelsChanged)
    Q_PROPERTY(QString shownLabel READ shownLabel NOTIFY shownChanged)
    Q_PROPERTY(bool tightForm READ tightForm NOTIFY shownChanged)
    Q_PROPERTY(double textX READ textX NOTIFY indicatorSideChanged)
    Q_PROPERTY(double shownTextWidth READ shownTextWidth NOTIFY shownChanged)
    Q_PROPERTY(double minimumWidth READ minimumWidth NOTIFY shownChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY labelsChanged)
    Q_PROPERTY(int accessibleRole READ accessibleRole CONSTANT)
    Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)
public:
    explicit FreshnessClusterItem(QQuickItem *parent = nullptr);

    [[nodiscard]] ConnectionStatus status() const;
    void setStatus(ConnectionStatus status);
    [[nodiscard]] QDateTime lastUpdated() const;
    void setLastUpdated(const QDateTime &time);
    [[nodiscard]] NowSource *now() const;
    void setNow(NowSource *source);
    [[nodiscard]] QFont font() const;
    void setFont(const QFont &font);
    [[nodiscard]] double indicatorSide() const;
    void setIndicatorSide(double side);

    [[nodiscard]] QString fullLabel() const;
    [[nodiscard]] QString tightLabel() const;
    [[nodiscard]] bool hasTightLabel() const;
    [[nodiscard]] QString shownLabel() const;
    [[nodiscard]] bool tightForm() const;
    [[nodiscard]] double textX() const;
    [[nodiscard]] double shownTextWidth() const;
    // The narrowest the cluster gets: the mark, the gap and the short form.
    [[nodiscard]] double minimumWidth() const;
    [[nodiscard]] QString accessibleName() const;
    [[nodiscard]] int accessibleRole() const;
    [[nodiscard]] bool ticking() const;

    // Recomputes the texts from the clock (what every tick does).
    void refresh();

Q_SIGNALS:
    void statusChanged();
    void lastUpdatedChanged();
    void nowChanged();
    void fontChanged();
    void indicatorSideChanged();
    void labelsChanged();
    void shownChanged();
    void tickingChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    [[nodiscard]] QDateTime currentTime() const;
    void recompute();
    void inputsChanged();
    void watchDependencies();
    void syncTimer();
    void relayout();

    ConnectionStatus m_status = ConnectionStatus::Loading;
    QDateTime m_lastUpdated;
    QPointer<NowSource> m_now;
    QFont m_font;
    double m_indicatorSide = 8;
    FreshnessLabels m_labels;
    double m_fullWidth = 0;
    double m_tightWidth = 0;
    double m_textHeight = 0;
    // The labels were measured in this font in the current scene; a new age
    // with the same words is not laid out again.
    bool m_measured = false;
    QFont m_measuredFont;
    LabelForm m_form = LabelForm::Full;
    QTimer *m_ticker = nullptr;
    WindowTickerWatch *m_tickerMode = nullptr;
    QPointer<KorvoMotionSettings> m_settings;
    QPointer<KorvoClock> m_clock;
    QMetaObject::Connection m_settingsConnection;
    QMetaObject::Connection m_clockConnection;
};

} // namespace korvo::ds
