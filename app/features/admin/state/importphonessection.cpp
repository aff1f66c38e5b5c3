/*
 * Describes the phone import section: one QML block among the admin tools at position 2, with
 * visibility following the session. The provider is passed by address and has static storage, so
 * the pointer outlives the description.
 */
#include "features/admin/state/importphonessection.h"

#include "domain/session/actingas.h"
#include "domain/session/claimsproviders.h"
#include "features/admin/state/importphonestexts.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr char32_t sectionIcon = 0xE163; // Lucide, a phone

} // namespace

// Both flags are watched, so starting to view as someone hides the section at once. The acting
// flag is followed only while the first one is true.
const Provider<bool> importPhonesVisibleProvider(u"importPhonesVisibleProvider"_s, [](Ref &ref) {
    // The import writes under the staff member's own name: never while
    // viewing as someone else.
    return ref.watch(realSuperAdminProvider) && !ref.watch(isActingProvider);
});

SettingsSection importPhonesSection()
{
    // The title and description are UTF-16 constants; without a length, fromUtf16 reads up to the
    // terminating zero.
    return SettingsSection{
        .id = u"import-phones"_s,
        .title = QString::fromUtf16(importphonestexts::sectionTitle),
        .icon = sectionIcon,
        .description = QString::fromUtf16(importphonestexts::sectionDescription),
        .group = SettingsGroup::adminTools,
        .position = 2,
        .blocks = {SettingsCustomBlock{QUrl(u"qrc:/qt/qml/Korvo/Admin/ImportPhonesBlock.qml"_s),
                                       SettingsColumn::start, nullptr}},
        .visible = &importPhonesVisibleProvider,
        .summary = nullptr,
        .quick = false,
        .children = {},
    };
}

} // namespace korvo
