// Feeds arbitrary request heads to the sign-in's redirect listener, checking that whatever it takes for a
// callback keeps its rules for any input: a GET whose target's path is exactly "/callback", for a Host that
// names the loopback interface; a code that is never empty nor longer than the head; an error whose shown
// text is bounded and free of control characters.

#include "core/TextCut.h"
#include "mcp/MCPRedirectRequest.h"
#include "server/HTTPRequestParser.h"
#include "FuzzPromise.h"

#include <QUrl>
#include <cstdio>
#include <cstdlib>

namespace {

const QString expectedState = QStringLiteral("Yq3_kZ-0aB1cD2eF3gH4iJ");


// The Host rule written out on its own: a loopback name, then an optional port of one to five digits.
bool namesLoopback(const QString &host)
{
    QString name = host.toLower();
    if (const qsizetype colon = name.lastIndexOf(u':'); colon >= 0 && !name.endsWith(u']')) {
        const QString port = name.mid(colon + 1);
        if (port.isEmpty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return false;
        name.truncate(colon);
    }
    return name == u"localhost" || name == u"127.0.0.1" || name == u"[::1]";
}

void checkShown(const QString &text)
{
    for (const QChar c : text)
        require(c.category() != QChar::Other_Control, "control character in a shown error");
    require(!TextCut::exceeds(text, 600), "shown error not bounded");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The listener hands over the head up to and including its blank line.
    QByteArray head(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const qsizetype end = head.indexOf("\r\n\r\n"); end >= 0)
        head.truncate(end + 4);
    else
        head += "\r\n\r\n";

    const MCPRedirectRequest::Reading reading = MCPRedirectRequest::read(head, expectedState);
    if (reading.kind == MCPRedirectRequest::Reading::Kind::notCallback) {
        require(!reading.decision, "a decision from a request that is no callback");
        return 0;
    }
    const ParsedHTTPRequest request = HTTPRequestParser::parse(head).request;
    require(request.method == u"GET", "a callback that is no GET");
    require(QUrl(QStringLiteral("http://127.0.0.1") + request.path).path() == u"/callback", "a callback of another path");
    require(namesLoopback(request.header(QStringLiteral("host"))), "a callback for another host");
    if (reading.kind == MCPRedirectRequest::Reading::Kind::otherSignIn) {
        require(!reading.decision, "a decision from another sign-in");
        return 0;
    }
    require(reading.decision.has_value(), "a callback of this sign-in without a decision");
    if (const auto *code = std::get_if<QString>(&*reading.decision))
        require(!code->isEmpty() && code->size() <= head.size(), "code empty or longer than the head");
    else
        checkShown(std::get<MCPOAuth::OAuthError>(*reading.decision).text());
    return 0;
}
