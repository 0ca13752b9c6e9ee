#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// The desktop's accessibility bus (AT-SPI), read as a screen reader reads it: by a client of its own, in a
// process of its own (tests/views/read_accessible_tree.py, on python3-pyatspi). Its tree gives each node
// "role", "name", "description", "text" (when the node has text), "states" and "children".
namespace AccessibilityBus {

// Whether the session has an accessibility bus that programs find (scripts/run-tests starts one).
inline bool isRunning()
{
    QProcess ask;
    ask.start("dbus-send", {"--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                            "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"});
    ask.waitForFinished(20000);
    return ask.readAllStandardOutput().contains("boolean true");
}

// The environment in which a program puts its windows on the bus, whatever the desktop's settings say.
inline QProcessEnvironment readableEnvironment(QProcessEnvironment environment)
{
    environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    return environment;
}

// The tree of the application with process id `pid`; empty while it is not on the bus or changed under
// the reading.
inline QJsonObject treeOf(qint64 pid)
{
    QProcess reader;
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reader.start("/usr/bin/python3", {OVRI_SOURCE_DIR "/tests/views/read_accessible_tree.py", QString::number(pid)});
    if (!reader.waitForFinished(120000) || reader.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

inline bool hasState(const QJsonObject &node, const QString &state)
{
    return node.value("states").toArray().contains(state);
}

inline bool isShowing(const QJsonObject &node)
{
    return hasState(node, "showing") && hasState(node, "visible");
}

// Every node under `node` (itself too) for which `matches` holds, in reading order (depth first).
template <typename Predicate>
void collect(const QJsonObject &node, const Predicate &matches, QList<QJsonObject> &found)
{
    if (matches(node))
        found << node;
    for (const QJsonValue &child : node.value("children").toArray())
        collect(child.toObject(), matches, found);
}

template <typename Predicate>
QList<QJsonObject> all(const QJsonObject &node, const Predicate &matches)
{
    QList<QJsonObject> found;
    collect(node, matches, found);
    return found;
}

inline QList<QJsonObject> withRole(const QJsonObject &node, const QString &role)
{
    return all(node, [&](const QJsonObject &entry) { return entry.value("role").toString() == role; });
}

// The dialogs under `node` (itself too) that are showing.
inline QList<QJsonObject> showingDialogs(const QJsonObject &node)
{
    return all(node, [](const QJsonObject &entry) { return entry.value("role").toString() == u"dialog" && isShowing(entry); });
}

// "role: name" of the showing controls (nodes that can take the focus) under `node` outside `dialog`: what a
// screen reader offers beside the dialog.
inline QStringList controlsShowingBeside(const QJsonObject &node, const QJsonObject &dialog)
{
    if (node == dialog)
        return {};
    QStringList found;
    if (isShowing(node) && hasState(node, "focusable"))
        found << node.value("role").toString() + ": " + node.value("name").toString();
    for (const QJsonValue &child : node.value("children").toArray())
        found << controlsShowingBeside(child.toObject(), dialog);
    return found;
}

// "role: name" of every showing node with a name under `node`, in reading order.
inline QStringList readOut(const QJsonObject &node)
{
    QStringList lines;
    for (const QJsonObject &entry : all(node, [](const QJsonObject &entry) { return isShowing(entry); }))
        if (!entry.value("name").toString().isEmpty())
            lines << entry.value("role").toString() + ": " + entry.value("name").toString();
    return lines;
}

} // namespace AccessibilityBus
