/*
 * Works out how a group header shares its width between title, status and note. Each setter stores
 * its value and runs update(), which measures the texts in their fonts, passes the widths to
 * groupHeaderPlacement() and emits layoutChanged() when the placement differs. Title and status
 * widths go through caches that are emptied when the application font changes.
 */
#include "features/overview/ui/groupheadermodel.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace korvo {

namespace {

double measureOneLine(const QString &text, const QFont &font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

// groupHeaderLayout() decides what fits in the row; this function then hands out the pixels. Take
// width 300, title 80.4, status 40 and a chevron: with the note in the row the title gets 81 and
// the note 300 - 81 - 48 - 8 - 20 = 143; without it the title gets 300 - 48 - 20 = 232.
GroupHeaderPlacement groupHeaderPlacement(const GroupHeaderWidths &w)
{
    GroupHeaderPlacement p;
    p.layout = groupHeaderLayout(w);
    const double chevron = w.collapsible ? 20 : 0;
    // The 8 is the gap before the status, so a status outside the row takes up no space at all.
    const double status = p.layout.statusInRow ? 8 + w.status.value_or(0) : 0;
    if (p.layout.noteInRow) {
        // Rounded up so that the title's box is never narrower than its measured text.
        p.titleWidth = std::ceil(w.title);
        p.noteWidth = std::max(0.0, w.width - p.titleWidth - status - 8 - chevron);
    } else {
        // The clamp keeps the width from going negative when the status and chevron alone exceed
        // the row.
        p.titleWidth = std::max(0.0, w.width - status - chevron);
    }
    return p;
}

// Delegates with real font metrics; the other constructor takes the measuring function from its
// caller, so widths can come from elsewhere.
GroupHeaderModel::GroupHeaderModel(QObject *parent)
    : GroupHeaderModel(measureOneLine, parent)
{
}

GroupHeaderModel::GroupHeaderModel(OneLineWidthCache::Measure measure, QObject *parent)
    : QObject(parent)
    , m_measure(measure)
    , m_titleWidth(measure)
    , m_statusWidth(measure)
{
    // Qt 6.4 marks fontChanged deprecated (for QEvent::ApplicationFontChange,
    // which reaches windows and the application object, not a plain QObject)
    // but still emits it on every change of the application font.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::fontChanged, this, &GroupHeaderModel::forgetWidths);
    QT_WARNING_POP
}

// The same text can have another width after a font change, so entries measured before it must not
// be returned again.
void GroupHeaderModel::forgetWidths()
{
    m_titleWidth.clear();
    m_statusWidth.clear();
}

// The equality check stops repeated values from measuring again. inputsChanged() goes out before
// update(), so its handlers still read the previous placement; layoutChanged() announces the new
// one.
#define KORVO_GROUP_HEADER_SETTER(name, member, type)                                                                  \
    void GroupHeaderModel::name(type value)                                                                            \
    {                                                                                                                  \
        if (member == value)                                                                                           \
            return;                                                                                                    \
        member = value;                                                                                                \
        Q_EMIT inputsChanged();                                                                                        \
        update();                                                                                                      \
    }
KORVO_GROUP_HEADER_SETTER(setTypography, m_type, const ds::FernloTypography &)
KORVO_GROUP_HEADER_SETTER(setTitle, m_title, const QString &)
KORVO_GROUP_HEADER_SETTER(setTitleStyle, m_titleStyle, const ds::FernloTextStyle &)
KORVO_GROUP_HEADER_SETTER(setStatusPill, m_statusPill, bool)
KORVO_GROUP_HEADER_SETTER(setStatusText, m_statusText, const QString &)
KORVO_GROUP_HEADER_SETTER(setNote, m_note, const QString &)
KORVO_GROUP_HEADER_SETTER(setCollapsible, m_collapsible, bool)
KORVO_GROUP_HEADER_SETTER(setWidth, m_width, double)
#undef KORVO_GROUP_HEADER_SETTER

QFont GroupHeaderModel::titleFont() const
{
    // An empty font family means that no title style was given.
    return m_titleStyle.fontFamily.isEmpty() ? m_type.labelSmall.font() : m_titleStyle.font();
}

void GroupHeaderModel::update()
{
    GroupHeaderWidths w;
    w.width = m_width;
    w.titleEmpty = m_title.isEmpty();
    // The title in the 13 px semibold style (or the one given); a pill is its label in the 14 px
    // bold style plus 12; a chip its text in the 11 px semibold style.
    w.title = m_title.isEmpty() ? 0 : m_titleWidth.width(m_title, titleFont());
    // Status text decides whether there is a status: a pill without text leaves the width unset,
    // and no room is reserved. A pill label measuring 40 counts as 52.
    if (m_statusPill && !m_statusText.isEmpty()) {
        w.status = m_statusWidth.width(m_statusText, m_type.labelStrong.font()) + 12;
    } else if (!m_statusText.isEmpty()) {
        w.status = m_statusWidth.width(m_statusText, m_type.microStrong.font());
    }
    // The note is measured directly on each update instead of through a cache.
    if (!m_note.isEmpty())
        w.note = m_measure(m_note, m_type.meta.font());
    w.collapsible = m_collapsible;
    const GroupHeaderPlacement placement = groupHeaderPlacement(w);
    // Many input changes, such as a new note of equal width, lead to the same placement; returning
    // here spares the listeners a needless relayout.
    if (placement == m_placement)
        return;
    m_placement = placement;
    Q_EMIT layoutChanged();
}

} // namespace korvo
