#pragma once

#include "ui/motion/flipresortlayout.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

class QVariantAnimation;

namespace korvo {

// A list that re-sorts with motion. It makes one cell per entry from
// `delegate` (given `entry`, `key` and `index` where the delegate declares
// them) and keeps that cell, with all its state, for as long as the entry's
// key is in the list: a cell is never made again nor moved to another
// parent. FlipResortLayout places the cells (stacked, or in rows of
// `columns`), each as wide as its place and as high as its implicitHeight;
// the list's implicitHeight is theirs laid out. When the entries come back
// with the same keys in another order, each moved cell starts where it stood
// and glides to its new place over 400 ms (ease-out cubic), as a pure
// translation. Keys added or removed, an
// entry without a key, animations turned off (KorvoMotionSettings) or a
// window that cannot be seen: cells take their places at once. Nothing
// slides on the first build.
//
// An entry's key: the entry itself when it is a text or a number, else its
// "key" member (map, script object, QObject or gadget). An entry without one
// (or with a key already taken) keeps its cell by position and never slides.
class FlipResort : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList entries READ entries WRITE setEntries NOTIFY entriesChanged)
    Q_PROPERTY(QQmlComponent *delegate READ delegate WRITE setDelegate NOTIFY delegateChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY gridChanged)
    Q_PROPERTY(double columnGap READ columnGap WRITE setColumnGap NOTIFY gridChanged)
    Q_PROPERTY(double rowGap READ rowGap WRITE setRowGap NOTIFY gridChanged)
    // Rows of unequal widths (see FlipResortGrid): cells per row, each cell's
    // flex factor, and whether a row's cells share its height.
    Q_PROPERTY(QList<int> rowLengths READ rowLengths WRITE setRowLengths NOTIFY gridChanged)
    Q_PROPERTY(QList<double> flex READ flex WRITE setFlex NOTIFY gridChanged)
    Q_PROPERTY(bool equalRowHeights READ equalRowHeights WRITE setEqualRowHeights NOTIFY gridChanged)
    Q_PROPERTY(bool sliding READ sliding NOTIFY slidingChanged)
    Q_PROPERTY(int count READ count NOTIFY entriesChanged)

public:
    explicit FlipResort(QQuickItem *parent = nullptr);
    ~FlipResort() override;

    [[nodiscard]] QVariantList entries() const { return m_entries; }
    void setEntries(const QVariantList &entries);
    [[nodiscard]] QQmlComponent *delegate() const { return m_delegate; }
    void setDelegate(QQmlComponent *delegate);
    [[nodiscard]] int columns() const { return m_grid.columns; }
    void setColumns(int columns);
    [[nodiscard]] double columnGap() const { return m_grid.columnGap; }
    void setColumnGap(double gap);
    [[nodiscard]] double rowGap() const { return m_grid.rowGap; }
    void setRowGap(double gap);
    [[nodiscard]] QList<int> rowLengths() const { return m_grid.rowLengths; }
    void setRowLengths(const QList<int> &lengths);
    [[nodiscard]] QList<double> flex() const { return m_grid.flex; }
    void setFlex(const QList<double> &flex);
    [[nodiscard]] bool equalRowHeights() const { return m_grid.equalRowHeights; }
    void setEqualRowHeights(bool on);
    [[nodiscard]] bool sliding() const;
    [[nodiscard]] int count() const { return int(m_cells.size()); }

    // The cell of `key`, or null.
    Q_INVOKABLE [[nodiscard]] QQuickItem *cellFor(const QString &key) const;
    // Where the cell of `key` is laid out, without the slide's translation.
    Q_INVOKABLE [[nodiscard]] QPointF layoutPositionOf(const QString &key) const;
    // The translation the slide gives the cell of `key` now.
    Q_INVOKABLE [[nodiscard]] QPointF slideOffsetOf(const QString &key) const;

    [[nodiscard]] const FlipResortLayout &layout() const { return m_layout; }
    // The key of an entry, or an empty text for none.
    [[nodiscard]] static QString keyOf(const QVariant &entry);

Q_SIGNALS:
    void entriesChanged();
    void delegateChanged();
    void gridChanged();
    void slidingChanged();

protected:
    void componentComplete() override;
    void updatePolish() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    struct Cell {
        QString id; // the key, or a positional id for an entry without one
        bool keyed = false;
        QPointer<QQuickItem> item;
    };

    void rebuild();
    [[nodiscard]] QQuickItem *makeCell(const Cell &cell, const QVariant &entry, int index);
    void feedCell(QQuickItem *item, const Cell &cell, const QVariant &entry, int index);
    void dropCell(Cell &cell);
    void dropAllCells();
    [[nodiscard]] bool animationsDisabled() const;
    void startSlide(QHash<QString, QPointF> deltas);
    void endSlide();
    void applyPositions();
    void watchMotionSettings();

    QVariantList m_entries;
    QPointer<QQmlComponent> m_delegate;
    FlipResortGrid m_grid;
    std::vector<Cell> m_cells;
    std::optional<QStringList> m_order;
    FlipResortLayout m_layout;
    // Layout positions captured when a re-order arrived; the slide starts from
    // them once the new order is laid out.
    std::optional<QHash<QString, QPointF>> m_before;
    QHash<QString, QPointF> m_deltas;
    QVariantAnimation *m_slide = nullptr;
    QMetaObject::Connection m_motionConnection;
    bool m_complete = false;
};

} // namespace korvo
