#pragma once

#include "design_system/components/rows/settingrowlayout.h"
#include "design_system/components/rows/statusrecipe.h"

#include <QFont>
#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// QML access to the row, people and status components' decisions. The QML
// files bind to these; the rules themselves are the plain functions beside
// them. Enum arguments arrive as ints (QML passes enum values as numbers).
class KorvoRows : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit KorvoRows(QObject *parent = nullptr);

    // Setting rows.
    Q_INVOKABLE [[nodiscard]] bool valueFitsInline(QQuickItem *context, const QFont &titleFont, const QString &title,
                                                   const QFont &valueFont, const QString &value, double gap,
                                                   double available) const;
    Q_INVOKABLE [[nodiscard]] int kindGlyph(int kind) const; // -1: none
    Q_INVOKABLE [[nodiscard]] double kindGlyphUnits(int kind) const;
    Q_INVOKABLE [[nodiscard]] double kindPaddingUnits(int kind) const;
    Q_INVOKABLE [[nodiscard]] bool kindIsLink(int kind) const;
    Q_INVOKABLE [[nodiscard]] QString rowLabel(const QString &title, const QString &semanticLabel) const;
    Q_INVOKABLE [[nodiscard]] QString rowValue(const QString &subtitle, const QString &value) const;
    // The disclose row's expanded state in words: Qt Quick 6.4 cannot report it as a state.
    Q_INVOKABLE [[nodiscard]] QString expandedStateText(bool expanded) const;
    // The mark of a status tile whose data stopped arriving: "STALE", as a number's instrument says it.
    Q_INVOKABLE [[nodiscard]] QString staleMark() const;
    Q_INVOKABLE [[nodiscard]] korvo::ds::SelectionChromeSpec selectionChrome(const korvo::ds::FernloColors &colors,
                                                                             const korvo::ds::FernloEffects &effects,
                                                                             const korvo::ds::FernloElevation &elevation) const;
    Q_INVOKABLE [[nodiscard]] korvo::ds::SwitchColors switchColors(const korvo::ds::FernloColors &colors,
                                                                   const korvo::ds::FernloElevation &elevation,
                                                                   bool plain, bool nested, bool on) const;
    Q_INVOKABLE [[nodiscard]] QColor listCardBorder(const korvo::ds::FernloColors &colors, bool hovered,
                                                    bool pressed) const;
    // Whether `text` laid out at `width` needs more than maxLines lines
    // (false for an unbounded or non-positive width).
    Q_INVOKABLE [[nodiscard]] bool textOverflows(QQuickItem *context, const QFont &font, const QString &text,
                                                 double width, int maxLines) const;

    Q_INVOKABLE [[nodiscard]] QFont withWeight(const QFont &font, int weight) const;
    Q_INVOKABLE [[nodiscard]] QFont withPixelSize(const QFont &font, double size) const;

    // People.
    Q_INVOKABLE [[nodiscard]] QString monogramOf(const QString &text) const;
    Q_INVOKABLE [[nodiscard]] QColor identityColor(const QString &identity,
                                                   const korvo::ds::FernloColors &colors) const;
    Q_INVOKABLE [[nodiscard]] korvo::ds::StatusRecipe rolePill(const korvo::ds::FernloColors &colors, bool plain,
                                                               int emphasis, bool muted, bool nested) const;

    // Statuses. A transparent (invalid or alpha 0) surface means the default.
    Q_INVOKABLE [[nodiscard]] korvo::ds::StatusRecipe statusRecipe(const korvo::ds::FernloColors &colors,
                                                                   const korvo::ds::FernloEffects &effects,
                                                                   const QColor &color, bool flood,
                                                                   const QColor &surface) const;
    Q_INVOKABLE [[nodiscard]] korvo::ds::StatusRecipe noDataRecipe(const korvo::ds::FernloColors &colors) const;
    Q_INVOKABLE [[nodiscard]] bool isRedBandColor(const QColor &color, const korvo::ds::FernloColors &colors) const;
    Q_INVOKABLE [[nodiscard]] QString statusTileLabel(const QString &title, const QString &value, bool stale,
                                                      bool hasValue) const;
    Q_INVOKABLE [[nodiscard]] korvo::ds::FittedWordChoice fitWord(QQuickItem *context, const QFont &largeFont,
                                                                  const QString &text, double smallSize,
                                                                  double largeSize, double availableWidth,
                                                                  double availableHeight) const;
    Q_INVOKABLE [[nodiscard]] double statCardVerticalPadding(double height, double typeScale) const;
    Q_INVOKABLE [[nodiscard]] bool statCardIsRed(int mode, const korvo::ds::StatusRecipe &recipe, bool alarm) const;
};

} // namespace korvo::ds
