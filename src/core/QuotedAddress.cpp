#include "core/QuotedAddress.h"

namespace {

// Where the user info of the authority starting at `authority` ends (its last "@"), or -1 when it has none.
// The host runs from there to the first "/", "?" or "#". A password typed unencoded may hold those too, and
// then what looks like the host holds the ":" before the password: when an "@" still follows, the user info
// runs to the last "@" of the text. A secret is never quoted, at the price of cutting a rare address with a
// port and an "@" in its path short.
qsizetype endOfUserInfo(const QString &text, qsizetype authority)
{
    qsizetype segmentEnd = authority;
    while (segmentEnd < text.size() && text[segmentEnd] != u'/' && text[segmentEnd] != u'?' && text[segmentEnd] != u'#')
        ++segmentEnd;
    qsizetype at = text.lastIndexOf(u'@', segmentEnd - 1);
    if (at < authority)
        at = -1;
    const qsizetype hostFrom = at < 0 ? authority : at + 1;
    const QStringView host = QStringView(text).sliced(hostFrom, segmentEnd - hostFrom);
    const bool looksLikeAPassword = host.contains(u':') && !host.startsWith(u'['); // an IPv6 address is bracketed
    if (const qsizetype lastAt = text.lastIndexOf(u'@'); looksLikeAPassword && lastAt >= segmentEnd)
        return lastAt;
    return at;
}

} // namespace

QString QuotedAddress::of(const QString &typed)
{
    QString quoted = typed;
    if (const qsizetype slashes = quoted.indexOf(u"//"); slashes >= 0) {
        const qsizetype authority = slashes + 2;
        if (const qsizetype userInfoEnd = endOfUserInfo(quoted, authority); userInfoEnd >= 0)
            quoted.remove(authority, userInfoEnd + 1 - authority);
    }
    return quoted.left(quoted.indexOf(u'?'));
}

QString QuotedAddress::in(QString text, const QUrl &url)
{
    for (const QUrl::ComponentFormattingOptions format : {QUrl::PrettyDecoded, QUrl::FullyEncoded}) {
        const QString written = url.toString(format);
        if (const QString quoted = of(written); quoted != written)
            text.replace(written, quoted);
    }
    return text;
}
