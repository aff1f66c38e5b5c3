#pragma once

#include "design_system/components/status/paintedtextpainter.h"
#include "design_system/tokens/fernlospacing.h"
#include "design_system/tokens/fernlotextstyle.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <limits>
#include <optional>

namespace korvo::ds {

// QML: PanelTitleBarForm.none, .dense, .standard.
namespace PanelTitleBarFormNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(PanelTitleBarForm)
enum class PanelTitleBarForm {
    none,     // no bar
    dense,    // one title line, no caption
    standard, // up to two title lines and the stale caption
};
Q_ENUM_NS(PanelTitleBarForm)
} // namespace PanelTitleBarFormNs
using PanelTitleBarForm = PanelTitleBarFormNs::PanelTitleBarForm;

inline constexpr double kUnboundedExtent = std::numeric_limits<double>::infinity();

// The title bar fitted to one layout. A text scaler is a linear factor on
// font sizes; absent means the ambient scale.
struct PanelTitleBarFit
{
    Q_GADGET
    QML_VALUE_TYPE(panelTitleBarFit)
    Q_PROPERTY(korvo::ds::PanelTitleBarFormNs::PanelTitleBarForm form MEMBER form CONSTANT)
    Q_PROPERTY(bool subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(int titleMaxLines MEMBER titleMaxLines CONSTANT)
    Q_PROPERTY(double maxHeight MEMBER maxHeight CONSTANT)

public:
    PanelTitleBarForm form = PanelTitleBarForm::none;
    bool subtitle = false;
    int titleMaxLines = 1;
    std::optional<double> titleScaler;
    double maxHeight = kUnboundedExtent;

    // The fit without a bar: (none, false, 1, absent, unbounded).
    [[nodiscard]] static PanelTitleBarFit noBar() { return {}; }
    // A copy with these lines and scaler; the caption is always dropped.
    [[nodiscard]] PanelTitleBarFit copyWith(int lines, std::optional<double> scaler) const;
    // "PanelTitleBarFit(standard, subtitle: true, lines: 2, scaler: none, max: 92)".
    [[nodiscard]] QString toString() const;

    // maxHeight compares as a number: a NaN never equals.
    friend bool operator==(const PanelTitleBarFit &a, const PanelTitleBarFit &b)
    {
        return a.form == b.form && a.subtitle == b.subtitle && a.titleMaxLines == b.titleMaxLines
            && a.titleScaler == b.titleScaler && a.maxHeight == b.maxHeight;
    }
};
[[nodiscard]] size_t qHash(const PanelTitleBarFit &fit, size_t seed = 0);

// Heights of the two bar forms (the chrome passes 36 and 20).
inline constexpr double kStandardBarHeight = 36;
inline constexpr double kDenseBarHeight = 20;

// The bar form for a panel `maxHeight` high (unbounded or NaN: by `dense`).
[[nodiscard]] PanelTitleBarForm resolveTitleBar(bool dense, bool showTitle, double standardHeight,
                                                double denseHeight, double maxHeight);

// The title's laid-out height for a line budget under a scaler.
using PanelTitleMeasure = std::function<double(int lines, std::optional<double> scaler)>;

// Fits the bar into maxHeight − 8: the caption goes first, then the second
// title line, then the title shrinks in 0.5 px steps from its proportional
// estimate down to minFont; below that the bar goes. `ambientScale` is the
// ambient linear text scale.
[[nodiscard]] PanelTitleBarFit fitTitleBar(PanelTitleBarForm form, double ambientScale,
                                           const PanelTitleMeasure &measure, double minBarHeight, double fontSize,
                                           double maxHeight, double captionHeight, double minFont);

// The title bar's own measures.
namespace PanelTitleBarMetrics {
// Horizontal padding: 2 units dense, the panel padding (12) standard.
[[nodiscard]] double padOf(const FernloSpacing &spacing, bool dense);
// Chevron size: 0.7 × 20 dense, 36 / 2 standard.
[[nodiscard]] double chevronOf(const FernloSpacing &spacing, bool dense);
// Room for the title in a bar `width` wide (unbounded stays unbounded).
[[nodiscard]] double titleWidthOf(const FernloSpacing &spacing, bool dense, bool hasLinks, double width);
// The title style: 13 px weight 600 in its font, with a 1.15 line box when dense.
[[nodiscard]] std::optional<double> titleLineHeight(const FernloTextStyle &style, bool dense,
                                                    std::optional<double> scaler);
} // namespace PanelTitleBarMetrics

// "Data from " and "From " with the short stamp of `time`, in that order.
[[nodiscard]] QStringList captionForms(const QDateTime &time, const std::optional<QDateTime> &now);

struct PanelCaption
{
    double height = 0;
    QString text;
    friend bool operator==(const PanelCaption &, const PanelCaption &) = default;
};
// The first caption form that fits on one line, else on two, in `style`
// at most `width` wide; none when neither fits.
[[nodiscard]] std::optional<PanelCaption> fitCaption(const TextEnvironment &environment, const FernloTextStyle &style,
                                                     const QDateTime &time, const std::optional<QDateTime> &now,
                                                     double width);

// The title laid out in `style` (a 13 px title) with a line budget, width
// and scaler, as the bar draws it.
[[nodiscard]] double measureTitle(const TextEnvironment &environment, const FernloTextStyle &style, bool dense,
                                  const QString &title, int lines, double width, std::optional<double> scaler);

// The height of a standard bar for `lines` title lines: max(36, the height
// of that many lines of "X").
[[nodiscard]] double standardTitleBarHeight(const TextEnvironment &environment, const FernloTextStyle &titleStyle,
                                            int lines);

} // namespace korvo::ds
