/*
 * Drives the phone import sheet: ImportPhonesFlow holds the state, and the model turns it,
 * together with the user's sites, into one value for QML. Attaching starts the listeners and a
 * first preview; flow changes and new site lists schedule a rebuild. The flow is closed from
 * several places: the sheet's route finishing, the section becoming invisible, an explicit close
 * and destruction.
 */
#include "features/admin/ui/importphonesmodels.h"

#include "data/sites/clientsprovider.h"
#include "features/admin/state/importphonessection.h"
#include "features/admin/state/importphonestexts.h"
#include "ui/modal/korvomodalroute.h"
#include "ui/modal/modalhost.h"

namespace korvo {

namespace texts = importphonestexts;

// No length is passed, so each text is read up to its terminating null.
QString ImportPhonesTexts::cardHeader() { return QString::fromUtf16(texts::cardHeader); }
QString ImportPhonesTexts::cardCaption() { return QString::fromUtf16(texts::cardCaption); }
QString ImportPhonesTexts::rowTitle() { return QString::fromUtf16(texts::rowTitle); }
QString ImportPhonesTexts::rowSubtitle() { return QString::fromUtf16(texts::rowSubtitle); }
QString ImportPhonesTexts::sheetTitle() { return QString::fromUtf16(texts::sheetTitle); }
QString ImportPhonesTexts::checking() { return QString::fromUtf16(texts::checking); }
QString ImportPhonesTexts::done() { return QString::fromUtf16(texts::done); }
QString ImportPhonesTexts::tryAgain() { return QString::fromUtf16(texts::tryAgain); }
QString ImportPhonesTexts::importLabel() { return QString::fromUtf16(texts::importLabel); }

ImportPhonesSheetItem ImportPhonesSheetItem::of(const ImportPhonesSheetView &view)
{
    ImportPhonesSheetItem item;
    item.checking = view.checking;
    item.lead = view.lead;
    item.failure = view.failure;
    // The fields are filled by position, and the first four are all strings: a changed order would
    // still compile but show texts in the wrong place.
    for (const ImportPhonesSiteRow &row : view.rows)
        item.rows.append(ImportPhonesSiteItem{row.key, row.title, row.subtitle, row.value, row.attention});
    item.doneShown = view.doneShown;
    item.closeShown = view.closeShown;
    item.closeLabel = view.closeLabel;
    item.retryShown = view.retryShown;
    item.importShown = view.importShown;
    item.busy = view.busy;
    return item;
}

ImportPhonesSheetModel::ImportPhonesSheetModel(QObject *parent)
    : ViewModel(parent), m_flow([this] { scheduleRebuild(); })
{
    // Gives QML a complete state to read before the model is attached, when no sites are known
    // yet.
    m_item = ImportPhonesSheetItem::of(importPhonesSheetView(m_flow.state(), nullptr));
}

ImportPhonesSheetModel::~ImportPhonesSheetModel()
{
    // The flow's callback calls back into this object, so the flow is closed before destruction
    // goes on.
    m_flow.close();
}

void ImportPhonesSheetModel::attached()
{
    listen(clientsProvider, [this](const AsyncValue<QList<Site>> &sites) {
        const QList<Site> *list = sites.valueOrNull();
        // An empty but loaded list stays distinct from no list: rebuild passes a pointer to the
        // first and nullptr for the second.
        m_sites = list ? std::optional<QList<Site>>(*list) : std::nullopt;
        scheduleRebuild();
    }, true);
    listen(importPhonesVisibleProvider, [this](bool visible) {
        if (!visible && m_flow.isOpen()) {
            // The flow is closed before the signal, so handlers already find it closed. The isOpen
            // check keeps a flow that is already closed from asking again.
            m_flow.close();
            Q_EMIT closeRequested();
        }
    }, true);
    // The route is looked for here and in setSheet, since the sheet may be set before or after
    // attaching.
    followRoute();
    // Each opening starts over with a new preview.
    m_flow.preview(container());
}

void ImportPhonesSheetModel::setSheet(QQuickItem *sheet)
{
    if (m_sheet == sheet)
        return;
    m_sheet = sheet;
    Q_EMIT sheetChanged();
    followRoute();
}

void ImportPhonesSheetModel::followRoute()
{
    modal::KorvoModalRoute *route = m_sheet ? modal::ModalHost::routeOf(m_sheet) : nullptr;
    // Without a route nothing is recorded, so a later call can try again. A route already followed
    // is not connected twice.
    if (!route || route == m_followed)
        return;
    m_followed = route;
    connect(route, &modal::KorvoModalRoute::finished, this, [this] { m_flow.close(); });
}

void ImportPhonesSheetModel::rebuild()
{
    const ImportPhonesSheetItem next =
        ImportPhonesSheetItem::of(importPhonesSheetView(m_flow.state(), m_sites ? &*m_sites : nullptr));
    // Several scheduled changes may lead to the same view; QML is told only when the value
    // differs.
    if (next == m_item)
        return;
    m_item = next;
    Q_EMIT changed();
}

void ImportPhonesSheetModel::retry()
{
    // Once the flow's state holds a report, a retry does nothing.
    if (isAttached() && !m_flow.state().report)
        m_flow.preview(container());
}

void ImportPhonesSheetModel::runImport()
{
    if (isAttached())
        m_flow.runImport(container());
}

void ImportPhonesSheetModel::close()
{
    m_flow.close();
}

} // namespace korvo
