#pragma once
// The hero's three plant-status statistics for QML (CRITICAL CONDITIONS,
// UNWATCHED, ASSETS ONLINE), from the alarm conditions and the snapshot.

#include "design_system/components/hero/commandcenter.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlotextstyle.h"
#include "features/overview/state/herostate.h"
#include "features/overview/ui/overviewviewrules.h"
#include "ui/viewmodel/viewmodel.h"

#include <QColor>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class HeroStatItem {
    Q_GADGET
    QML_VALUE_TYPE(heroStatItem)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(QString suffix MEMBER suffix)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(QString icon MEMBER icon) // the glyph, or empty
    Q_PROPERTY(bool emphasized MEMBER emphasized)
    Q_PROPERTY(QString spoken MEMBER spoken)
    Q_PROPERTY(QString tapHint MEMBER tapHint)
public:
    QString label;
    QString value;
    QColor color;
    QString suffix;
    QString caption;
    QString icon;
    bool emphasized = false;
    QString spoken;
    QString tapHint;

    [[nodiscard]] static HeroStatItem of(const HeroStat &stat);
    friend bool operator==(const HeroStatItem &, const HeroStatItem &) = default;
};

class HeroStatStripModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ds::FernloColors colors READ colors WRITE setColors NOTIFY inputsChanged)
    // The family of the figures and of the labels; sizes are the statistics' own.
    Q_PROPERTY(korvo::ds::FernloTextStyle figureStyle MEMBER m_figureStyle NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloTextStyle labelStyle MEMBER m_labelStyle NOTIFY inputsChanged)
    Q_PROPERTY(double textScale MEMBER m_textScale NOTIFY inputsChanged)
    Q_PROPERTY(QList<korvo::HeroStatItem> stats READ stats NOTIFY changed)

public:
    explicit HeroStatStripModel(QObject *parent = nullptr);

    [[nodiscard]] ds::FernloColors colors() const { return m_colors; }
    void setColors(const ds::FernloColors &colors);
    [[nodiscard]] QList<HeroStatItem> stats() const { return m_items; }
    [[nodiscard]] const QList<HeroStatItem> &items() const { return m_items; }

    // The figure's size in an arrangement.
    Q_INVOKABLE [[nodiscard]] static double figureSize(int arrangement, bool emphasized);
    // The columns (wide or narrow) in their stat area.
    Q_INVOKABLE [[nodiscard]] korvo::HeroStatColumns columns(int arrangement) const;
    // The strip's statistics stand as three columns in `width` (else rows).
    Q_INVOKABLE [[nodiscard]] bool stripFits(double width) const;

Q_SIGNALS:
    void inputsChanged();
    void changed();

protected:
    void attached() override;

private:
    void update();

    [[nodiscard]] double widestWord(const QString &label) const;
    [[nodiscard]] double oneLine(const QString &text, const ds::FernloTextStyle &style, double size) const;

    ds::FernloColors m_colors;
    ds::FernloTextStyle m_figureStyle;
    ds::FernloTextStyle m_labelStyle;
    double m_textScale = 1;
    QList<HeroStatItem> m_items;
};

} // namespace korvo
