#include "computer/DesktopTool.h"

#include "computer/ControlCharacterEscape.h"
#include "computer/DesktopPaths.h"
#include "core/PlatformTerms.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

namespace {

const char *const exampleAddress = "https://example.com";

struct Parameter {
    QString name;
    QString type;
    QString description;
    bool required;
};

struct Entry {
    DesktopTool tool;
    QString wireName;
    QString displayName;
    QString summary;
    QList<Parameter> parameters;
};

Parameter required(const char *name, const QString &description)
{
    return {QString::fromUtf8(name), QStringLiteral("string"), description, true};
}

// The texts name the first platform's programs; they are said the way this system says them.
QList<Entry> localized(QList<Entry> entries)
{
    for (Entry &e : entries) {
        e.summary = PlatformTerms::localized(e.summary);
        for (Parameter &parameter : e.parameters)
            parameter.description = PlatformTerms::localized(parameter.description);
    }
    return entries;
}

const QList<Entry> &catalogue()
{
    static const QList<Entry> entries = localized({
        {DesktopTool::list_directory, "list_directory", "List directory",
         "List the files and folders inside a directory.",
         {required("path", "Absolute path of the directory to list, e.g. /Users/you/Downloads. ~ is expanded.")}},
        {DesktopTool::move_item, "move_item", "Move item", "Move or rename a file or folder.",
         {required("from", "Absolute path of the file or folder to move."),
          required("to", "Absolute destination path. To rename, give the new name as the last path component.")}},
        {DesktopTool::create_folder, "create_folder", "Create folder", "Create a new folder.",
         {required("path", "Absolute path of the folder to create. Intermediate folders are created as needed.")}},
        {DesktopTool::trash_item, "trash_item", "Move to Trash",
         "Move a file or folder to the Trash (recoverable — never a permanent delete).",
         {required("path", "Absolute path of the file or folder to move to the Trash.")}},
        {DesktopTool::run_shell, "run_shell", "Run shell command",
         "Run a shell command (zsh). No sudo. Times out and caps its own output.",
         {required("command",
                   "The shell command to run, exactly as you'd type it in Terminal. Runs under zsh. sudo is refused."),
          {"working_directory", "string", "Optional absolute path to run in. Defaults to the home folder.", false}}},
        {DesktopTool::open_app, "open_app", "Open app", "Open (launch or focus) an application by name.",
         {required("name", "Application name, e.g. \"Safari\", \"Notes\", \"Visual Studio Code\".")}},
        {DesktopTool::quit_app, "quit_app", "Quit app", "Quit an application by name.",
         {required("name", "Application name to quit, e.g. \"Safari\".")}},
        {DesktopTool::open_url, "open_url", "Open URL", "Open a URL in the default web browser.",
         {required("url", QStringLiteral("A full URL including scheme, e.g. %1.").arg(exampleAddress))}},
        {DesktopTool::open_path, "open_path", "Open path",
         "Open a file or folder with its default app, or reveal it in Finder.",
         {required("path", "Absolute path of the file or folder to open."),
          {"reveal", "boolean", "If true, reveal the item in Finder instead of opening it with its default app.",
           false}}},
        {DesktopTool::run_applescript, "run_applescript", "Run AppleScript",
         "Run an AppleScript — the reliable way to control scriptable Mac apps (Safari, Finder, Mail, Notes, "
         "Music…) and click menu items by name.",
         {required("script", QStringLiteral("The AppleScript source to run, e.g. tell application \"Safari\" to open "
                                            "location \"%1\".")
                                 .arg(exampleAddress))}},
    });
    return entries;
}

const Entry &entry(DesktopTool tool)
{
    return catalogue().at(qsizetype(tool));
}

// The argument as given when it is a JSON string, else "?".
QString textOrQuestionMark(const QJsonObject &arguments, const char *name)
{
    const QJsonValue value = arguments.value(QLatin1String(name));
    return value.isString() ? value.toString() : QStringLiteral("?");
}

// A text argument as the user is to read it: with nothing in it that could hide or reorder part of it; "?"
// when the argument is missing or not a text.
QString shownText(const QJsonObject &arguments, const char *name)
{
    return ControlCharacterEscape::escaped(textOrQuestionMark(arguments, name));
}

// A path as the tool will act on it: normalised (links resolved), whole, and shown as shownText() shows a
// text; "?" when the argument is missing or not a text.
QString shownPath(const QJsonObject &arguments, const char *name)
{
    const QJsonValue value = arguments.value(QLatin1String(name));
    if (!value.isString())
        return QStringLiteral("?");
    return ControlCharacterEscape::escaped(DesktopPaths::normalized(value.toString()));
}

// The item trashing will act on, shown the same way; a link is trashed itself, so it is named as a link with
// where it leads.
QString shownTrashedItem(const QJsonObject &arguments)
{
    const QJsonValue value = arguments.value(QLatin1String("path"));
    if (!value.isString())
        return QStringLiteral("?");
    const QString item = DesktopPaths::normalizedItself(value.toString());
    QString shown = ControlCharacterEscape::escaped(item);
    if (QFileInfo(item).isSymLink())
        shown += " — a link to " + ControlCharacterEscape::escaped(DesktopPaths::normalized(item)) +
                 "; only the link is trashed";
    return shown;
}

} // namespace

const QList<DesktopTool> &DesktopTools::allCases()
{
    static const QList<DesktopTool> tools = [] {
        QList<DesktopTool> all;
        for (const Entry &e : catalogue())
            all << e.tool;
        return all;
    }();
    return tools;
}

const QList<DesktopTool> &DesktopTools::offeredToModels()
{
    static const QList<DesktopTool> tools = [] {
        QList<DesktopTool> offered = allCases();
        offered.removeAll(DesktopTool::run_applescript);
        return offered;
    }();
    return tools;
}

std::optional<DesktopTool> DesktopTools::fromRawValue(const QString &wireName)
{
    for (const Entry &e : catalogue()) {
        if (e.wireName == wireName)
            return e.tool;
    }
    return std::nullopt;
}

QString DesktopTools::rawValue(DesktopTool tool)
{
    return entry(tool).wireName;
}

QString DesktopTools::displayName(DesktopTool tool)
{
    return entry(tool).displayName;
}

QString DesktopTools::summary(DesktopTool tool)
{
    return entry(tool).summary;
}

QJsonObject DesktopTools::schema(DesktopTool tool)
{
    QJsonObject properties;
    QJsonArray requiredNames;
    for (const Parameter &parameter : entry(tool).parameters) {
        properties.insert(parameter.name, QJsonObject{{"type", parameter.type}, {"description", parameter.description}});
        if (parameter.required)
            requiredNames.append(parameter.name);
    }
    return {{"type", "object"}, {"properties", properties}, {"required", requiredNames}};
}

QStringList DesktopTools::requiredParameterNames(DesktopTool tool)
{
    QStringList names;
    for (const Parameter &parameter : entry(tool).parameters) {
        if (parameter.required)
            names << parameter.name;
    }
    return names;
}

namespace {

// The action and what it acts on: a path as the tool will take it, every argument shown so that nothing in it
// hides or reorders part of it (only the list of a folder, which changes nothing, names it as written).
QString describedAction(DesktopTool tool, const QJsonObject &arguments)
{
    switch (tool) {
    case DesktopTool::list_directory:
        return "List " + textOrQuestionMark(arguments, "path");
    case DesktopTool::move_item:
        return "Move " + shownPath(arguments, "from") + " → " + shownPath(arguments, "to");
    case DesktopTool::create_folder:
        return "Create folder " + shownPath(arguments, "path");
    case DesktopTool::trash_item:
        return "Move to Trash: " + shownTrashedItem(arguments);
    case DesktopTool::run_shell:
        return "Run: " + textOrQuestionMark(arguments, "command");
    case DesktopTool::open_app:
        return "Open app: " + shownText(arguments, "name");
    case DesktopTool::quit_app:
        return "Quit app: " + shownText(arguments, "name");
    case DesktopTool::open_url:
        return "Open URL: " + shownText(arguments, "url");
    case DesktopTool::open_path: {
        const bool reveal = arguments.value("reveal").isBool() && arguments.value("reveal").toBool();
        return (reveal ? PlatformTerms::localized("Reveal in Finder: ") : QStringLiteral("Open: ")) +
               shownPath(arguments, "path");
    }
    case DesktopTool::run_applescript:
        return QStringLiteral("Run AppleScript");
    }
    return {};
}

// The text on one line: every line break shows as "⏎", so that no argument can push part of the action out of
// sight or pass a second line off as the confirmation's own.
QString onOneLine(QString text)
{
    static const QRegularExpression lineBreak(QStringLiteral(R"(\r\n|[\n\r\x{0B}\x{0C}\x{85}\x{2028}\x{2029}])"));
    return text.replace(lineBreak, QStringLiteral("⏎"));
}

} // namespace

QString DesktopTools::confirmationSummary(DesktopTool tool, const QJsonObject &arguments)
{
    return onOneLine(describedAction(tool, arguments));
}

std::optional<QString> DesktopTools::confirmationDetail(DesktopTool tool, const QJsonObject &arguments)
{
    const char *name = tool == DesktopTool::run_shell         ? "command"
                       : tool == DesktopTool::run_applescript ? "script"
                                                              : nullptr;
    if (!name)
        return std::nullopt;
    const QJsonValue value = arguments.value(QLatin1String(name));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}
