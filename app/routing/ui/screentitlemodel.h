/*
 * Turns three inputs set from QML into the title row's paddings and a compact flag. The inputs
 * live in plain fields, and the results are worked out on each read. One signal covers them all,
 * while the back button's measures stay fixed.
 */
#pragma once
// The padding of ScreenTitle's row for the width it is given.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// MEMBER together with WRITE lets QML read the field directly but sends each write through the
// setter, which compares and emits.
class ScreenTitleMetrics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double width MEMBER m_width WRITE setWidth NOTIFY changed)
    Q_PROPERTY(bool withGutter MEMBER m_withGutter WRITE setWithGutter NOTIFY changed)
    Q_PROPERTY(bool hasLeading MEMBER m_hasLeading WRITE setHasLeading NOTIFY changed)
    Q_PROPERTY(double startPadding READ startPadding NOTIFY changed)
    Q_PROPERTY(double topPadding READ topPadding NOTIFY changed)
    Q_PROPERTY(double endPadding READ endPadding NOTIFY changed)
    Q_PROPERTY(double bottomPadding READ bottomPadding NOTIFY changed)
    Q_PROPERTY(bool compact READ compact NOTIFY changed)
    Q_PROPERTY(double leadingTarget READ leadingTarget CONSTANT)
    Q_PROPERTY(double leadingSquare READ leadingSquare CONSTANT)
    Q_PROPERTY(double leadingGlyph READ leadingGlyph CONSTANT)
    Q_PROPERTY(double leadingPadding READ leadingPadding CONSTANT)

public:
    explicit ScreenTitleMetrics(QObject *parent = nullptr);
    void setWidth(double width);
    void setWithGutter(bool on);
    void setHasLeading(bool on);
    [[nodiscard]] double startPadding() const;
    [[nodiscard]] double topPadding() const;
    [[nodiscard]] double endPadding() const;
    [[nodiscard]] double bottomPadding() const;
    // The width class is compact: the report action takes its compact form.
    [[nodiscard]] bool compact() const;
    // The back button (screenTitleLeadingSlot).
    [[nodiscard]] double leadingTarget() const;
    [[nodiscard]] double leadingSquare() const;
    [[nodiscard]] double leadingGlyph() const;
    [[nodiscard]] double leadingPadding() const;

Q_SIGNALS:
    // A change of one input makes QML read all the notifying properties again, even those whose
    // value stayed the same.
    void changed();

private:
    double m_width = 0;
    // While false, the gutter is 0 and the width no longer affects the paddings, only compact().
    bool m_withGutter = false;
    // Affects the start padding alone; the end keeps the full gutter.
    bool m_hasLeading = false;
};

} // namespace korvo
