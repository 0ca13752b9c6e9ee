#pragma once

#include <QtGlobal>
#include <chrono>

// How much a service may hand over, and for how long, before the client stops reading it. Silence alone
// ends a request after MCPHttpClient::timeoutSeconds; these bound an answer that keeps coming. Generous for
// real services: their largest tool lists are a few hundred kilobytes and their slowest tools take minutes.
struct MCPLimits {
    // One reply, whole: a JSON document, or every line of an event stream (comments and keep-alives too).
    qsizetype maxReplyBytes = 128 * 1024 * 1024;
    // The replies of every page of one tool list together.
    qsizetype maxToolListBytes = 16 * 1024 * 1024;
    // The handshake, and then the tool list with all its pages, each from its first request to its last reply.
    std::chrono::milliseconds connectTime = std::chrono::minutes(2);
    // One tool call, from its request to its reply.
    std::chrono::milliseconds callTime = std::chrono::minutes(10);
};
