/*
 * Checks the arguments of a desktop tool call, passes the request to the platform helpers and
 * words their answer for the model. The functions share no state; each returns at the first check
 * that fails, so the desktop is asked for nothing until the arguments hold. The first value of
 * each result is the error flag, the second the message. Applications are looked up by name first,
 * and then launched by their entry's file or asked to quit by its command.
 */
#include "computer/DesktopAppTools.h"

#include "computer/DesktopPaths.h"
#include "core/PlatformTerms.h"
#include "platform/DesktopEntries.h"
#include "platform/DesktopOpener.h"
#include "platform/FileManager.h"
#include "platform/LinkOpener.h"
#include "platform/RunningPrograms.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

namespace {

// The argument trimmed, when it is a JSON string; empty otherwise.
QString trimmedText(const QJsonObject &arguments, const QString &name)
{
    // A number or an object under this name gives the same empty text as a missing key, so callers
    // need one check for all of these.
    const QJsonValue value = arguments.value(name);
    return value.isString() ? value.toString().trimmed() : QString();
}

DesktopResult missingNonEmpty(const QString &name)
{
    return {true, "missing a non-empty \"" + name + "\""};
}

const QString noSuchApplication = QStringLiteral("no application with that name was found.");

} // namespace

DesktopResult DesktopAppTools::openApp(const QJsonObject &arguments)
{
    const QString name = trimmedText(arguments, "name");
    if (name.isEmpty())
        return missingNonEmpty("name");
    const std::optional<DesktopEntry> application = DesktopEntries::findApplication(name);
    if (!application)
        return {true, "Couldn't open \"" + name + "\": " + noSuchApplication};
    const DesktopOpener::Outcome launch = DesktopOpener::launch(application->file);
    // A launch can fail without giving a reason; the standard sentence then stands in, so that the
    // message never ends at the colon.
    if (!launch.succeeded)
        return {true, "Couldn't open \"" + name + "\": " + (launch.message.isEmpty() ? noSuchApplication : launch.message)};
    return {false, "Opened " + name + "."};
}

DesktopResult DesktopAppTools::quitApp(const QJsonObject &arguments)
{
    const QString name = trimmedText(arguments, "name");
    if (name.isEmpty())
        return missingNonEmpty("name");
    const std::optional<DesktopEntry> application = DesktopEntries::findApplication(name);
    if (!application)
        return {true, "Couldn't quit \"" + name + "\": " + noSuchApplication};
    // Zero means there was nothing to ask, which is reported as a plain answer and not as an
    // error. Otherwise the reply claims only that the request was made, not that the application
    // has ended.
    if (RunningPrograms::askToQuit(application->command) == 0)
        return {false, name + " isn't running."};
    return {false, "Asked " + name + " to quit."};
}

DesktopResult DesktopAppTools::openURL(const QJsonObject &arguments)
{
    const QString text = trimmedText(arguments, "url");
    if (text.isEmpty())
        return missingNonEmpty("url");
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if ((scheme != u"http" && scheme != u"https") || !LinkOpener::isOpenable(url))
        return {true, "Not a valid web URL (needs http:// or https://): " + text};
    // The desktop gets the percent-encoded form, where "é" in a path becomes "%C3%A9"; the replies
    // quote the address as it was given.
    const DesktopOpener::Outcome opening = DesktopOpener::open(url.toString(QUrl::FullyEncoded));
    if (!opening.succeeded)
        return {true, "Couldn't open " + text + ": " + opening.message};
    return {false, "Opened " + text + " in the default browser."};
}

DesktopResult DesktopAppTools::openPath(const QJsonObject &arguments)
{
    // Unlike the names above, the path is not trimmed, since spaces can belong to a file's name.
    // Only a value that isn't a string counts as missing.
    const std::optional<QString> path = DesktopPaths::normalizedArgument(arguments, "path");
    if (!path)
        return {true, QStringLiteral("missing \"path\"")};
    if (!QFileInfo::exists(*path))
        return {true, "No such path: " + *path};
    const QJsonValue reveal = arguments.value("reveal");
    // Only a JSON true reveals; the string "true" falls through to opening. The queued call can
    // run after this function has returned, so the lambda keeps its own copy of the path.
    if (reveal.isBool() && reveal.toBool()) {
        // The file manager is asked from the interface thread, where its answer arrives.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [path = *path] { FileManager::reveal(path); },
                                  Qt::QueuedConnection);
        return {false, "Revealed " + *path + PlatformTerms::localized(" in Finder.")};
    }
    const DesktopOpener::Outcome opening = DesktopOpener::open(*path);
    if (!opening.succeeded)
        return {true, "Couldn't open " + *path + ": " + opening.message};
    return {false, "Opened " + *path + "."};
}

DesktopResult DesktopAppTools::runAppleScript(const QJsonObject &arguments)
{
    // A blank script is reported as missing; one with text is refused without being passed on.
    if (trimmedText(arguments, "script").isEmpty())
        return missingNonEmpty("script");
    return {true, QStringLiteral("AppleScript isn't available on this system, so nothing was run. Use open_app, "
                                 "quit_app, open_url, open_path or run_shell instead.")};
}
