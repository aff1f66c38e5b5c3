#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// A row that sets its children side by side, left to right without gaps,
// on one alphabetic baseline (each child's baselineOffset). Its implicit
// size is the children's natural width and the largest baseline plus the
// largest depth below it. The children keep their natural widths from the
// left edge whatever width the host gives the box (all the width offered, or
// the implicit one); a box narrower than the row lets it overflow to the
// right, so the start of the row stays visible and the host clips the rest.
class InstrumentBaselineRow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double rowBaseline READ rowBaseline NOTIFY laidOut)
    Q_PROPERTY(double naturalWidth READ naturalWidth NOTIFY laidOut)

public:
    explicit InstrumentBaselineRow(QQuickItem *parent = nullptr);

    [[nodiscard]] double rowBaseline() const { return m_baseline; }
    [[nodiscard]] double naturalWidth() const { return m_natural; }

Q_SIGNALS:
    void laidOut();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void updatePolish() override;
    void componentComplete() override;

private:
    double m_baseline = 0;
    double m_natural = 0;
};

} // namespace korvo::ds
