/*
 * Lays delegate cells out in a grid and slides keyed cells from their former places to their new
 * ones when the entries are reordered. rebuild() turns the entries into ids, remembers the old
 * positions if a slide is due, then reuses, makes or drops cells and asks for a polish.
 * updatePolish() sizes the cells, places them in m_layout and starts the slide. m_layout holds the
 * resting places and m_deltas the offsets that shrink while m_slide runs; applyPositions() adds
 * the two. No cell is built before componentComplete().
 */
#include "ui/motion/flipresort.h"

#include "design_system/motion/korvomotionsettings.h"
#include "design_system/motion/windowtickermode.h"
#include "design_system/tokens/fernlomotion.h"

#include <QJSValue>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlInfo>
#include <QSet>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The id of an entry without a key of its own: its position.
QString positionalId(qsizetype index) { return u"\u0001#"_s + QString::number(index); }

// Cells are asked first because QObject::setProperty() with an undeclared name would silently add
// a dynamic property.
bool hasProperty(const QObject *object, const char *name) { return object->metaObject()->indexOfProperty(name) >= 0; }

} // namespace

FlipResort::FlipResort(QQuickItem *parent)
    : QQuickItem(parent)
{
}

FlipResort::~FlipResort()
{
    // The animation is a child, destroyed only with the base class, after the members its ticks
    // work on have gone.
    if (m_slide)
        m_slide->stop();
}

// Returns an empty string for an entry without a usable key, which rebuild() then identifies by
// position. Plain strings and numbers are their own key, so the number 7 and the string "7" count
// as the same one.
QString FlipResort::keyOf(const QVariant &entry)
{
    if (!entry.isValid() || entry.isNull())
        return {};
    const QMetaType type = entry.metaType();
    switch (type.id()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return entry.toString();
    case QMetaType::QVariantMap:
        return entry.toMap().value(u"key"_s).toString();
    case QMetaType::QVariantHash:
        return entry.toHash().value(u"key"_s).toString();
    default:
        break;
    }
    if (type == QMetaType::fromType<QJSValue>()) {
        const QJSValue value = entry.value<QJSValue>();
        if (value.isString() || value.isNumber())
            return value.toString();
        if (!value.isObject())
            return {};
        const QJSValue key = value.property(u"key"_s);
        // Converted to text, a missing key would read "undefined", and all entries without one
        // would seem to share it.
        return key.isUndefined() || key.isNull() ? QString() : key.toString();
    }
    if (type.flags() & QMetaType::PointerToQObject) {
        const QObject *object = entry.value<QObject *>();
        return object ? object->property("key").toString() : QString();
    }
    if (type.flags() & QMetaType::IsGadget) {
        const QMetaObject *meta = type.metaObject();
        const int index = meta ? meta->indexOfProperty("key") : -1;
        return index < 0 ? QString() : meta->property(index).readOnGadget(entry.constData()).toString();
    }
    return {};
}

void FlipResort::setEntries(const QVariantList &entries)
{
    m_entries = entries;
    // Cells are rebuilt before the signal, so its handlers already find the new ones through
    // cellFor(), though their places wait for the next polish.
    rebuild();
    Q_EMIT entriesChanged();
}

void FlipResort::setDelegate(QQmlComponent *delegate)
{
    if (delegate == m_delegate)
        return;
    // Cells of another delegate are other cells: made anew, without a slide.
    dropAllCells();
    // The cells are gone by now, so this moves nothing; it clears the offsets and reports the end
    // of a slide. Clearing m_before and m_order as well leaves the next rebuild no earlier order
    // to compare with.
    endSlide();
    m_before.reset();
    m_order.reset();
    m_delegate = delegate;
    rebuild();
    Q_EMIT delegateChanged();
}

void FlipResort::setColumns(int columns)
{
    // Raised to 1 before the comparison, so setting 0 or -3 on a one-column grid changes nothing
    // and emits nothing.
    columns = std::max(1, columns);
    if (columns == m_grid.columns)
        return;
    m_grid.columns = columns;
    // Grid changes only ask for a new layout and do not record m_before, so they start no slide of
    // their own. A slide already running goes on, with its offsets added to the new places.
    polish();
    Q_EMIT gridChanged();
}

void FlipResort::setColumnGap(double gap)
{
    if (gap == m_grid.columnGap)
        return;
    m_grid.columnGap = gap;
    polish();
    Q_EMIT gridChanged();
}

void FlipResort::setRowGap(double gap)
{
    if (gap == m_grid.rowGap)
        return;
    m_grid.rowGap = gap;
    polish();
    Q_EMIT gridChanged();
}

void FlipResort::setRowLengths(const QList<int> &lengths)
{
    if (lengths == m_grid.rowLengths)
        return;
    m_grid.rowLengths = lengths;
    polish();
    Q_EMIT gridChanged();
}

void FlipResort::setFlex(const QList<double> &flex)
{
    if (flex == m_grid.flex)
        return;
    m_grid.flex = flex;
    polish();
    Q_EMIT gridChanged();
}

void FlipResort::setEqualRowHeights(bool on)
{
    if (on == m_grid.equalRowHeights)
        return;
    m_grid.equalRowHeights = on;
    polish();
    Q_EMIT gridChanged();
}

bool FlipResort::sliding() const
{
    // Both conditions are needed: the offsets are still there when the animation has just
    // finished, until endSlide() clears them.
    return !m_deltas.isEmpty() && m_slide && m_slide->state() == QAbstractAnimation::Running;
}

QQuickItem *FlipResort::cellFor(const QString &key) const
{
    for (const Cell &cell : m_cells) {
        // Cells identified by position are skipped, so an id made by positionalId() finds nothing
        // here.
        if (cell.keyed && cell.id == key)
            return cell.item;
    }
    return nullptr;
}

// The resting place, without the slide offset. An unknown key gives (0, 0), which a cell in the
// first place may have as well.
QPointF FlipResort::layoutPositionOf(const QString &key) const
{
    const std::optional<QRectF> rect = m_layout.rectOf(key);
    return rect ? rect->topLeft() : QPointF();
}

QPointF FlipResort::slideOffsetOf(const QString &key) const
{
    const auto it = m_deltas.constFind(key);
    if (it == m_deltas.constEnd() || !m_slide)
        return {};
    const QVariant value = m_slide->currentValue();
    const double t = value.isValid() ? value.toDouble() : 0.0;
    // The offset shrinks to zero as t goes from 0 to 1: a delta of (0, 120) leaves (0, 90) at t =
    // 0.25.
    return *it * (1.0 - t);
}

void FlipResort::componentComplete()
{
    QQuickItem::componentComplete();
    // Until this is set rebuild() returns at once, so entries and delegate can be assigned in any
    // order during creation and the cells are built once, with all of them known.
    m_complete = true;
    watchMotionSettings();
    rebuild();
}

void FlipResort::watchMotionSettings()
{
    // Cutting the former connection first keeps a repeated call from leaving two.
    QObject::disconnect(m_motionConnection);
    if (ds::KorvoMotionSettings *motion = ds::KorvoMotionSettings::of(this)) {
        m_motionConnection = connect(motion, &ds::KorvoMotionSettings::disableAnimationsChanged, this, [this] {
            if (animationsDisabled())
                endSlide();
        });
    }
}

bool FlipResort::animationsDisabled() const
{
    const ds::KorvoMotionSettings *motion = ds::KorvoMotionSettings::of(this);
    // Without a settings object animations count as enabled.
    return motion && motion->disableAnimations();
}

void FlipResort::rebuild()
{
    if (!m_complete)
        return;
    QStringList ids;
    QList<bool> keyed;
    QSet<QString> seen;
    bool allKeyed = true;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const QString key = keyOf(m_entries.at(i));
        // Only the first entry with a key keeps it. Keys a, b, a give the ids a, b and the
        // positional id of index 2, and that one entry leaves the whole order unset.
        if (!key.isEmpty() && !seen.contains(key)) {
            seen.insert(key);
            ids.append(key);
            keyed.append(true);
        } else {
            if (!key.isEmpty())
                qmlWarning(this) << "FlipResort: the key " << key << " is taken; its second entry does not slide";
            ids.append(positionalId(i));
            keyed.append(false);
            allKeyed = false;
        }
    }
    std::optional<QStringList> order;
    if (allKeyed)
        order = ids;

    const bool still = animationsDisabled() || !ds::WindowTickerMode::enabledFor(this);
    switch (flipResortChangeOf(m_order, order, still)) {
    case FlipResortChange::keep:
        // m_before is left alone, so a slide recorded earlier and still waiting for its polish
        // takes place.
        break;
    case FlipResortChange::slide:
        // m_layout still describes the old order, because place() runs only in updatePolish(). Two
        // reorderings before one polish therefore start from the same places.
        m_before = m_layout.positions();
        break;
    case FlipResortChange::jump:
        m_before.reset();
        endSlide();
        break;
    }
    m_order = order;

    // Cells follow their ids; the others go.
    QHash<QString, std::size_t> held;
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        // A cell whose item could not be made is not held, so its entry gets another try at
        // creation.
        if (m_cells.at(i).item)
            held.insert(m_cells.at(i).id, i);
    }
    std::vector<Cell> next;
    next.reserve(ids.size());
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const auto found = held.constFind(ids.at(i));
        Cell cell;
        cell.id = ids.at(i);
        cell.keyed = keyed.at(i);
        if (found != held.constEnd()) {
            Cell &old = m_cells.at(*found);
            cell.item = old.item;
            // Clearing the old pointer marks the item as moved, so dropCell() below passes over
            // it. With cells a, b, c and entries c, a, d, the items of c and a are kept, d is made
            // and b is dropped.
            old.item = nullptr;
            feedCell(cell.item, cell, m_entries.at(i), int(i));
        } else if (m_delegate) {
            cell.item = makeCell(cell, m_entries.at(i), int(i));
        }
        next.push_back(std::move(cell));
    }
    for (Cell &cell : m_cells)
        dropCell(cell);
    m_cells = std::move(next);
    // Keyboard focus moves through the cells in their display order.
    QQuickItem *previous = nullptr;
    for (const Cell &cell : m_cells) {
        if (!cell.item)
            continue;
        if (previous)
            cell.item->stackAfter(previous);
        previous = cell.item;
    }
    polish();
}

QQuickItem *FlipResort::makeCell(const Cell &cell, const QVariant &entry, int index)
{
    QQmlContext *context = m_delegate->creationContext();
    if (!context)
        context = qmlContext(this);
    QObject *object = m_delegate->beginCreate(context);
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        if (object) {
            // A creation that was begun has to be completed even though the object is thrown away
            // next.
            m_delegate->completeCreate();
            delete object;
        }
        qmlWarning(this) << "FlipResort: the delegate does not make an Item: " << m_delegate->errorString();
        return nullptr;
    }
    QVariantMap initial;
    if (hasProperty(item, "entry"))
        initial.insert(u"entry"_s, entry);
    if (hasProperty(item, "key"))
        initial.insert(u"key"_s, cell.keyed ? cell.id : QString());
    if (hasProperty(item, "index"))
        initial.insert(u"index"_s, index);
    // Properties and parents are set between beginCreate() and completeCreate(), so required
    // properties are satisfied and the cell's bindings and completion handlers see its entry and
    // parent from the start.
    m_delegate->setInitialProperties(item, initial);
    item->setParentItem(this);
    item->setParent(this);
    m_delegate->completeCreate();
    // A cell that grows or shrinks by itself moves those around it, so it asks for a new layout.
    // dropCell() cuts this connection again.
    connect(item, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
    return item;
}

void FlipResort::feedCell(QQuickItem *item, const Cell &cell, const QVariant &entry, int index)
{
    if (!item)
        return;
    if (hasProperty(item, "entry") && item->property("entry") != entry)
        item->setProperty("entry", entry);
    if (hasProperty(item, "key"))
        item->setProperty("key", cell.keyed ? cell.id : QString());
    if (hasProperty(item, "index"))
        item->setProperty("index", index);
}

void FlipResort::dropCell(Cell &cell)
{
    if (!cell.item)
        return;
    QQuickItem *item = cell.item;
    cell.item = nullptr;
    disconnect(item, nullptr, this, nullptr);
    // Deletion is delayed, so the item is hidden and taken out of the scene now; otherwise it
    // could still be drawn beside its replacements.
    item->setVisible(false);
    item->setParentItem(nullptr);
    // Later: the cell may be the sender of what changed the entries.
    item->deleteLater();
}

void FlipResort::dropAllCells()
{
    for (Cell &cell : m_cells)
        dropCell(cell);
    m_cells.clear();
}

void FlipResort::updatePolish()
{
    QStringList ids;
    QList<double> heights;
    ids.reserve(qsizetype(m_cells.size()));
    heights.reserve(qsizetype(m_cells.size()));
    const QList<double> widths = flipResortCellWidths(qsizetype(m_cells.size()), m_grid, width());
    for (qsizetype i = 0; i < qsizetype(m_cells.size()); ++i) {
        const Cell &cell = m_cells.at(std::size_t(i));
        ids.append(cell.id);
        double height = 0;
        if (cell.item) {
            // The width goes first, since the implicit height read next may depend on it, as with
            // wrapped text.
            cell.item->setWidth(widths.at(i));
            height = cell.item->implicitHeight();
            cell.item->setHeight(height);
        }
        heights.append(height);
    }
    m_layout.place(ids, heights, m_grid, width());
    setImplicitHeight(m_layout.height());
    // The first pass gave every item its own implicit height; the height for equal rows is known
    // only after place(), so it takes a second pass.
    if (m_grid.equalRowHeights) {
        for (const Cell &cell : m_cells) {
            if (const std::optional<QRectF> rect = m_layout.rectOf(cell.id); cell.item && rect)
                cell.item->setHeight(rect->height());
        }
    }

    if (m_before) {
        QStringList keys;
        for (const Cell &cell : m_cells) {
            if (cell.keyed)
                keys.append(cell.id);
        }
        QHash<QString, QPointF> deltas = flipResortDeltas(*m_before, m_layout.positions(), keys);
        // Used up by this one layout, so a later polish, for a resize say, does not slide again.
        m_before.reset();
        if (!deltas.isEmpty())
            startSlide(std::move(deltas));
    }
    // Runs after startSlide(), so sliding cells are drawn with their full offset in this same pass
    // and do not flash at their new places first.
    applyPositions();
}

void FlipResort::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Height is ignored: the layout depends on the width alone and itself sets the implicit
    // height.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void FlipResort::startSlide(QHash<QString, QPointF> deltas)
{
    // Taken before the offsets are replaced, so a slide restarted halfway does not report a
    // change.
    const bool was = sliding();
    m_deltas = std::move(deltas);
    if (!m_slide) {
        m_slide = new QVariantAnimation(this);
        m_slide->setStartValue(0.0);
        m_slide->setEndValue(1.0);
        m_slide->setDuration(ds::FernloMotion::standard().resort);
        m_slide->setEasingCurve(ds::FernloMotion::standard().curve);
        connect(m_slide, &QVariantAnimation::valueChanged, this, &FlipResort::applyPositions);
        connect(m_slide, &QAbstractAnimation::finished, this, &FlipResort::endSlide);
    }
    // stop() does not emit finished() before the end is reached, so endSlide() is not called here
    // and the new offsets survive.
    m_slide->stop();
    m_slide->setCurrentTime(0);
    m_slide->start();
    if (was != sliding())
        Q_EMIT slidingChanged();
}

void FlipResort::endSlide()
{
    if (m_slide)
        m_slide->stop();
    // Makes repeated calls harmless: the signal is emitted only when there were offsets to clear.
    if (m_deltas.isEmpty())
        return;
    m_deltas.clear();
    applyPositions();
    Q_EMIT slidingChanged();
}

// Also runs at each tick of the slide, moving the items directly without a new layout. Cells
// identified by position go straight to their resting place.
void FlipResort::applyPositions()
{
    for (const Cell &cell : m_cells) {
        if (!cell.item)
            continue;
        const std::optional<QRectF> rect = m_layout.rectOf(cell.id);
        if (!rect)
            continue;
        cell.item->setPosition(rect->topLeft() + (cell.keyed ? slideOffsetOf(cell.id) : QPointF()));
    }
}

} // namespace korvo

#include "moc_flipresort.cpp"
