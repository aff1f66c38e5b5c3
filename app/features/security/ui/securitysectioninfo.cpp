/*
 * Hands the section's fixed texts to QML and turns the host's placement string into what the entry
 * block draws. entryForm is the one place that reads the string; the row kind and the selection
 * both derive from its answer, so the three can't disagree.
 */
#include "features/security/ui/securitysectioninfo.h"

#include "design_system/components/rows/korvorowkind.h"
#include "features/security/ui/securityuitexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace texts = securityui;

SecuritySection::SecuritySection(QObject *parent)
    : QObject(parent)
{
}

QString SecuritySection::title() { return texts::sectionTitle; }
QString SecuritySection::description() { return texts::sectionDescription; }
// The glyph is a char32_t constant, while the QML property is an int.
int SecuritySection::icon() { return int(texts::sectionIcon); }
QString SecuritySection::passkeysTitle() { return texts::passkeysTitle; }
QString SecuritySection::passkeysCaption() { return texts::passkeysCaption; }
QString SecuritySection::passkeyLoginTitle() { return texts::passkeyLoginTitle; }
QString SecuritySection::approvalDevicesTitle() { return texts::approvalDevicesTitle; }
QString SecuritySection::approvalDevicesCaption() { return texts::approvalDevicesCaption; }
QString SecuritySection::mobileNumberTitle() { return texts::mobileNumberTitle; }
QString SecuritySection::mobileNumberCaption() { return texts::mobileNumberCaption; }
QString SecuritySection::emailCodesTitle() { return texts::emailCodesTitle; }

SecuritySection::EntryForm SecuritySection::entryForm(const QString &placement)
{
    // The match is exact and case-sensitive; an empty or misspelt placement falls through to the
    // card.
    if (placement == u"inIndex"_s)
        return IndexRow;
    if (placement == u"onHub"_s)
        return HubRow;
    return PasskeysCard;
}

int SecuritySection::entryRowKind(const QString &placement)
{
    return int(entryForm(placement) == IndexRow ? ds::KorvoRowKind::select : ds::KorvoRowKind::navigate);
}

bool SecuritySection::entrySelected(const QString &placement, bool hostSelected)
{
    // On the hub and the page `hostSelected` has no effect.
    return entryForm(placement) == IndexRow && hostSelected;
}

} // namespace korvo

#include "moc_securitysectioninfo.cpp"
