/*
 * Runs the phone import in two steps, a dry run and then the real import, and turns the state into
 * what the sheet shows. ImportPhonesFlow starts each request and reports changes through its
 * callback, while importPhonesSheetView builds the view from a state passed in. The request shares
 * ownership of the flow's state, so it can finish after the flow is gone.
 */
#include "features/admin/state/importphonessheet.h"

#include "core/kernel/async.h"
#include "core/kernel/container.h"
#include "domain/session/tolvanadminclient.h"
#include "features/admin/state/importphonestexts.h"
#include "ui/people/teamerrors.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString siteTitle(const QString &slug, const QList<Site> *sites)
{
    // Null means that no site list is available; the slug is then the title, as it is for an
    // unlisted or unnamed site.
    if (sites) {
        for (const Site &site : *sites) {
            if (site.slug == slug && !site.name.isEmpty())
                return site.name;
        }
    }
    return slug;
}

ImportPhonesSiteRow siteRow(const ImportPhonesSite &site, bool dryRun, const QList<Site> *sites)
{
    ImportPhonesSiteRow row;
    row.key = importPhonesSiteKey(site.slug);
    row.title = siteTitle(site.slug, sites);
    // A site with an error gets no counts or numbers, only the error text and the attention mark.
    if (site.error) {
        row.subtitle = importPhonesSiteError(*site.error);
        row.value = QString::fromUtf16(importphonestexts::notChecked);
        row.attention = true;
        return row;
    }
    QStringList lines{importPhonesCounts(site, dryRun)};
    if (!site.numbers.isEmpty())
        lines.append(site.numbers.join(u", "_s));
    if (!site.unmapped.isEmpty())
        lines.append(QString::fromUtf16(importphonestexts::noMatchingSignIn) + site.unmapped.join(u", "_s));
    // One to three lines: the counts, then the numbers and the unmatched entries if there are any.
    row.subtitle = lines.join(u'\n');
    return row;
}

} // namespace

QString importPhonesSiteKey(const QString &slug)
{
    return u"import-phones-site-"_s + slug;
}

ImportPhonesSheetView importPhonesSheetView(const ImportPhonesSheetState &state, const QList<Site> *sites)
{
    ImportPhonesSheetView view;
    view.busy = state.busy;
    // True only before the first report. During the real import the preview's report is still
    // there, so busy is set but checking is not.
    view.checking = !state.report && state.busy;
    if (state.report) {
        view.lead = importPhonesLead(*state.report);
        for (const ImportPhonesSite &site : state.report->sites)
            view.rows.append(siteRow(site, state.report->dryRun, sites));
    }
    if (state.failure)
        view.failure = teamErrorText(state.failure);

    // After a real import neither cancelling, retrying nor importing is offered, only done.
    if (state.report && !state.report->dryRun) {
        view.doneShown = true;
        return view;
    }
    view.closeShown = true;
    view.closeLabel = QString::fromUtf16(state.report ? importphonestexts::cancel : importphonestexts::close);
    // A failed import keeps the preview's report, so it offers the import again rather than this
    // retry.
    view.retryShown = !state.report && state.failure;
    view.importShown = state.report && state.report->dryRun && state.report->totalImported() >= 1;
    return view;
}

// Owned jointly by the flow and by a request under way.
struct ImportPhonesFlow::Shared {
    ImportPhonesSheetState state;
    bool open = true;
    bool running = false;
    std::function<void()> onChanged;

    void changed()
    {
        if (onChanged)
            onChanged();
    }
};

ImportPhonesFlow::ImportPhonesFlow(std::function<void()> onChanged) : m_shared(std::make_shared<Shared>())
{
    m_shared->onChanged = std::move(onChanged);
}

ImportPhonesFlow::~ImportPhonesFlow()
{
    close();
}

const ImportPhonesSheetState &ImportPhonesFlow::state() const
{
    return m_shared->state;
}

bool ImportPhonesFlow::isOpen() const
{
    return m_shared->open;
}

void ImportPhonesFlow::close()
{
    // A request under way is not cancelled. It sees the cleared flag when it resumes and leaves
    // the state alone, and dropping the callback releases whatever it captured.
    m_shared->open = false;
    m_shared->onChanged = nullptr;
}

void ImportPhonesFlow::preview(ProviderContainer &container)
{
    run(container, true);
}

void ImportPhonesFlow::runImport(ProviderContainer &container)
{
    // With no report, a finished import or a preview total of 0, nothing is sent.
    const ImportPhonesSheetState &state = m_shared->state;
    // Only a preview with something to import leads to the import.
    if (!state.report || !state.report->dryRun || state.report->totalImported() < 1)
        return;
    run(container, false);
}

void ImportPhonesFlow::run(ProviderContainer &container, bool dryRun)
{
    Shared &shared = *m_shared;
    // One request at a time: a second tap while one runs does nothing.
    if (!shared.open || shared.running)
        return;
    shared.running = true;
    shared.state.busy = true;
    shared.state.failure = nullptr;
    // Announced before the request starts, so that the sheet can show the busy state and drop the
    // old failure.
    shared.changed();
    fireAndForget(request(m_shared, &container, dryRun), u"import phones"_s);
}

// `shared` is held by value to survive the suspension. `container` is a plain pointer and is not
// touched after the co_await.
QCoro::Task<> ImportPhonesFlow::request(std::shared_ptr<Shared> shared, ProviderContainer *container, bool dryRun)
{
    std::optional<ImportPhonesReport> answer;
    std::exception_ptr failure;
    try {
        // Read when the request starts, before the first suspension.
        const std::shared_ptr<TolvanAdminClient> client = container->read(tolvanAdminClientProvider);
        ImportPhonesReport report = co_await client->importPhones(dryRun);
        answer = std::move(report);
    } catch (...) {
        // Kept as a value, so that a failure ends up in the sheet's state instead of leaving the
        // coroutine.
        failure = std::current_exception();
    }
    shared->running = false;
    if (!shared->open)
        co_return;
    shared->state.busy = false;
    // A failure leaves the earlier report in place; a success replaces it, so the import's report
    // takes over from the preview's.
    if (answer)
        shared->state.report = std::move(*answer);
    else
        shared->state.failure = failure;
    shared->changed();
}

} // namespace korvo
