#pragma once
// What the sections picker shows: a tile per section of the open dashboard
// with its tallies and state, the status line and whether "Show all
// sections" can act. It holds nothing of its own: it reads and changes the
// viewer's state through DashboardSections and rebuilds on its `changed`.

#include "features/dashboard_viewer/state/dashboardsections.h"
#include "rendering/panels/sectioncounts.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// One section's tile.
struct SectionsPickerTile {
    Q_GADGET
    QML_VALUE_TYPE(sectionsPickerTile)
    Q_PROPERTY(int rowId MEMBER rowId CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(bool collapsed MEMBER collapsed CONSTANT)
    Q_PROPERTY(korvo::SectionCounts counts MEMBER counts CONSTANT)
    Q_PROPERTY(bool hasChips READ hasChips CONSTANT)
    Q_PROPERTY(QString stateWord READ stateWord CONSTANT)
    Q_PROPERTY(QString spokenLabel READ spokenLabel CONSTANT)
public:
    int rowId = 0;
    QString title;
    bool collapsed = false;
    SectionCounts counts;

    // Any of the alarm, warning, stale and no-data tallies is above zero.
    [[nodiscard]] bool hasChips() const;
    // "Hidden" or "Showing".
    [[nodiscard]] QString stateWord() const;
    // The title followed by the tallies' spoken suffix.
    [[nodiscard]] QString spokenLabel() const;
    friend bool operator==(const SectionsPickerTile &, const SectionsPickerTile &) = default;
};

// One tile per section, in dashboard order.
[[nodiscard]] QList<SectionsPickerTile> sectionsPickerTiles(const DashboardSections &sections);
// "2 of 5 sections are hidden." when any are hidden, else "Every section is showing.".
[[nodiscard]] QString sectionsPickerStatus(int hidden, int total);

class SectionsPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::DashboardSections *sections READ sections WRITE setSections NOTIFY sectionsChanged)
    Q_PROPERTY(QList<korvo::SectionsPickerTile> tiles READ tiles NOTIFY rebuilt)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY rebuilt)
    Q_PROPERTY(bool showAllEnabled READ showAllEnabled NOTIFY rebuilt)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString closeLabel READ closeLabel CONSTANT)
    Q_PROPERTY(QString showAllLabel READ showAllLabel CONSTANT)
public:
    explicit SectionsPickerModel(QObject *parent = nullptr);

    [[nodiscard]] DashboardSections *sections() const { return m_sections; }
    void setSections(DashboardSections *sections);

    [[nodiscard]] const QList<SectionsPickerTile> &tiles() const { return m_tiles; }
    [[nodiscard]] int hiddenCount() const;
    [[nodiscard]] QString statusLine() const { return sectionsPickerStatus(hiddenCount(), static_cast<int>(m_tiles.size())); }
    [[nodiscard]] bool showAllEnabled() const { return hiddenCount() > 0; }
    [[nodiscard]] static QString title();
    [[nodiscard]] static QString closeLabel();
    [[nodiscard]] static QString showAllLabel();

    // Flips one section: collapsed becomes not is-collapsed.
    Q_INVOKABLE void toggle(int rowId);
    // Opens every collapsed section, in order.
    Q_INVOKABLE void showAll();

Q_SIGNALS:
    void sectionsChanged();
    void rebuilt();

private:
    void rebuild();

    QPointer<DashboardSections> m_sections;
    QMetaObject::Connection m_watch;
    QList<SectionsPickerTile> m_tiles;
};

} // namespace korvo
