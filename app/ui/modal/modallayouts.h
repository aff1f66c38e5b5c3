#pragma once

#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace korvo::modal {

struct WrapLayout
{
    QList<QPointF> positions; // top-left of each item, in the given order
    QSizeF size;              // the width used (at most maxWidth) and the height
};

// Items of `sizes` placed left to right in lines of at most `maxWidth`, each
// line aligned to the end (right) and items centred vertically in their line;
// `spacing` between items of a line, `runSpacing` between lines. An item wider
// than a line takes a line of its own starting at 0.
[[nodiscard]] WrapLayout layoutEndWrap(const QList<QSizeF> &sizes, double maxWidth, double spacing,
                                       double runSpacing);

// Base of the two layouts: re-lays its visible children at once whenever one
// comes, goes, shows, hides or changes size, so implicit sizes are right
// before anything reads them (a polish would wait for the next frame).
class ModalLayoutBase : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    explicit ModalLayoutBase(QQuickItem *parent = nullptr);

    [[nodiscard]] double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    [[nodiscard]] QList<QQuickItem *> visibleChildren() const;

Q_SIGNALS:
    void spacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void componentComplete() override;
    void relayout();
    virtual void layout() = 0;

private:
    double m_spacing = 0;
    bool m_laying = false;
    bool m_again = false;
};

// A column that stretches every visible child to its own width and stacks
// them top to bottom at their heights, `spacing` apart.
class ModalColumn : public korvo::modal::ModalLayoutBase
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ModalColumn(QQuickItem *parent = nullptr);

protected:
    void layout() override;
};

// The actions row of a modal body: children at their own sizes, aligned to
// the end and wrapping onto further lines (see layoutEndWrap).
class ActionWrap : public korvo::modal::ModalLayoutBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double runSpacing READ runSpacing WRITE setRunSpacing NOTIFY runSpacingChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit ActionWrap(QQuickItem *parent = nullptr);

    [[nodiscard]] double runSpacing() const { return m_runSpacing; }
    void setRunSpacing(double spacing);
    // The number of visible children.
    [[nodiscard]] int count() const { return m_count; }

Q_SIGNALS:
    void runSpacingChanged();
    void countChanged();

protected:
    void layout() override;

private:
    double m_runSpacing = 0;
    int m_count = 0;
};

} // namespace korvo::modal
