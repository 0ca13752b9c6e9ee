#pragma once

#include <QObject>

// Reacts to the application's life: the launch sequence once the windows exist, and becoming active.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(QObject *parent = nullptr);

    // Brings the application forward and registers its fonts. The start-up tasks of the local model
    // catalogue, the update checks, the MCP reconnect and the local API server join here with their
    // subsystems.
    void applicationDidFinishLaunching();

    // Each time the application becomes active it activates again; nothing else.
    void applicationDidBecomeActive();
};
