#pragma once
// The wall-mount board's body for QML: the board's state
// (wallMountBoardStateProvider) as one typed view at the board's width. It
// keeps what only the view knows (the width, the title bar's extra height,
// the text colour) and what the eruption cell remembers: the erupting group
// and its panels' last health, and the cells each group makes.

#include "features/overview/state/boarderuption.h"
#include "features/overview/state/wallboard.h"
#include "features/overview/state/wallmountboardstate.h"
#include "features/overview/ui/wallmountboardview.h"
#include "ui/viewmodel/screenviewmodel.h"

#include <QColor>
#include <QHash>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

class WallMountBoardModel : public korvo::ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The width of the board's body.
    Q_PROPERTY(double bodyWidth READ bodyWidth WRITE setBodyWidth NOTIFY inputsChanged)
    // How much taller a two-line panel title bar is than a one-line one.
    Q_PROPERTY(double titleLineExtra READ titleLineExtra WRITE setTitleLineExtra NOTIFY inputsChanged)
    Q_PROPERTY(QColor primaryText READ primaryText WRITE setPrimaryText NOTIFY inputsChanged)

    Q_PROPERTY(korvo::WallMountBoardView state READ state NOTIFY changed)
    // How many times the rows changed (for tests): a push of new readings
    // leaves the board's cells as they are (each tile follows its own panel).
    Q_PROPERTY(int rowRevision READ rowRevision NOTIFY changed)

public:
    explicit WallMountBoardModel(QObject *parent = nullptr);

    [[nodiscard]] double bodyWidth() const { return m_bodyWidth; }
    void setBodyWidth(double width);
    [[nodiscard]] double titleLineExtra() const { return m_titleLineExtra; }
    void setTitleLineExtra(double extra);
    [[nodiscard]] QColor primaryText() const { return m_primaryText; }
    void setPrimaryText(const QColor &color);

    [[nodiscard]] WallMountBoardView state() const { return m_view; }
    [[nodiscard]] int rowRevision() const { return m_rowRevision; }

Q_SIGNALS:
    void inputsChanged();

private:
    [[nodiscard]] WallMountBoardView viewOf(const WallMountBoardState &state);

    double m_bodyWidth = 0;
    double m_titleLineExtra = 0;
    QColor m_primaryText = Qt::white;

    BoardGroupCache m_cache;
    std::optional<int> m_eruptingIndex;
    QHash<int, HealthLevel> m_previousLevels;
    WallMountBoardView m_view;
    int m_rowRevision = 0;
};

} // namespace korvo
