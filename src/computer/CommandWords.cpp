#include "computer/CommandWords.h"

#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStringView>
#include <optional>
#include <utility>

namespace {

// Words that stand before a command without being it; the wrappers also take options ("-n", "-i").
const QSet<QString> keywords{"!", "if", "then", "else", "elif", "do", "while", "until", "time"};
const QSet<QString> wrappers{"exec", "command", "builtin", "env", "nohup", "nice", "noglob", "time"};
// Programs that run text they are given as commands: after -c, as a here-string or here-document.
const QSet<QString> shells{"sh", "bash", "dash", "zsh", "ksh", "mksh", "fish", "csh", "tcsh"};

bool isAssignment(const QString &word)
{
    static const QRegularExpression assignment(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*="));
    return assignment.match(word).hasMatch();
}

// Where the program stands among a command's words; -1 when the command has none.
qsizetype programIndex(const QStringList &words)
{
    bool afterWrapper = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        if (isAssignment(word) || keywords.contains(word) || (afterWrapper && word.startsWith('-')))
            continue;
        if (wrappers.contains(word)) {
            afterWrapper = true;
            continue;
        }
        return i;
    }
    return -1;
}

bool isShell(const QStringList &words)
{
    const qsizetype program = programIndex(words);
    return program >= 0 && shells.contains(words[program].section('/', -1));
}

// The text a command hands on to be run as commands: a shell's -c argument and here-strings, eval's
// arguments.
QStringList commandTexts(const QStringList &words)
{
    const qsizetype program = programIndex(words);
    if (program < 0)
        return {};
    const QStringList arguments = words.mid(program + 1);
    if (words[program] == u"eval")
        return {arguments.join(u' ')};
    if (!shells.contains(words[program].section('/', -1)))
        return {};
    QStringList texts;
    bool textFollows = false;
    for (const QString &word : arguments) {
        if (word == u"<<<")
            textFollows = true;
        else if (word.startsWith(u"<<<"))
            texts << word.mid(3);
        else if (word.startsWith(u'-') || word.startsWith(u'+'))
            textFollows = textFollows || (!word.startsWith(u"--") && word.contains(u'c'));
        else if (std::exchange(textFollows, false))
            texts << word;
    }
    return texts;
}

// What stands in place of a quote character while a here-document's body is read: text, in which $(…) and
// `…` still run when its delimiter was written unquoted.
constexpr char16_t inHereDocument = u'<';

// A command substitution opened inside double quotes or a here-document, or arithmetic ("$((", "(("): its
// text is read as commands until it closes, then the text around it goes on. In arithmetic, "<<" shifts.
struct Substitution {
    QChar closing; // ')' or '`'
    QChar reopens; // the quoting it was opened in
    int openParentheses = 0;
    bool arithmetic = false; // closes with "))"
};

// A here-document announced on a line: its body starts on the next line and ends before the line that holds
// only its delimiter.
struct HereDocument {
    qsizetype command = 0; // the command it is given to, by its place in the command list
    QString delimiter;
    bool stripsTabs = false; // "<<-": the body's lines and the closing line may be indented with tabs
    bool expands = true;     // an unquoted delimiter: substitutions in the body run
};

QList<QStringList> commands(const QString &line, QChar quote = QChar());

// Reads the here-document operator at `at` ("<<" or "<<-" and the delimiter word) into `announced`; gives the
// index of the operator's last character.
qsizetype readHereDocumentOperator(const QString &line, qsizetype at, qsizetype command,
                                   QList<HereDocument> &announced)
{
    HereDocument document;
    document.command = command;
    qsizetype i = at + 2;
    if (i < line.size() && line[i] == u'-') {
        document.stripsTabs = true;
        ++i;
    }
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
        ++i;
    QChar quote;
    for (; i < line.size(); ++i) {
        const QChar c = line[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                document.delimiter += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            document.expands = false;
        } else if (c == u'\\' && i + 1 < line.size()) {
            document.delimiter += line[++i];
            document.expands = false;
        } else if (c.isSpace() || QStringLiteral(";&|<>()").contains(c)) {
            break;
        } else {
            document.delimiter += c;
        }
    }
    if (!document.delimiter.isEmpty())
        announced.append(document);
    return i - 1;
}

// Reads the bodies of `documents` from `start`, the beginning of the line after the one announcing them, and
// adds the commands that run inside them to `found`: all of a body given to a shell, else its substitutions.
// Gives the index past the last closing line; none when a closing line is missing, as then the shell would
// not have read them as here-documents either.
std::optional<qsizetype> readHereDocumentBodies(const QString &line, qsizetype start,
                                                const QList<HereDocument> &documents, QList<QStringList> &found)
{
    qsizetype at = start;
    QList<QStringList> inBodies;
    for (const HereDocument &document : documents) {
        const qsizetype bodyStart = at;
        for (;;) {
            if (at > line.size())
                return std::nullopt;
            const qsizetype lineEnd = line.indexOf(u'\n', at) < 0 ? line.size() : line.indexOf(u'\n', at);
            QStringView text = QStringView(line).sliced(at, lineEnd - at);
            while (document.stripsTabs && text.startsWith(u'\t'))
                text = text.sliced(1);
            const qsizetype lineStart = at;
            at = lineEnd + 1;
            if (text == document.delimiter) {
                const QString body = line.mid(bodyStart, lineStart - bodyStart);
                if (isShell(found[document.command]))
                    inBodies += commands(body);
                else if (document.expands)
                    inBodies += commands(body, inHereDocument);
                break;
            }
        }
    }
    found += inBodies;
    return at;
}

// The command line cut into commands, each a list of words with its quotes and backslashes taken out. `quote`
// is the quoting the text starts in.
QList<QStringList> commands(const QString &line, QChar quote)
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
    QList<Substitution> substitutions;
    QList<HereDocument> announced; // on the current line, their bodies to follow it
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
            ++i;
            if (quote != inHereDocument) {
                word += line[i];
                inWord = true;
            }
            continue;
        }
        const bool opensArithmetic = QStringView(line).sliced(i).startsWith(u"$((");
        if (quote == u'"' || quote == inHereDocument) {
            const bool opensParenthesis = c == u'$' && i + 1 < line.size() && line[i + 1] == u'(';
            if (c == u'"' && quote == u'"') {
                quote = QChar();
            } else if (opensArithmetic) {
                i += 2;
                substitutions.append({QChar(u')'), quote, 0, true});
                quote = QChar();
                endCommand();
            } else if (opensParenthesis || c == u'`') {
                i += opensParenthesis ? 1 : 0;
                substitutions.append({opensParenthesis ? QChar(u')') : QChar(u'`'), quote});
                quote = QChar();
                endCommand();
            } else if (quote == u'"') {
                word += c; // a here-document's text is no word of any command
            }
            continue;
        }
        if (opensArithmetic || QStringView(line).sliced(i).startsWith(u"((")) {
            i += opensArithmetic ? 2 : 1;
            substitutions.append({QChar(u')'), QChar(), 0, true});
            endCommand();
            continue;
        }
        const bool inArithmetic = !substitutions.isEmpty() && substitutions.last().arithmetic;
        if (!substitutions.isEmpty()) {
            Substitution &open = substitutions.last();
            if (c == u'(') {
                ++open.openParentheses;
            } else if (c == open.closing && open.openParentheses == 0) {
                if (open.arithmetic && i + 1 < line.size() && line[i + 1] == u')')
                    ++i;
                quote = open.reopens;
                substitutions.removeLast();
                endCommand();
                continue;
            } else if (c == u')') {
                --open.openParentheses;
            }
        }
        if (c == u'<' && QStringView(line).sliced(i).startsWith(u"<<<")) {
            word += QStringLiteral("<<<"); // a here-string: the word after it is text, as any argument
            inWord = true;
            i += 2;
        } else if (c == u'<' && QStringView(line).sliced(i).startsWith(u"<<") && !inArithmetic) {
            endWord();
            i = readHereDocumentOperator(line, i, found.size() - 1, announced);
        } else if (c == u'\n' && !announced.isEmpty()) {
            endCommand();
            if (const std::optional<qsizetype> after = readHereDocumentBodies(line, i + 1, announced, found)) {
                found.append(QStringList());
                i = *after - 1;
            }
            announced.clear();
        } else if (c == u'\'' || c == u'"') {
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
        if (const qsizetype program = programIndex(words); program >= 0)
            programs << words[program];
        for (const QString &text : commandTexts(words))
            programs += of(text);
    }
    return programs;
}
