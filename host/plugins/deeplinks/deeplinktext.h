#pragma once
// What counts as a link that opens the app. Links reach the host from the
// command line and from later launches over the instance socket, so each is
// checked before the application sees it: a bounded length, valid UTF-8, a
// well-formed absolute URL with a host, and the scheme "korvo" or "https".
// The desktop registers the host for "korvo:" links; such a link stands for
// the https link with the same host, path and query, which is what the
// application gets.

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace korvo::host {

// Longest link accepted, in UTF-8 bytes.
inline constexpr qsizetype kMaxDeepLinkBytes = 4096;

// The https form of a link, or nothing for text that is not a link.
[[nodiscard]] std::optional<QString> NormaliseDeepLink(QByteArrayView utf8);

// The launch's link: the first argument that is a link.
[[nodiscard]] std::optional<QString> InitialDeepLink(const std::vector<std::string> &arguments);

} // namespace korvo::host
