#pragma once

#include "design_system/components/status/paintedtextpainter.h"
#include "design_system/tokens/emphasisspec.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernloelevation.h"
#include "design_system/tokens/fernlotextstyle.h"
#include "design_system/tokens/glowspec.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQuickItem;

namespace korvo::ds {

// The texts of the chrome's faces.
namespace PanelFaceTexts {
inline constexpr char16_t loading[] = u"Loading data";
inline constexpr char16_t retry[] = u"Try again";
inline constexpr char16_t report[] = u"Report this";
inline constexpr char16_t unavailable[] = u"Data unavailable";
} // namespace PanelFaceTexts

// The loading face at one size: roomy (line strip and label) or tight (the
// line alone), and how many label lines show (0 hides the label).
struct LoadingFaceFit
{
    Q_GADGET
    QML_VALUE_TYPE(loadingFaceFit)
    Q_PROPERTY(bool roomy MEMBER roomy CONSTANT)
    Q_PROPERTY(int labelLines MEMBER labelLines CONSTANT)
public:
    bool roomy = false;
    int labelLines = 0;
    friend bool operator==(const LoadingFaceFit &, const LoadingFaceFit &) = default;
};

// The error face at one size: roomy or tight, the message's lines and which
// actions show.
struct ErrorFaceFit
{
    Q_GADGET
    QML_VALUE_TYPE(errorFaceFit)
    Q_PROPERTY(bool roomy MEMBER roomy CONSTANT)
    Q_PROPERTY(int messageLines MEMBER messageLines CONSTANT)
    Q_PROPERTY(bool showRetry MEMBER showRetry CONSTANT)
    Q_PROPERTY(bool showReport MEMBER showReport CONSTANT)
public:
    bool roomy = false;
    int messageLines = 1;
    bool showRetry = false;
    bool showReport = false;
    friend bool operator==(const ErrorFaceFit &, const ErrorFaceFit &) = default;
};

// Faces laid out `width` × `height` (an unbounded height is infinity), with
// texts measured in the caption style as a Text there would draw them.
[[nodiscard]] LoadingFaceFit loadingFaceFit(const TextEnvironment &environment, const FernloTextStyle &caption,
                                            const std::optional<QString> &label, double width, double height);
[[nodiscard]] ErrorFaceFit errorFaceFit(const TextEnvironment &environment, const FernloTextStyle &caption,
                                        const QString &message, double width, double height, bool hasRetry,
                                        bool hasReport);

// The panel card's drawing: outline, surface, elevation shadows and the
// emphasis box under the inner layout.
struct PanelCardSpec
{
    Q_GADGET
    QML_VALUE_TYPE(panelCardSpec)
    Q_PROPERTY(double outlineWidth MEMBER outlineWidth CONSTANT)
    Q_PROPERTY(QColor outlineColor MEMBER outlineColor CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(double radius MEMBER radius CONSTANT)
    Q_PROPERTY(QList<korvo::ds::FernloBoxShadow> shadows MEMBER shadows CONSTANT)
    Q_PROPERTY(bool hasEmphasisBox MEMBER hasEmphasisBox CONSTANT)
    Q_PROPERTY(QColor emphasisFill MEMBER emphasisFill CONSTANT)
    Q_PROPERTY(double accentWidth MEMBER accentWidth CONSTANT)
    Q_PROPERTY(QColor accentColor MEMBER accentColor CONSTANT)
public:
    double outlineWidth = 1;
    QColor outlineColor;
    QColor surface;
    double radius = 8;
    QList<FernloBoxShadow> shadows;
    bool hasEmphasisBox = false;
    QColor emphasisFill = Qt::transparent;
    double accentWidth = 0;
    QColor accentColor = Qt::transparent;
    friend bool operator==(const PanelCardSpec &, const PanelCardSpec &) = default;
};

[[nodiscard]] PanelCardSpec panelCardSpec(const FernloColors &colors, const FernloElevation &elevation,
                                          const EmphasisSpec &emphasis, bool isStale, bool nested,
                                          const std::optional<QColor> &surfaceColor);

// QML access to the chrome's rules and texts (PanelChromeRules.errorFace(...)).
class PanelChromeRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString loadingText READ loadingText CONSTANT)
    Q_PROPERTY(QString retryText READ retryText CONSTANT)
    Q_PROPERTY(QString reportText READ reportText CONSTANT)
    Q_PROPERTY(QString unavailableText READ unavailableText CONSTANT)
public:
    explicit PanelChromeRules(QObject *parent = nullptr);
    [[nodiscard]] static QString loadingText() { return QString::fromUtf16(PanelFaceTexts::loading); }
    [[nodiscard]] static QString retryText() { return QString::fromUtf16(PanelFaceTexts::retry); }
    [[nodiscard]] static QString reportText() { return QString::fromUtf16(PanelFaceTexts::report); }
    [[nodiscard]] static QString unavailableText() { return QString::fromUtf16(PanelFaceTexts::unavailable); }

    // `label` may be null/undefined (no label); `bounded` false for an unbounded height.
    Q_INVOKABLE [[nodiscard]] korvo::ds::LoadingFaceFit loadingFace(QQuickItem *context, const QVariant &label,
                                                                    double width, double height, bool bounded) const;
    Q_INVOKABLE [[nodiscard]] korvo::ds::ErrorFaceFit errorFace(QQuickItem *context, const QString &message,
                                                                double width, double height, bool bounded,
                                                                bool hasRetry, bool hasReport) const;
    // The height of a standard bar for `lines` title lines at `context`.
    Q_INVOKABLE [[nodiscard]] double standardTitleBarHeight(QQuickItem *context, int lines) const;
    // `surfaceColor` may be null/undefined (the card or nested surface).
    Q_INVOKABLE [[nodiscard]] korvo::ds::PanelCardSpec card(const korvo::ds::FernloColors &colors,
                                                            const korvo::ds::FernloElevation &elevation,
                                                            const korvo::ds::EmphasisSpec &emphasis, bool isStale,
                                                            bool nested, const QVariant &surfaceColor) const;
};

} // namespace korvo::ds
