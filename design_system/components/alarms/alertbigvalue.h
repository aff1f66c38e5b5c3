#pragma once

#include "design_system/components/status/paintedtextpainter.h"
#include "design_system/tokens/fernlotextstyle.h"
#include "design_system/painters/imagepainteditem.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// One text of the big value line, placed by its top-left corner.
struct AlertBigValuePiece {
    QString text;
    QFont font;
    QPointF topLeft;
    double baseline = 0; // from the piece's top, unscaled
    double width = 0;    // as drawn, after scaling
    double scale = 1;    // below 1 when the value was shrunk to fit
};

struct AlertBigValueLayout {
    QList<AlertBigValuePiece> pieces; // value, caption and (except at limit) limit
    double sharedBaseline = 0;
    double height = 0;
};

// The alert's value set large against its limit: the three texts measured as
// painted, the largest baseline distance shared, and the pieces flowed with
// 2.5 base units between them and one between lines, each on the shared
// baseline of its line. The value alone shrinks when it is wider than the
// width. The limit is measured even at limit, where it is not shown.
[[nodiscard]] AlertBigValueLayout alertBigValueLayout(const TextEnvironment &environment, const QFont &valueFont,
                                                      const QFont &captionFont, const QFont &limitFont,
                                                      const QString &value, const QString &caption,
                                                      const QString &limit, bool atLimit, double width, double unit);

// Paints that line; its implicit height follows the width it is given.
class AlertBigValueItem : public korvo::ds::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString valueText READ valueText WRITE setValueText NOTIFY inputsChanged)
    Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY inputsChanged)
    Q_PROPERTY(QString limitText READ limitText WRITE setLimitText NOTIFY inputsChanged)
    Q_PROPERTY(bool atLimit READ atLimit WRITE setAtLimit NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloTextStyle valueStyle READ valueStyle WRITE setValueStyle NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloTextStyle captionStyle READ captionStyle WRITE setCaptionStyle NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloTextStyle limitStyle READ limitStyle WRITE setLimitStyle NOTIFY inputsChanged)
    Q_PROPERTY(QColor valueColor READ valueColor WRITE setValueColor NOTIFY inputsChanged)
    Q_PROPERTY(QColor captionColor READ captionColor WRITE setCaptionColor NOTIFY inputsChanged)
    Q_PROPERTY(QColor limitColor READ limitColor WRITE setLimitColor NOTIFY inputsChanged)
    Q_PROPERTY(double unit READ unit WRITE setUnit NOTIFY inputsChanged)
public:
    explicit AlertBigValueItem(QQuickItem *parent = nullptr);

    [[nodiscard]] QString valueText() const { return m_value; }
    void setValueText(const QString &v);
    [[nodiscard]] QString caption() const { return m_caption; }
    void setCaption(const QString &v);
    [[nodiscard]] QString limitText() const { return m_limit; }
    void setLimitText(const QString &v);
    [[nodiscard]] bool atLimit() const { return m_atLimit; }
    void setAtLimit(bool v);
    [[nodiscard]] FernloTextStyle valueStyle() const { return m_valueStyle; }
    void setValueStyle(const FernloTextStyle &v);
    [[nodiscard]] FernloTextStyle captionStyle() const { return m_captionStyle; }
    void setCaptionStyle(const FernloTextStyle &v);
    [[nodiscard]] FernloTextStyle limitStyle() const { return m_limitStyle; }
    void setLimitStyle(const FernloTextStyle &v);
    [[nodiscard]] QColor valueColor() const { return m_valueColor; }
    void setValueColor(const QColor &v);
    [[nodiscard]] QColor captionColor() const { return m_captionColor; }
    void setCaptionColor(const QColor &v);
    [[nodiscard]] QColor limitColor() const { return m_limitColor; }
    void setLimitColor(const QColor &v);
    [[nodiscard]] double unit() const { return m_unit; }
    void setUnit(double v);

    [[nodiscard]] AlertBigValueLayout currentLayout() const { return m_layout; }
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void inputsChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void componentComplete() override;

private:
    void relayout();

    QString m_value;
    QString m_caption;
    QString m_limit;
    bool m_atLimit = false;
    FernloTextStyle m_valueStyle;
    FernloTextStyle m_captionStyle;
    FernloTextStyle m_limitStyle;
    QColor m_valueColor;
    QColor m_captionColor;
    QColor m_limitColor;
    double m_unit = 4;
    AlertBigValueLayout m_layout;
};

} // namespace korvo::ds
