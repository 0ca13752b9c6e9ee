#include "computer/CommandWords.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringView>
#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Text inside text (a shell's -c, eval, a here-document given to a shell, text piped into one) is read this
// many levels deep. Each level reads no more than the line holds, so a line is read in time linear in its
// length; a line that nests deeper cannot be told apart from one built to hide a program.
constexpr int deepestText = 8;

// One command of a line: its words, quotes and backslashes taken out.
struct Command {
    QStringList words;
    bool fedByPipe = false; // its standard input is the output of the command before it
};

// Words that stand before a command without being it.
const QSet<QString> keywords{"!", "if", "then", "else", "elif", "do", "while", "until", "time", "coproc"};

// The options of a program, read as getopt reads them: a short option that takes a value takes the rest of
// its word, or else the next word; a long one takes what follows "=", or else the next word. One of them may
// take a command line as its value.
struct Options {
    QString shortWithValue = {};    // letters of the options that take a value
    QStringList longWithValue = {}; // long options that take a value
    QChar textLetter = {};          // the option whose value is a command line, short and long
    QString textName = {};
};

// A program that runs the program named after its own options and operands.
struct Wrapper {
    Options options = {};
    int operands = 0; // words before the program that are neither options nor it (timeout's duration)
};
const QHash<QString, Wrapper> wrappers{
    {"exec", {.options = {.shortWithValue = "a"}}},
    {"command", {}},
    {"builtin", {}},
    {"eval", {}},
    {"env", {.options = {.shortWithValue = "uCS",
                         .longWithValue = {"--unset", "--chdir", "--split-string"},
                         .textLetter = u'S',
                         .textName = "--split-string"}}},
    {"nohup", {}},
    {"nice", {.options = {.shortWithValue = "n", .longWithValue = {"--adjustment"}}}},
    {"noglob", {}},
    {"nocorrect", {}},
    {"time", {.options = {.shortWithValue = "fo", .longWithValue = {"--format", "--output"}}}},
    {"timeout", {.options = {.shortWithValue = "ks", .longWithValue = {"--kill-after", "--signal"}}, .operands = 1}},
    {"stdbuf", {.options = {.shortWithValue = "ioe", .longWithValue = {"--input", "--output", "--error"}}}},
    {"setsid", {}},
    {"ionice", {.options = {.shortWithValue = "cnpPu", .longWithValue = {"--class", "--classdata", "--pid", "--pgid", "--uid"}}}},
    {"xargs", {.options = {.shortWithValue = "adEILnPs",
                           .longWithValue = {"--arg-file", "--delimiter", "--max-args", "--max-procs", "--max-chars",
                                             "--process-slot-var"}}}},
    {"repeat", {.operands = 1}},
};

// Programs that run a command line given as an option's value, their operands being no program.
const QHash<QString, Options> programsWithText{
    {"script", {.shortWithValue = "cEBIOTm",
                .longWithValue = {"--command", "--echo", "--log-in", "--log-out", "--log-io", "--log-timing",
                                  "--logging-format"},
                .textLetter = u'c',
                .textName = "--command"}},
};

// Programs that run text they are given as commands: after -c, as a here-string or here-document, or read
// from their standard input.
const QSet<QString> shells{"sh", "bash", "dash", "zsh", "ksh", "mksh", "fish", "csh", "tcsh"};

// find's actions that run a program: the words after them.
const QSet<QString> findActions{"-exec", "-execdir", "-ok", "-okdir"};

// NAME=value, the name being [A-Za-z_][A-Za-z0-9_]*.
bool isAssignment(const QString &word)
{
    const auto isNameCharacter = [](QChar c) { return c.isDigit() || c == u'_' || (c.unicode() < 0x80 && c.isLetter()); };
    const qsizetype equals = word.indexOf(u'=');
    return equals > 0 && !word[0].isDigit() && std::all_of(word.begin(), word.begin() + equals, isNameCharacter);
}

bool isOption(const QString &word)
{
    return word.size() > 1 && word.startsWith(u'-');
}

// A shell's option word that says its text follows as an operand ("-c", "-lc").
bool isShellTextOption(const QString &word)
{
    return !word.startsWith(u"--") && word.contains(u'c');
}

// The value of the option at `at` (an option word), when it takes one: the rest of the word, or the next word
// (`at` then steps onto it).
struct OptionValue {
    QString value;
    bool isText = false; // the value is a command line
};
std::optional<OptionValue> optionValue(const QStringList &words, qsizetype &at, const Options &options)
{
    const QString &word = words[at];
    const auto following = [&](bool isText) {
        return OptionValue{at + 1 < words.size() ? words[++at] : QString(), isText};
    };
    if (word.startsWith(u"--")) {
        const qsizetype equals = word.indexOf(u'=');
        const QString name = equals >= 0 ? word.left(equals) : word;
        if (!options.longWithValue.contains(name))
            return std::nullopt;
        const bool isText = name == options.textName;
        return equals >= 0 ? OptionValue{word.mid(equals + 1), isText} : following(isText);
    }
    for (qsizetype letter = 1; letter < word.size(); ++letter) {
        if (!options.shortWithValue.contains(word[letter]))
            continue;
        const bool isText = word[letter] == options.textLetter;
        return letter + 1 < word.size() ? OptionValue{word.mid(letter + 1), isText} : following(isText);
    }
    return std::nullopt;
}

// A word eval hands on that reads back as the same one word.
bool readsAsItself(const QString &word)
{
    return std::none_of(word.begin(), word.end(), [](QChar c) {
        return c.isSpace() || QStringView(u";&|<>()`$\\'\"{}").contains(c);
    });
}

// Where the program of the command of `words` from `from` stands, past assignments, keywords and wrappers
// with their options and operands; -1 when it has none. The command lines that wrappers' options carry go to
// `texts`, and where the first eval stands to `evalAt`.
qsizetype programIndex(const QStringList &words, qsizetype from, QStringList *texts = nullptr, qsizetype *evalAt = nullptr)
{
    const Wrapper *wrapper = nullptr;
    int operandsLeft = 0;
    for (qsizetype i = from; i < words.size(); ++i) {
        const QString &word = words[i];
        if (wrapper && isOption(word)) {
            if (const std::optional<OptionValue> value = optionValue(words, i, wrapper->options); value && value->isText && texts)
                *texts << value->value;
        } else if (wrapper && operandsLeft > 0) {
            --operandsLeft;
        } else if (const auto found = wrappers.constFind(word); found != wrappers.cend()) {
            wrapper = &*found;
            operandsLeft = found->operands;
            if (word == u"eval" && evalAt && *evalAt < 0)
                *evalAt = i;
        } else if (!isAssignment(word) && !keywords.contains(word)) {
            return i;
        }
    }
    return -1;
}

bool isShell(const QStringList &words)
{
    const qsizetype program = programIndex(words, 0);
    return program >= 0 && shells.contains(words[program].section('/', -1));
}

QList<Command> commands(const QString &line, int depth, bool &tooDeep, QChar quote = QChar());

// Reads command lines, and the text inside them that runs as command lines, for the programs they start.
class Reader {
public:
    QStringList programs;
    bool tooDeep = false;

    void readLine(const QString &line, int depth)
    {
        const QList<Command> found = commands(line, depth, tooDeep);
        qsizetype previousProgram = -1;
        for (qsizetype i = 0; i < found.size() && !tooDeep; ++i) {
            const qsizetype program = readCommand(found[i].words, 0, depth);
            if (found[i].fedByPipe && previousProgram >= 0 && readsItsInput(found[i].words, program))
                readText(found[i - 1].words.mid(previousProgram + 1).join(u' '), depth);
            previousProgram = program;
        }
    }

    // Text that runs one level deeper than `depth`.
    void readText(const QString &text, int depth)
    {
        if (depth + 1 >= deepestText)
            tooDeep = true;
        else
            readLine(text, depth + 1);
    }

private:
    // Reads the command of `words` from `from`; gives where its program stands, -1 when it has none.
    qsizetype readCommand(const QStringList &words, qsizetype from, int depth);
    void readOptions(const QStringList &words, qsizetype &at, const Options &options, int depth)
    {
        if (const std::optional<OptionValue> value = optionValue(words, at, options); value && value->isText)
            readText(value->value, depth);
    }
    // Text piped into a shell is run when the shell reads its commands from its input: it names no script
    // and no -c text, or takes -s.
    static bool readsItsInput(const QStringList &words, qsizetype program)
    {
        if (program < 0 || !shells.contains(words[program].section('/', -1)))
            return false;
        const QStringList arguments = words.mid(program + 1);
        return arguments.contains(QStringLiteral("-s")) || std::all_of(arguments.begin(), arguments.end(), [](const QString &word) {
                   return isOption(word) && !isShellTextOption(word);
               });
    }
    void readShellTexts(const QStringList &words, qsizetype program, int depth);
};

qsizetype Reader::readCommand(const QStringList &words, qsizetype from, int depth)
{
    QStringList texts;
    qsizetype evalAt = -1;
    const qsizetype program = programIndex(words, from, &texts, &evalAt);
    for (const QString &text : texts)
        readText(text, depth);
    // What eval runs is its words joined and read again; words that read back as themselves were read here.
    if (evalAt >= 0 && !std::all_of(words.begin() + evalAt + 1, words.end(), readsAsItself))
        readText(words.mid(evalAt + 1).join(u' '), depth);
    if (program < 0)
        return -1;
    // zsh runs "=name" as the program of that name on the search path.
    const QString &word = words[program];
    const QString name = word.size() > 1 && word.startsWith(u'=') ? word.mid(1) : word;
    programs << name;

    const QString base = name.section('/', -1);
    if (shells.contains(base)) {
        readShellTexts(words, program, depth);
    } else if (const auto options = programsWithText.constFind(base); options != programsWithText.cend()) {
        for (qsizetype i = program + 1; i < words.size() && isOption(words[i]); ++i)
            readOptions(words, i, *options, depth);
    } else if (base == u"find") {
        // An action's command runs up to ";" or "+"; one inside it is read with it, one level deeper.
        for (qsizetype i = program + 1; i < words.size(); ++i) {
            if (!findActions.contains(words[i]))
                continue;
            if (depth + 1 >= deepestText)
                tooDeep = true;
            else
                readCommand(words, i + 1, depth + 1);
            while (i < words.size() && words[i] != u";" && words[i] != u"+")
                ++i;
        }
    } else if (base == u"trap") {
        // trap's first operand is the command it runs, when signals follow it.
        const qsizetype first = program + 1 < words.size() && words[program + 1] == u"--" ? program + 2 : program + 1;
        if (first + 1 < words.size() && !isOption(words[first]))
            readText(words[first], depth);
    }
    return program;
}

// The text a shell is handed to run as commands: its -c operand and here-strings.
void Reader::readShellTexts(const QStringList &words, qsizetype program, int depth)
{
    bool textFollows = false;
    for (qsizetype i = program + 1; i < words.size(); ++i) {
        const QString &word = words[i];
        if (word == u"<<<")
            textFollows = true;
        else if (word.startsWith(u"<<<"))
            readText(word.mid(3), depth);
        else if (word.startsWith(u'-') || word.startsWith(u'+'))
            textFollows = textFollows || isShellTextOption(word);
        else if (std::exchange(textFollows, false))
            readText(word, depth);
    }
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
// A body is text one level deeper than `depth`. Gives the index past the last closing line; none when a
// closing line is missing, as then the shell would not have read them as here-documents either.
std::optional<qsizetype> readHereDocumentBodies(const QString &line, qsizetype start, const QList<HereDocument> &documents,
                                                QList<Command> &found, int depth, bool &tooDeep)
{
    qsizetype at = start;
    QList<Command> inBodies;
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
                const bool toShell = isShell(found[document.command].words);
                if ((toShell || document.expands) && depth + 1 >= deepestText)
                    tooDeep = true;
                else if (toShell)
                    inBodies += commands(body, depth + 1, tooDeep);
                else if (document.expands)
                    inBodies += commands(body, depth + 1, tooDeep, inHereDocument);
                break;
            }
        }
    }
    found += inBodies;
    return at;
}

// The command line cut into commands, each a list of words with its quotes and backslashes taken out. `quote`
// is the quoting the text starts in.
QList<Command> commands(const QString &line, int depth, bool &tooDeep, QChar quote)
{
    QList<Command> found{{}};
    QString word;
    bool inWord = false;
    auto endWord = [&] {
        if (inWord)
            found.last().words << word;
        word.clear();
        inWord = false;
    };
    auto endCommand = [&] {
        endWord();
        found.append(Command());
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
            if (const std::optional<qsizetype> after = readHereDocumentBodies(line, i + 1, announced, found, depth, tooDeep)) {
                found.append(Command());
                i = *after - 1;
            }
            announced.clear();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            inWord = true;
        } else if (c.isSpace() && c != u'\n') {
            endWord();
        } else if (c == u'|') {
            // "|" and "|&" pipe the command's output into the next; "||" runs the next after a failure.
            const QChar next = i + 1 < line.size() ? line[i + 1] : QChar();
            i += next == u'|' || next == u'&' ? 1 : 0;
            endCommand();
            found.last().fedByPipe = next != u'|';
        } else if (QStringLiteral(";&\n(){}`").contains(c)) {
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

std::optional<QStringList> CommandWords::of(const QString &commandLine)
{
    Reader reader;
    reader.readLine(commandLine, 0);
    if (reader.tooDeep)
        return std::nullopt;
    return reader.programs;
}
