#pragma once
// The trend band's tiles laid out in the width offered to it: equal tiles in
// rows of `columns`, 8 apart, the last row left as it is.

#include "features/overview/state/slottiles.h"

#include <QObject>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class TrendBandLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY changed)
    Q_PROPERTY(double tileHeight READ tileHeight WRITE setTileHeight NOTIFY changed)
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY changed)
    Q_PROPERTY(double tileWidth READ tileWidth NOTIFY changed)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY changed)
    // One rect per tile, in slot order.
    Q_PROPERTY(QList<QRectF> tiles READ tiles NOTIFY changed)
    // "TRENDS", for a band given no header.
    Q_PROPERTY(QString headerText READ headerText CONSTANT)

public:
    explicit TrendBandLayout(QObject *parent = nullptr);

    [[nodiscard]] double width() const { return m_width; }
    void setWidth(double width);
    [[nodiscard]] int columns() const { return m_columns; }
    void setColumns(int columns);
    [[nodiscard]] double tileHeight() const { return m_tileHeight; }
    void setTileHeight(double height);
    [[nodiscard]] int count() const { return m_count; }
    void setCount(int count);

    [[nodiscard]] double tileWidth() const { return m_grid.tileWidth; }
    [[nodiscard]] double contentHeight() const { return m_grid.height; }
    [[nodiscard]] QList<QRectF> tiles() const { return m_grid.tiles; }
    [[nodiscard]] static QString headerText() { return trendBandHeaderText(); }
    // The tile's rectangle; empty out of range.
    Q_INVOKABLE [[nodiscard]] QRectF tileRect(int index) const;

Q_SIGNALS:
    void changed();

private:
    void relayout();

    double m_width = 0;
    int m_columns = 1;
    double m_tileHeight = 240;
    int m_count = 0;
    TrendBandGrid m_grid;
};

// The trends link's texts for its note.
class TrendsLinkTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY changed)

public:
    explicit TrendsLinkTexts(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    [[nodiscard]] QString note() const { return m_note; }
    void setNote(const QString &note)
    {
        if (note == m_note)
            return;
        m_note = note;
        Q_EMIT changed();
    }
    [[nodiscard]] static QString title() { return trendsLinkTitle(); }
    [[nodiscard]] QString accessibleLabel() const { return trendsLinkLabel(m_note); }

Q_SIGNALS:
    void changed();

private:
    QString m_note;
};

} // namespace korvo
