#include "core/QuotedAddress.h"

QString QuotedAddress::of(const QString &typed)
{
    QString quoted = typed.left(typed.indexOf(u'?'));
    // The user info ends with the last "@" of the authority, which runs from "//" to the path or fragment.
    const qsizetype slashes = quoted.indexOf(u"//");
    if (slashes < 0)
        return quoted;
    const qsizetype authority = slashes + 2;
    qsizetype authorityEnd = authority;
    while (authorityEnd < quoted.size() && quoted[authorityEnd] != u'/' && quoted[authorityEnd] != u'#')
        ++authorityEnd;
    const qsizetype at = quoted.lastIndexOf(u'@', authorityEnd - 1);
    if (at >= authority)
        quoted.remove(authority, at + 1 - authority);
    return quoted;
}

QString QuotedAddress::in(QString text, const QUrl &url)
{
    const QUrl quoted = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    if (quoted == url)
        return text;
    for (const QUrl::ComponentFormattingOptions format : {QUrl::PrettyDecoded, QUrl::FullyEncoded})
        text.replace(url.toString(format), quoted.toString(format));
    return text;
}
