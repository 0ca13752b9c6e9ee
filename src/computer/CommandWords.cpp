#include "computer/CommandWords.h"

#include <QList>
#include <QRegularExpression>
#include <QSet>

namespace {

// Words that stand before a command without being it; the wrappers also take options ("-n", "-i").
const QSet<QString> keywords{"!", "if", "then", "else", "elif", "do", "while", "until", "time"};
const QSet<QString> wrappers{"exec", "command", "builtin", "env", "nohup", "nice", "noglob", "time"};

bool isAssignment(const QString &word)
{
    static const QRegularExpression assignment(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*="));
    return assignment.match(word).hasMatch();
}

QString commandWord(const QStringList &words)
{
    bool afterWrapper = false;
    for (const QString &word : words) {
        if (isAssignment(word) || keywords.contains(word) || (afterWrapper && word.startsWith('-')))
            continue;
        if (wrappers.contains(word)) {
            afterWrapper = true;
            continue;
        }
        return word;
    }
    return {};
}

// A command substitution opened inside double quotes: its text is read as commands until it closes, then
// the quotes go on.
struct Substitution {
    QChar closing; // ')' or '`'
    int openParentheses = 0;
};

// The command line cut into commands, each a list of words with its quotes and backslashes taken out.
QList<QStringList> commands(const QString &line)
{
    QList<QStringList> found{{}};
    QString word;
    bool inWord = false;
    auto endWord = [&] {
        if (inWord)
            found.last() << word;
        word.clear();
        inWord = false;
    };
    auto endCommand = [&] {
        endWord();
        found.append(QStringList());
    };
    QChar quote; // '\'' or '"' while inside quotes
    QList<Substitution> substitutions;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quote == u'\'') {
            if (c == u'\'')
                quote = QChar();
            else
                word += c;
            continue;
        }
        if (c == u'\\' && i + 1 < line.size()) {
            word += line[++i];
            inWord = true;
            continue;
        }
        if (quote == u'"') {
            const bool opensParenthesis = c == u'$' && i + 1 < line.size() && line[i + 1] == u'(';
            if (c == u'"') {
                quote = QChar();
            } else if (opensParenthesis || c == u'`') {
                i += opensParenthesis ? 1 : 0;
                substitutions.append({opensParenthesis ? QChar(u')') : QChar(u'`')});
                quote = QChar();
                endCommand();
            } else {
                word += c;
            }
            continue;
        }
        if (!substitutions.isEmpty()) {
            Substitution &open = substitutions.last();
            if (c == u'(') {
                ++open.openParentheses;
            } else if (c == open.closing && open.openParentheses == 0) {
                substitutions.removeLast();
                quote = u'"';
                endCommand();
                continue;
            } else if (c == u')') {
                --open.openParentheses;
            }
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            inWord = true;
        } else if (c.isSpace() && c != u'\n') {
            endWord();
        } else if (QStringLiteral(";&|\n(){}`").contains(c)) {
            endCommand();
        } else {
            word += c;
            inWord = true;
        }
    }
    endWord();
    return found;
}

} // namespace

QStringList CommandWords::of(const QString &commandLine)
{
    QStringList programs;
    for (const QStringList &words : commands(commandLine)) {
        const QString program = commandWord(words);
        if (!program.isEmpty())
            programs << program;
    }
    return programs;
}
