#pragma once

#include <QString>
#include <QUrl>

// Addresses as error texts quote them: without their user info, where a password may have been typed (also
// one holding "/", "?", "#" or "@" unencoded), and without their query, where keys travel. Error texts reach
// the chat and every client of the local server.
namespace QuotedAddress {

// `typed` as written, also when it is no valid address, with both taken out.
QString of(const QString &typed);

// `text` with `url` in it, in any of the forms Qt writes it, replaced by its quoted form.
QString in(QString text, const QUrl &url);

} // namespace QuotedAddress
