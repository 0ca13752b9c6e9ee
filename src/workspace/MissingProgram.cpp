#include "workspace/MissingProgram.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace {

const QList<QRegularExpression> &messages()
{
    static const QList<QRegularExpression> patterns{
        // env: "/usr/bin/env: ‘name’: No such file or directory", with the quotes of the locale
        QRegularExpression(QStringLiteral("^(?:\\S*/)?env: [‘'\"](.+)[’'\"]: No such file or directory$")),
        // bash: "script: line 3: name: command not found", or "bash: name: command not found"
        QRegularExpression(QStringLiteral(": (?:line \\d+: )?(.+): command not found$")),
        // bash, a path that is not there: "script: line 3: ./name: No such file or directory"
        QRegularExpression(QStringLiteral(": line \\d+: (.+): No such file or directory$")),
        // dash: "script: 3: name: not found"
        QRegularExpression(QStringLiteral(": \\d+: (.+): not found$")),
        // zsh: "script:3: command not found: name"
        QRegularExpression(QStringLiteral(":\\d+: command not found: (.+)$")),
    };
    return patterns;
}

} // namespace

std::optional<QString> MissingProgram::namedIn(const QString &errorOutput)
{
    const QStringList lines = errorOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        for (const QRegularExpression &pattern : messages()) {
            if (const auto match = pattern.match(line->trimmed()); match.hasMatch())
                return match.captured(1);
        }
    }
    return std::nullopt;
}
