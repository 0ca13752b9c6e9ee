#pragma once

#include <QColor>
#include <QList>
#include <QString>

// One accent colour the user can choose for buttons, links and selection states.
struct AccentColorOption {
    QString id;
    QColor color;

    bool operator==(const AccentColorOption &) const = default;

    // The fixed list of options in the order the appearance page shows them; "default" comes first.
    static const QList<AccentColorOption> &all();
};
