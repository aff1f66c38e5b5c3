/*
 * Answers the router's questions from one FakeState held through a shared pointer, so a test that
 * keeps its own pointer can change the answers between calls and read back what the router set.
 * The functions at the end build sections and snapshots to put into that state.
 */
#pragma once
// A router environment whose state the test sets directly.

#include "routing/routerenvironment.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace korvo::routing::test {

struct FakeState {
    RedirectSnapshot snapshot;
    QList<SettingsSectionInfo> sections;
    // Every id set, in call order, repeats included.
    QStringList clientIdsSet;
    std::function<void(const QString &)> onSetClientId;
    bool devRoutes = false;
};

class FakeRouterEnvironment : public RouterEnvironment {
public:
    explicit FakeRouterEnvironment(std::shared_ptr<FakeState> state)
        : m_state(std::move(state))
    {
    }
    RedirectSnapshot snapshot() override { return m_state->snapshot; }
    void setCurrentClientId(const QString &slug) override
    {
        // The state is updated before the callback runs, so the callback already sees the new id
        // in the snapshot.
        m_state->clientIdsSet << slug;
        m_state->snapshot.currentClientId = slug;
        if (m_state->onSetClientId)
            m_state->onSetClientId(slug);
    }
    QList<SettingsSectionInfo> settingsSections() override { return m_state->sections; }
    bool devRoutes() override { return m_state->devRoutes; }

private:
    std::shared_ptr<FakeState> m_state;
};

// Settings with a "security" section (sub-page "passkeys") and an "about"
// section; `flags` switch their visibility.
struct SettingsFlags {
    bool security = true;
    bool passkeys = true;
};

inline QList<SettingsSectionInfo> sampleSections(std::shared_ptr<SettingsFlags> flags)
{
    // The lambdas share ownership of flags and read it when called, so a later change to a flag
    // shows at the next call. "devices" and "about" follow no flag.
    return {
        {QStringLiteral("security"), [flags] { return flags->security; },
         {{QStringLiteral("passkeys"), [flags] { return flags->passkeys; }}, {QStringLiteral("devices"), {}}}},
        {QStringLiteral("about"), {}, {}},
    };
}

inline RedirectSnapshot signedIn()
{
    RedirectSnapshot s;
    s.restoring = false;
    s.signedIn = true;
    // Both checks allow any id; a test of a refusal replaces them.
    s.canManageTeam = [](const QString &) { return true; };
    s.canManagePartnerTeam = [](const QString &) { return true; };
    return s;
}

inline RedirectSnapshot signedOut(bool explicitly = false)
{
    RedirectSnapshot s;
    s.restoring = false;
    s.explicitSignOut = explicitly;
    return s;
}

} // namespace korvo::routing::test
