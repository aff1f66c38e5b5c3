// Runs fuzz harnesses over their corpora with the normal compiler, so the
// test command replays every saved input: korvo-fuzz-replay <harness>
// <file or folder>...; --list names the harnesses.
#include "harnesses/harness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace {

// One row of the table: the name is what --list prints and what the first argument must match
// exactly.
struct Harness {
    const char *name;
    int (*run)(const uint8_t *, size_t);
};

// A harness can be replayed only if it has a row here. Names must stay unique, since the lookup in
// main keeps the last match.
constexpr Harness harnesses[] = {
    {"json_codec", korvo::fuzz::jsonCodec},
    {"deep_link", korvo::fuzz::deepLink},
    {"jwt_claims", korvo::fuzz::jwtClaims},
    {"url_encoding", korvo::fuzz::urlEncoding},
    {"router_location", korvo::fuzz::routerLocation},
    {"stepup_answers", korvo::fuzz::stepUpAnswers},
    {"security_answers", korvo::fuzz::securityAnswers},
    {"error_body", korvo::fuzz::errorBody},
    {"dashboard_model", korvo::fuzz::dashboardModel},
    {"frame_parser", korvo::fuzz::frameParser},
    {"frame_codec", korvo::fuzz::frameCodec},
    {"batch_answer", korvo::fuzz::batchAnswer},
    {"data_socket_message", korvo::fuzz::dataSocketMessage},
    {"live_channel_message", korvo::fuzz::liveChannelMessage},
    {"value_mapping", korvo::fuzz::valueMapping},
    {"grafana_color", korvo::fuzz::grafanaColor},
    {"text_panel_html", korvo::fuzz::textPanelHtml},
    {"bar_color", korvo::fuzz::barColor},
    {"site_answers", korvo::fuzz::siteAnswers},
    {"panel_renderers", korvo::fuzz::panelRenderers},
    {"grid_layout", korvo::fuzz::gridLayout},
    {"text_panel_markdown", korvo::fuzz::textPanelMarkdown},
    {"regex_mapping", korvo::fuzz::regexMapping},
    {"interpolate_variables", korvo::fuzz::interpolateVariables},
    {"korvo_pan_answers", korvo::fuzz::korvoPanAnswers},
    {"command_answers", korvo::fuzz::commandAnswers},
    {"alerting_answers", korvo::fuzz::alertingAnswers},
    {"notify_answers", korvo::fuzz::notifyAnswers},
    {"oncall_answers", korvo::fuzz::onCallAnswers},
    {"oncall_board_answers", korvo::fuzz::onCallBoardAnswers},
    {"team_answers", korvo::fuzz::teamAnswers},
    {"alert_history_pages", korvo::fuzz::alertHistoryPages},
    {"alert_socket_message", korvo::fuzz::alertSocketMessage},
    {"toast_payload", korvo::fuzz::toastPayload},
    {"launch_argument", korvo::fuzz::launchArgument},
    {"overview_dashboard", korvo::fuzz::overviewDashboard},
    {"error_answers", korvo::fuzz::errorAnswers},
    {"signin_redirect", korvo::fuzz::signInRedirect},
    {"alert_mutes", korvo::fuzz::alertMutes},
    {"variable_options", korvo::fuzz::variableOptions},
    {"stored_preferences", korvo::fuzz::storedPreferences},
    {"devices_answers", korvo::fuzz::devicesAnswers},
    {"scenario_answers", korvo::fuzz::scenarioAnswers},
    {"directory_answers", korvo::fuzz::directoryAnswers},
    {"outbox_rows", korvo::fuzz::outboxRows},
    {"report_answers", korvo::fuzz::reportAnswers},
    {"import_phones_answers", korvo::fuzz::importPhonesAnswers},
    {"account_deletion_answers", korvo::fuzz::accountDeletionAnswers},
    {"beta_denial", korvo::fuzz::betaDenial},
    {"update_manifest", korvo::fuzz::updateManifest},
    {"code_push_answers", korvo::fuzz::codePushAnswers},
};

// False means only that the file could not be opened. The harness's return value is not looked at,
// so a broken check has to make itself known in another way.
bool replay(const Harness &harness, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    // The bytes stay in this local for the whole run, because the harness gets a bare pointer into
    // them. An empty file is still run, with size 0.
    const QByteArray input = file.readAll();
    harness.run(reinterpret_cast<const uint8_t *>(input.constData()), static_cast<size_t>(input.size()));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Accepted only as the sole argument; followed by anything else, --list is looked up as a
    // harness name and ends in the usage text.
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const Harness &h : harnesses)
            std::printf("%s\n", h.name);
        return 0;
    }
    // Stays null when no name is given or none matches, which the usage check below relies on.
    const Harness *harness = nullptr;
    for (const Harness &h : harnesses) {
        if (argc > 1 && std::strcmp(argv[1], h.name) == 0)
            harness = &h;
    }
    // At least one path must follow the name, so argc has to be 3 or more. Exit code 2 marks a
    // wrong call, 1 a replay that failed or had no input.
    if (!harness || argc < 3) {
        std::fprintf(stderr, "usage: %s <harness> <file or folder>... (--list names the harnesses)\n", argv[0]);
        return 2;
    }
    // Counted over all paths together, so one empty folder beside a filled one is accepted.
    int inputs = 0;
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QStringList files{path};
        // A folder is replaced by the files directly inside it, without going into subfolders.
        // Sorting by name keeps the order the same from run to run: files b and a are replayed as
        // a, then b.
        if (QFileInfo(path).isDir()) {
            files.clear();
            const QDir dir(path);
            for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
                files.append(dir.filePath(name));
        }
        for (const QString &file : files) {
            // The first unreadable file ends the run, and later inputs are not tried.
            if (!replay(*harness, file))
                return 1;
            ++inputs;
        }
    }
    // Without this, an empty folder would count as a pass although nothing had been replayed.
    if (inputs == 0) {
        std::fprintf(stderr, "%s: no input\n", harness->name);
        return 1;
    }
    std::printf("%s: %d inputs\n", harness->name, inputs);
    return 0;
}
