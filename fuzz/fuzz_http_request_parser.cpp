// Feeds arbitrary bytes to the local API server's request parser as a connection receives them, in pieces
// whose sizes the input picks, checking what holds for any input: once a prefix decides the request (taken or
// refused), the whole input decides it the same way, so the outcome never depends on how the bytes were cut;
// a taken request keeps its header block and body within the caps and its body within what arrived. With its
// first byte 7 modulo 8 the input follows a header block just short of the cap, so the cap's edge is
// explored too (in few inputs: reading that long block again for every piece is slow).

#include "server/HTTPRequestParser.h"
#include "FuzzPromise.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>

namespace {

using HTTPRequestParser::Result;


bool sameOutcome(const Result &a, const Result &b)
{
    return a.state == b.state && a.status == b.status && a.request.method == b.request.method
        && a.request.path == b.request.path && a.request.headers == b.request.headers && a.request.body() == b.request.body();
}

void checkLimits(const QByteArray &bytes, const Result &result)
{
    if (result.state != Result::State::Complete)
        return;
    const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
    require(headEnd >= 0 && headEnd <= HTTPRequestParser::maxHeaderBytes, "header block past its cap taken");
    require(result.request.body().size() <= HTTPRequestParser::maxBodyBytes, "body past its cap taken");
    require(result.request.body().size() <= bytes.size() - (headEnd + 4), "body longer than what arrived");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    QByteArray bytes;
    if (data[0] % 8 == 7)
        bytes = "POST /v1/chat/completions HTTP/1.1\r\nX-Pad: "
            + QByteArray(HTTPRequestParser::maxHeaderBytes - 64, 'a');
    const qsizetype fuzzedFrom = bytes.size();
    bytes.append(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);

    const Result whole = HTTPRequestParser::parse(bytes);
    checkLimits(bytes, whole);

    // The pieces as a connection would read them: each prefix is what had arrived when the parser ran.
    qsizetype end = fuzzedFrom;
    for (size_t i = 1; end < bytes.size(); ++i) {
        end = std::min(bytes.size(), end + 1 + (i < size ? data[i] % 97 : 0));
        const Result sofar = HTTPRequestParser::parse(bytes.left(end));
        if (sofar.state == Result::State::Incomplete)
            continue;
        require(sameOutcome(sofar, whole), "the outcome depends on how the bytes were cut");
        break;
    }
    return 0;
}
