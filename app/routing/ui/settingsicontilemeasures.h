#pragma once
// The measures of SettingsIconTile, the glyph of a settings section on a
// rounded tile, which the settings screens and a section's own entry row
// draw alike.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// The sizes of SettingsIconTile, in the order of its QML enum.
enum class SettingsIconTileSize { row, header, headerCompact };
struct SettingsIconTileMetrics {
    double side = 0;
    double glyph = 0;
    bool pillRadius = false; // else the nested-card radius
};
[[nodiscard]] SettingsIconTileMetrics settingsIconTileMetrics(SettingsIconTileSize size);

// QML face of the measures for one tile's `size` (SettingsIconTile's Size).
class SettingsIconTileMeasures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int size MEMBER m_size WRITE setSize NOTIFY changed)
    Q_PROPERTY(double side READ side NOTIFY changed)
    Q_PROPERTY(double glyph READ glyph NOTIFY changed)
    Q_PROPERTY(bool pillRadius READ pillRadius NOTIFY changed)

public:
    explicit SettingsIconTileMeasures(QObject *parent = nullptr);
    void setSize(int size);
    [[nodiscard]] double side() const;
    [[nodiscard]] double glyph() const;
    [[nodiscard]] bool pillRadius() const;

Q_SIGNALS:
    void changed();

private:
    int m_size = 0;
};

} // namespace korvo
