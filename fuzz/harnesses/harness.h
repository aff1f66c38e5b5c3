/*
 * Declares the harness entry points under one shared signature and defines the two helpers they
 * build on. A harness copies its raw input with bytes, passes it through the code under test and
 * states each rule with require. A refused input ends in an ordinary return of 0, while a false
 * rule ends the process, so the return value says nothing about failures. The header keeps no
 * state of its own.
 */
#pragma once
// The fuzz harnesses: each takes one input of any bytes, hands it to one
// parser of outside input and checks what must hold of the answer. A broken
// rule aborts, so libFuzzer and the corpus replay both stop on it.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace korvo::fuzz {

// The entry points take the data and size pair that libFuzzer passes. The buffer belongs to the
// caller and is only read, so a harness that needs Qt types works on a copy.
int jsonCodec(const uint8_t *data, size_t size);
int codePushAnswers(const uint8_t *data, size_t size);
int deepLink(const uint8_t *data, size_t size);
int launchArgument(const uint8_t *data, size_t size);
int jwtClaims(const uint8_t *data, size_t size);
int urlEncoding(const uint8_t *data, size_t size);
int routerLocation(const uint8_t *data, size_t size);
int stepUpAnswers(const uint8_t *data, size_t size);
int securityAnswers(const uint8_t *data, size_t size);
int errorBody(const uint8_t *data, size_t size);
int dashboardModel(const uint8_t *data, size_t size);
int frameParser(const uint8_t *data, size_t size);
int frameCodec(const uint8_t *data, size_t size);
int batchAnswer(const uint8_t *data, size_t size);
int dataSocketMessage(const uint8_t *data, size_t size);
int liveChannelMessage(const uint8_t *data, size_t size);
int valueMapping(const uint8_t *data, size_t size);
int grafanaColor(const uint8_t *data, size_t size);
int textPanelHtml(const uint8_t *data, size_t size);
int barColor(const uint8_t *data, size_t size);
int siteAnswers(const uint8_t *data, size_t size);
int panelRenderers(const uint8_t *data, size_t size);
int gridLayout(const uint8_t *data, size_t size);
int textPanelMarkdown(const uint8_t *data, size_t size);
int regexMapping(const uint8_t *data, size_t size);
int interpolateVariables(const uint8_t *data, size_t size);
int korvoPanAnswers(const uint8_t *data, size_t size);
int commandAnswers(const uint8_t *data, size_t size);
int toastPayload(const uint8_t *data, size_t size);
int alertingAnswers(const uint8_t *data, size_t size);
int notifyAnswers(const uint8_t *data, size_t size);
int onCallAnswers(const uint8_t *data, size_t size);
int onCallBoardAnswers(const uint8_t *data, size_t size);
int teamAnswers(const uint8_t *data, size_t size);
int alertHistoryPages(const uint8_t *data, size_t size);
int alertSocketMessage(const uint8_t *data, size_t size);
int overviewDashboard(const uint8_t *data, size_t size);
int errorAnswers(const uint8_t *data, size_t size);
int signInRedirect(const uint8_t *data, size_t size);
int alertMutes(const uint8_t *data, size_t size);
int variableOptions(const uint8_t *data, size_t size);
int storedPreferences(const uint8_t *data, size_t size);
int devicesAnswers(const uint8_t *data, size_t size);
int scenarioAnswers(const uint8_t *data, size_t size);
int directoryAnswers(const uint8_t *data, size_t size);
int outboxRows(const uint8_t *data, size_t size);
int reportAnswers(const uint8_t *data, size_t size);
int importPhonesAnswers(const uint8_t *data, size_t size);
int accountDeletionAnswers(const uint8_t *data, size_t size);
int betaDenial(const uint8_t *data, size_t size);
int updateManifest(const uint8_t *data, size_t size);

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    // The explicit length keeps zero bytes inside the input. Without it the constructor would stop
    // at the first zero, or read past the end of a buffer that has none.
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Stops the run when `holds` is false, in every build type.
inline void require(bool holds, const char *what)
{
    if (!holds) {
        // Printed before the abort, since nothing after it runs. The text is the only hint at
        // which rule failed.
        std::fprintf(stderr, "fuzz: broken rule: %s\n", what);
        // Abort does not unwind the stack, so a harness's own catch blocks cannot swallow a broken
        // rule as they could an exception.
        std::abort();
    }
}

} // namespace korvo::fuzz
