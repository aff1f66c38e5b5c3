/*
 * Tells a view whether to offer field reports and opens the flow on request. A listener on
 * reportEntryProvider keeps the suppressed flag current once the model is attached; open() reads
 * the provider again, so it acts on the present entry.
 */
#include "ui/reporting/reportentrymodel.h"

#include "core/errors/reporterror.h"
#include "ui/reporting/reportentry.h"

using namespace Qt::StringLiterals;

namespace korvo {

ReportEntryModel::ReportEntryModel(QObject *parent)
    : ViewModel(parent)
{
}

void ReportEntryModel::attached()
{
    // An entry that cannot be built offers nothing rather than a button
    // that does nothing.
    keep(container().listen(
        reportEntryProvider, [this](const ReportEntry &entry) { setSuppressed(entry.suppressed); },
        [this](std::exception_ptr error) {
            // Hiding comes before reporting, here and in open().
            setSuppressed(true);
            reportError(error, u"report entry"_s);
        },
        true));
}

void ReportEntryModel::setSuppressed(bool on)
{
    // The signal goes out only on a real change.
    if (m_suppressed == on)
        return;
    m_suppressed = on;
    Q_EMIT suppressedChanged();
}

void ReportEntryModel::open(QQuickItem *context, qint64 suspectPanelId)
{
    if (!isAttached())
        return;
    ReportEntry entry;
    try {
        entry = container().read(reportEntryProvider);
    } catch (...) {
        setSuppressed(true);
        reportError(std::current_exception(), u"report entry"_s);
        return;
    }
    setSuppressed(entry.suppressed);
    // Calling an empty std::function would throw, so an entry without an opener is ignored.
    if (entry.suppressed || !entry.open)
        return;
    // A negative id stands for no panel; 0 is passed on as an id.
    entry.open(QPointer<QQuickItem>(context),
               suspectPanelId >= 0 ? std::optional<qint64>(suspectPanelId) : std::nullopt);
}

} // namespace korvo
