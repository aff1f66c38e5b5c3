/*
 * Converts text, result codes and command-line arguments between the platform's forms and those of
 * the channels. OptionalTextValue and ArgumentToUtf8 both finish in WideToUtf8, so unpaired
 * surrogates are repaired in one place. Empty or missing input gives an empty result or a null
 * value, not an error.
 */
#include "hosttext.h"

#include <QStringDecoder>

#include <cstdio>

namespace korvo::host {

std::string WideToUtf8(const QString &text)
{
    if (text.isEmpty())
        return {};
    // QString::toUtf8 writes '?' for an unpaired surrogate; the host's texts
    // use U+FFFD, so repair the pairs first.
    QString repaired;
    repaired.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // D83D DE00 is kept as a pair, while D83D 0041 becomes FFFD 0041; a high half at the very
        // end also falls through to the replacement.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            repaired.append(c);
            repaired.append(text.at(++i));
        } else if (c.isSurrogate()) {
            repaired.append(QChar(QChar::ReplacementCharacter));
        } else {
            repaired.append(c);
        }
    }
    const QByteArray utf8 = repaired.toUtf8();
    return {utf8.constData(), static_cast<std::size_t>(utf8.size())};
}

QString Utf8ToWide(std::string_view text)
{
    if (text.empty())
        return {};
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FormatHresult(HResult hr)
{
    // Ten characters and the terminator need 11 bytes.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(static_cast<std::uint32_t>(hr)));
    return buffer;
}

std::optional<std::string> StringArgument(const channel::Value &arguments, std::string_view key)
{
    return channel::stringArgument(arguments, key);
}

channel::Value OptionalHresultValue(std::optional<HResult> hr)
{
    if (!hr)
        return {};
    // Going through 32 unsigned bits first prevents sign extension: -1 becomes 4294967295.
    return channel::Value(static_cast<std::int64_t>(static_cast<std::uint32_t>(*hr)));
}

channel::Value OptionalTextValue(const QString &text)
{
    if (text.isEmpty())
        return {};
    return channel::Value(WideToUtf8(text));
}

std::string ArgumentToUtf8(const char *argument)
{
    if (!argument || !*argument)
        return {};
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // The conversion to QString does the decoding, so hasError means something only after this
    // line.
    QString wide = decoder.decode(QByteArrayView(argument));
    if (decoder.hasError())
        return {};
    if (wide.size() > kMaxArgumentUnits) {
        // If unit 32766, the last one kept, is a high half, keep drops to 32766 and the whole pair
        // goes.
        qsizetype keep = kMaxArgumentUnits;
        // Cutting between the halves of a pair would leave invalid text.
        if (wide.at(keep - 1).isHighSurrogate())
            --keep;
        wide.truncate(keep);
    }
    return WideToUtf8(wide);
}

std::vector<std::string> CollectEngineArguments(int argc, const char *const *argv)
{
    std::vector<std::string> arguments;
    if (!argv)
        return arguments;
    // An invalid argument still adds an empty entry, so positions hold: argv[2] is always
    // arguments[1].
    for (int i = 1; i < argc; ++i)
        arguments.push_back(ArgumentToUtf8(argv[i]));
    return arguments;
}

} // namespace korvo::host
