#pragma once
// A group card's header laid out by width: measures the title and the
// status element once per text and font (the note only while it is shown),
// forgets the measures when the system font changes, and tells the card
// where each part stands and how wide the title and an in-row note are.

#include "design_system/theme/onelinewidthcache.h"
#include "design_system/tokens/fernlotypography.h"
#include "features/overview/state/systemgroups.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace korvo {

using ds::OneLineWidthCache;

// Where the header's parts go in `width`, with the title's and an in-row
// note's widths: without a note in the row the title takes what the status
// element and the chevron leave; with one the title keeps its own width, the
// status element follows it and the note takes the rest.
struct GroupHeaderPlacement {
    GroupHeaderLayout layout;
    double titleWidth = 0;
    double noteWidth = 0;

    friend bool operator==(const GroupHeaderPlacement &, const GroupHeaderPlacement &) = default;
};
[[nodiscard]] GroupHeaderPlacement groupHeaderPlacement(const GroupHeaderWidths &w);

class GroupHeaderModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ds::FernloTypography typography MEMBER m_type WRITE setTypography NOTIFY inputsChanged)
    Q_PROPERTY(QString title MEMBER m_title WRITE setTitle NOTIFY inputsChanged)
    // Replaces the title's default style when given (a style names its
    // family; an empty one stands for none); used as it is, without the
    // subtree's text scale.
    Q_PROPERTY(korvo::ds::FernloTextStyle titleStyle MEMBER m_titleStyle WRITE setTitleStyle NOTIFY inputsChanged)
    Q_PROPERTY(QFont titleFont READ titleFont NOTIFY inputsChanged)
    Q_PROPERTY(bool statusPill MEMBER m_statusPill WRITE setStatusPill NOTIFY inputsChanged)
    Q_PROPERTY(QString statusText MEMBER m_statusText WRITE setStatusText NOTIFY inputsChanged) // pill label or chip
    Q_PROPERTY(QString note MEMBER m_note WRITE setNote NOTIFY inputsChanged)
    Q_PROPERTY(bool collapsible MEMBER m_collapsible WRITE setCollapsible NOTIFY inputsChanged)
    Q_PROPERTY(double width MEMBER m_width WRITE setWidth NOTIFY inputsChanged)

    Q_PROPERTY(bool shown READ shown NOTIFY layoutChanged)
    Q_PROPERTY(bool statusInRow READ statusInRow NOTIFY layoutChanged)
    Q_PROPERTY(bool statusBelow READ statusBelow NOTIFY layoutChanged)
    Q_PROPERTY(bool noteInRow READ noteInRow NOTIFY layoutChanged)
    Q_PROPERTY(bool noteBelow READ noteBelow NOTIFY layoutChanged)
    Q_PROPERTY(double titleWidth READ titleWidth NOTIFY layoutChanged)
    Q_PROPERTY(double noteWidth READ noteWidth NOTIFY layoutChanged)

public:
    explicit GroupHeaderModel(QObject *parent = nullptr);
    // Tests count the measures through their own function.
    GroupHeaderModel(OneLineWidthCache::Measure measure, QObject *parent);

    void setTypography(const ds::FernloTypography &type);
    void setTitle(const QString &title);
    void setTitleStyle(const ds::FernloTextStyle &style);
    [[nodiscard]] QFont titleFont() const;
    void setStatusPill(bool pill);
    void setStatusText(const QString &text);
    void setNote(const QString &note);
    void setCollapsible(bool collapsible);
    void setWidth(double width);

    [[nodiscard]] bool shown() const { return m_placement.layout.shown; }
    [[nodiscard]] bool statusInRow() const { return m_placement.layout.statusInRow; }
    [[nodiscard]] bool statusBelow() const { return m_placement.layout.statusBelow; }
    [[nodiscard]] bool noteInRow() const { return m_placement.layout.noteInRow; }
    [[nodiscard]] bool noteBelow() const { return m_placement.layout.noteBelow; }
    [[nodiscard]] double titleWidth() const { return m_placement.titleWidth; }
    [[nodiscard]] double noteWidth() const { return m_placement.noteWidth; }
    [[nodiscard]] const GroupHeaderPlacement &placement() const { return m_placement; }

    // The system font changed: measure again at the next layout.
    void forgetWidths();

Q_SIGNALS:
    void inputsChanged();
    void layoutChanged();

private:
    void update();

    OneLineWidthCache::Measure m_measure;
    OneLineWidthCache m_titleWidth;
    OneLineWidthCache m_statusWidth;
    ds::FernloTypography m_type = ds::FernloTypography::scaled(1.0);
    QString m_title;
    ds::FernloTextStyle m_titleStyle;
    bool m_statusPill = false;
    QString m_statusText;
    QString m_note;
    bool m_collapsible = false;
    double m_width = 0;
    GroupHeaderPlacement m_placement;
};

} // namespace korvo
