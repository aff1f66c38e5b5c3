#pragma once
// The phone import sheet's state and its requests: a dry run as soon as the
// sheet opens, the import on demand, and what the sheet shows for each
// situation. Answers that arrive after the sheet closed are dropped.

#include "domain/entities/site.h"
#include "domain/session/importphonesreport.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace korvo {

class ProviderContainer;

struct ImportPhonesSheetState {
    bool busy = true;
    std::optional<ImportPhonesReport> report;
    std::exception_ptr failure;

    bool operator==(const ImportPhonesSheetState &other) const
    {
        return busy == other.busy && report == other.report && failure == other.failure;
    }
};

// One site of the report as the sheet lists it.
struct ImportPhonesSiteRow {
    QString key;   // "import-phones-site-<slug>"
    QString title; // the site's name, else its slug
    QString subtitle;
    QString value; // "Not checked" for a site that could not be read
    bool attention = false;
    bool operator==(const ImportPhonesSiteRow &other) const = default;
};

// What the sheet shows, top to bottom, and which buttons it offers.
struct ImportPhonesSheetView {
    bool checking = false; // the spinner and its sentence
    QString lead;
    QString failure;
    QList<ImportPhonesSiteRow> rows;
    bool doneShown = false;
    bool closeShown = false;
    QString closeLabel; // "Close" until a preview is shown, then "Cancel"
    bool retryShown = false;
    bool importShown = false;
    bool busy = false; // Close, Try again and Import are disabled, Import shows it
    bool operator==(const ImportPhonesSheetView &other) const = default;
};

// The row key of a site.
[[nodiscard]] QString importPhonesSiteKey(const QString &slug);
// The site rows and buttons for `state`; `sites` is the user's site list
// when it is loaded (it names the sites), else null.
[[nodiscard]] ImportPhonesSheetView importPhonesSheetView(const ImportPhonesSheetState &state,
                                                          const QList<Site> *sites);

// Runs the sheet's requests. Each request reads the administration client
// from its provider when it starts; its answer changes the state only while
// the sheet is open.
class ImportPhonesFlow {
public:
    explicit ImportPhonesFlow(std::function<void()> onChanged);
    ~ImportPhonesFlow();
    ImportPhonesFlow(const ImportPhonesFlow &) = delete;
    ImportPhonesFlow &operator=(const ImportPhonesFlow &) = delete;

    [[nodiscard]] const ImportPhonesSheetState &state() const;

    // The dry run (the sheet's opening, and "Try again").
    void preview(ProviderContainer &container);
    // The import itself; only after a preview with something to import.
    void runImport(ProviderContainer &container);
    // The sheet closed: answers still on their way are dropped.
    void close();
    [[nodiscard]] bool isOpen() const;

private:
    struct Shared;
    void run(ProviderContainer &container, bool dryRun);
    static QCoro::Task<> request(std::shared_ptr<Shared> shared, ProviderContainer *container, bool dryRun);

    std::shared_ptr<Shared> m_shared;
};

} // namespace korvo
