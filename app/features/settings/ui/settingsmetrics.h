#pragma once
// The measures of the settings screens: the layout chosen by width, the
// gutters and pane widths and the header (the icon tiles' are routing's,
// SettingsIconTileMeasures). QML lays out with these numbers; the team
// screens use the gutter too.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// The layouts of the settings screen.
enum class SettingsLayout { hub, section, child, twoPane };

// Logical pixels.
inline constexpr double kSettingsIndexWidth = 280;
inline constexpr double kSettingsPaneGap = 16;
inline constexpr double kSettingsLeastDetailWidth = 560;
inline constexpr double kSettingsMaxDetailWidth = 960;
inline constexpr double kSettingsColumnMaxWidth = 720;
inline constexpr double kSettingsBlockGap = 16;
inline constexpr double kSettingsLeadingSlot = 34;
inline constexpr double kSettingsCompactHeaderBelow = 600;
inline constexpr double kSettingsBackGlyph = 18;

struct SettingsScreen {
    // 32 from 1200, 24 from 600, else 16.
    [[nodiscard]] static double gutterFor(double width);
    // 24 from 1200, else 20.
    [[nodiscard]] static double panePaddingFor(double width);
    // min(960, width − 2 × gutter − 280 − 16).
    [[nodiscard]] static double detailWidthFor(double width);
    // The index, the gap and the least detail fit inside the gutters.
    [[nodiscard]] static bool panesFit(double width);
    // Above and below the two panes: 24 from 1200, else 16.
    [[nodiscard]] static double paneOuterPaddingFor(double width);
    [[nodiscard]] static SettingsLayout layoutFor(double width, bool hasSection, bool hasChild);
    // The two columns of a section body: wide enough and a block in each.
    [[nodiscard]] static bool twoColumns(double bodyWidth, bool startBlocks, bool endBlocks);
};

// QML face of the measures above.
class SettingsMetrics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double indexWidth MEMBER m_indexWidth CONSTANT)
    Q_PROPERTY(double paneGap MEMBER m_paneGap CONSTANT)
    Q_PROPERTY(double columnMaxWidth MEMBER m_columnMaxWidth CONSTANT)
    Q_PROPERTY(double blockGap MEMBER m_blockGap CONSTANT)
    Q_PROPERTY(double leadingSlot MEMBER m_leadingSlot CONSTANT)
    Q_PROPERTY(double backGlyph MEMBER m_backGlyph CONSTANT)

public:
    explicit SettingsMetrics(QObject *parent = nullptr);

    Q_INVOKABLE [[nodiscard]] double gutterFor(double width) const { return SettingsScreen::gutterFor(width); }
    Q_INVOKABLE [[nodiscard]] double panePaddingFor(double width) const
    {
        return SettingsScreen::panePaddingFor(width);
    }
    Q_INVOKABLE [[nodiscard]] double detailWidthFor(double width) const
    {
        return SettingsScreen::detailWidthFor(width);
    }
    Q_INVOKABLE [[nodiscard]] double paneOuterPaddingFor(double width) const
    {
        return SettingsScreen::paneOuterPaddingFor(width);
    }
    Q_INVOKABLE [[nodiscard]] bool twoColumns(double bodyWidth, bool startBlocks, bool endBlocks) const
    {
        return SettingsScreen::twoColumns(bodyWidth, startBlocks, endBlocks);
    }
    // Below 600 the page header takes its compact form.
    Q_INVOKABLE [[nodiscard]] bool headerCompact(double width) const { return width < kSettingsCompactHeaderBelow; }
    // Around the header's divider: 16 compact, else 20.
    Q_INVOKABLE [[nodiscard]] double headerDividerGap(bool compact) const { return compact ? 16 : 20; }

private:
    double m_indexWidth = kSettingsIndexWidth;
    double m_paneGap = kSettingsPaneGap;
    double m_columnMaxWidth = kSettingsColumnMaxWidth;
    double m_blockGap = kSettingsBlockGap;
    double m_leadingSlot = kSettingsLeadingSlot;
    double m_backGlyph = kSettingsBackGlyph;
};

} // namespace korvo
