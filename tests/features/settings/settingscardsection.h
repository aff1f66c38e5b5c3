#pragma once
// A sample section made of card blocks, one item of every kind, for the
// tests of card blocks: "/settings/sample" (support group, never quick).

#include "core/kernel/providers.h"
#include "routing/settingsregistry.h"
#include "routing/settingssection.h"

#include <QUrl>

namespace korvo::test {

// What the sample's items show and what its action and toggle did.
struct SampleCardState {
    bool haptics = true;
    bool buildShown = true;     // the "Build" value row
    bool moreShown = false;     // the "More" card block
    std::optional<QString> version = QStringLiteral("4.2.0");
    int signOuts = 0;           // taps of the destructive action
    bool operator==(const SampleCardState &) const = default;
};
class SampleCards : public Notifier<SampleCardState> {
public:
    SampleCardState build() override { return {}; }
    void set(SampleCardState state) { setState(std::move(state)); }
    [[nodiscard]] SampleCardState now() const { return state(); }
};
extern const NotifierProvider<SampleCards> sampleCards;

// The sample's links: "Privacy policy" opens, "Status page" cannot be opened.
inline const QUrl kSamplePrivacy(QStringLiteral("https://example.test/privacy"));
inline const QUrl kSampleStatus(QStringLiteral("https://example.test/status"));

// The sample section; its blocks: "Sample" (every kind, the "Build" row
// following buildShown), "More" (following moreShown), "Nothing here" (its
// only item never shown) and a custom block last.
[[nodiscard]] SettingsSection sampleCardSection();
void registerSampleCardSection(SettingsRegistry &registry);

} // namespace korvo::test
