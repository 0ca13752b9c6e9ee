#pragma once

#include <QUrl>

// Addresses that secrets and downloads may travel to: https anywhere, plain http only to this computer's own
// loopback interface ("localhost" or a loopback address).
namespace SecureAddress {

bool isHttpsOrLoopbackHttp(const QUrl &url);

} // namespace SecureAddress
