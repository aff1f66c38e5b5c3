/*
 * Turns an import report into the sentences shown for it: the counts of one site, the reason a
 * site could not be checked, and the lead above them all. The functions keep no state, and the
 * same numbers are worded as a prospect for a dry run and as a fact afterwards.
 */
#include "features/admin/state/importphonestexts.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace korvo {

QString importPhonesCounts(const ImportPhonesSite &site, bool dryRun)
{
    return QString::number(site.imported) + (dryRun ? u" to import"_s : u" imported"_s) + u" \u00B7 "_s
           + QString::number(site.skippedExisting) + u" already set"_s + u" \u00B7 "_s
           + QString::number(site.unmapped.size()) + u" not matched"_s;
}

QString importPhonesSiteError(const QString &error)
{
    static const QRegularExpression code(u"^[a-z0-9_.:-]+$"_s);
    const QString text = error.trimmed();
    // Compared before the pattern below, which this code would match too and so lose its own
    // sentence.
    if (text == u"upstream_unavailable"_s)
        return u"Couldn't check this site. The site's on-call service didn't answer. Try again in a minute."_s;
    // A reason without words (an error object that named none) reads as an
    // unnamed code, never as "Couldn't check this site. .".
    if (text.isEmpty() || code.match(text).hasMatch())
        return u"Couldn't check this site. Try again in a minute."_s;
    // "No access" gets a full stop added, while "Really?" keeps its own ending.
    const bool ended = text.endsWith(u'.') || text.endsWith(u'!') || text.endsWith(u'?');
    return u"Couldn't check this site. "_s + text + (ended ? QString() : u"."_s);
}

QString importPhonesLead(const ImportPhonesReport &report)
{
    const int n = report.totalImported();
    // Zero is worded apart in both branches, so this text is used only for other counts.
    const QString count = n == 1 ? u"1 number"_s : QString::number(n) + u" numbers"_s;
    if (report.dryRun) {
        if (n == 0)
            return u"Nothing to import: everyone with a verified on-call number already has one."_s;
        return u"Nothing has been written yet. "_s + count + u" would be imported. Existing numbers are left as they are."_s;
    }
    if (n == 0)
        return u"Done. No new numbers were needed."_s;
    return u"Done. "_s + count + u" imported. Existing numbers were left as they were."_s;
}

} // namespace korvo
